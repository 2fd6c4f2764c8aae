// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TKVProgramSettings.h"

#include "audio/TKVSoundLibrary.h"
#include "audio/TKVVolumeControl.h"
#include "data/TKVDictionary.h"
#include "settings/TKVMouseSpeed.h"
#include "settings/TKVSysReg.h"
#include "settings/TProgramDictionaries.h"
#include "settings/TProgramLanguages.h"
#include "settings/TSystemLanguage.h"

#include <QCoreApplication>

namespace {

// Keeps a group open for one read or write and closes it also when an error
// interrupts the operation.
class TGroupScope {
public:
    // If OpenGroup throws, the object was never completed and its destructor does not run, so
    // CloseGroup is called only for a group whose opening succeeded.
    TGroupScope(TKVSysReg& registry, int index)
        : m_registry(registry)
    {
        m_registry.OpenGroup(index);
    }
    ~TGroupScope() { m_registry.CloseGroup(); }
    // A copy would close the same group a second time.
    TGroupScope(const TGroupScope&) = delete;
    TGroupScope& operator=(const TGroupScope&) = delete;

private:
    TKVSysReg& m_registry;
};

struct TChannelVolumes {
    TVolume First = 255;
    TVolume Second = 255;
};

// Both volumes are read inside one try block, so a failure of either leaves both at 255, never one
// real value beside one default.
TChannelVolumes SystemChannelVolumes()
{
    try {
        const TKVVolumeControl control;
        return { control.Volume(TKVVolumeControl::WaveOutput), control.Volume(TKVVolumeControl::MidiOutput) };
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// Sets the values that hold until a store is read. The channel volumes are found first because
// they seed the four group volumes here and serve as defaults in ReadSound. Music stays off even
// with a sound card. UseSettings starts out empty, so SetUseSettings has to come before ReadAll,
// which otherwise reads no setting.
TKVProgramSettings::TKVProgramSettings(TComponent* owner)
    : TComponent(owner)
{
    const TChannelVolumes volumes = SystemChannelVolumes();
    m_channelVolume1 = volumes.First;
    m_channelVolume2 = volumes.Second;
    const bool soundCard = SoundCardPresent();
    m_actionSoundsEnabled = soundCard;
    m_realSoundEnabled = soundCard;
    m_speechEnabled = soundCard;
    m_actionVolume = m_channelVolume1;
    m_realSoundVolume = m_channelVolume1;
    m_speechVolume = m_channelVolume1;
    m_musicVolume = m_channelVolume2;
}

bool TKVProgramSettings::SoundCardPresent() const
{
    // The constructor asks before an override can be set, so the initial switches reflect the
    // system; the later getters and setters follow the override.
    if (m_soundCardOverride)
        return *m_soundCardOverride;
    return TKVSoundLibrary::Instance().WaveOutputFound();
}

// This getter also writes: once it finds no sound card, the switch is off and stays off until it
// is set again, even if a card turns up later. SpeechEnabled and MusicEnabled work the same way.
bool TKVProgramSettings::RealSoundEnabled()
{
    if (!SoundCardPresent())
        m_realSoundEnabled = false;
    return m_realSoundEnabled;
}

void TKVProgramSettings::SetRealSoundEnabled(bool value) { m_realSoundEnabled = value && SoundCardPresent(); }

bool TKVProgramSettings::SpeechEnabled()
{
    if (!SoundCardPresent())
        m_speechEnabled = false;
    return m_speechEnabled;
}

void TKVProgramSettings::SetSpeechEnabled(bool value) { m_speechEnabled = value && SoundCardPresent(); }

bool TKVProgramSettings::MusicEnabled()
{
    if (!SoundCardPresent())
        m_musicEnabled = false;
    return m_musicEnabled;
}

void TKVProgramSettings::SetMusicEnabled(bool value) { m_musicEnabled = value && SoundCardPresent(); }

// Resolved at each call, so the process-wide store may be set up after this object. The result can
// be null, and the methods here that use it test for that before they open a group.
TKVSysReg* TKVProgramSettings::Registry() const { return m_registry ? m_registry : TKVSysReg::Instance(); }

// Reads the store anew at each call. An empty result means either no store or no such attribute;
// TDataFolder::Choose takes both as no packaged installation.
QString TKVProgramSettings::ReadAttribute(const QString& name)
{
    TKVSysReg* registry = Registry();
    if (!registry)
        return QString();
    TGroupScope group(*registry, regAttributes);
    return registry->ReadStringDefault(name, QString());
}

QString TKVProgramSettings::GenericDataPath() { return ReadAttribute(QStringLiteral("GenericDataPath")); }
QString TKVProgramSettings::VariableDataPath() { return ReadAttribute(QStringLiteral("VariableDataPath")); }
QString TKVProgramSettings::ExecPathName() { return ReadAttribute(QStringLiteral("ExecPathName")); }
QString TKVProgramSettings::ExecVersion() { return ReadAttribute(QStringLiteral("ExecVersion")); }

// Changes only the dictionary, neither the remembered program language nor the store.
// LinkDictionary must have been called before, or nothing happens.
void TKVProgramSettings::SelectLanguage(const QString& name)
{
    if (!m_dictionary)
        return;
    // Any name that is no language of the dictionary ("System Language", or
    // the translated text the settings dialog stores for it) means the
    // language the system speaks.
    const QStringList languages = m_dictionary->Languages().mid(1);
    // The comparison is exact, including upper and lower case, so a name in another spelling also
    // leads to the system's language.
    const QString chosen = languages.contains(name) ? name : TSystemLanguage::Current(languages);
    TProgramDictionaries& dictionaries = TProgramDictionaries::Instance();
    // The program dictionary has to be switched through the object that also holds its dialog
    // companion, or the two would part; any other dictionary is switched by itself.
    if (m_dictionary == &dictionaries.Program())
        dictionaries.SelectLanguage(chosen);
    else
        m_dictionary->SelectLanguage(chosen);
}

// Loads the stored values into the fields only: the language read here takes effect when
// SelectLanguage is called. Each group is opened and closed in its own method, so no two are open
// at once.
void TKVProgramSettings::ReadAll()
{
    TKVSysReg* registry = Registry();
    if (!registry)
        return;
    ReadScreen(*registry);
    ReadMouse(*registry);
    ReadLanguage(*registry);
    ReadSound(*registry);
}

void TKVProgramSettings::ReadScreen(TKVSysReg& registry)
{
    TGroupScope group(registry, regScreenOptions);
    if (m_useSettings.Contains(useScreenmode)) {
        // The valid modes run from smStandard (1) to smFullScreen (3), so a stored 0, -1 or 4
        // becomes smStandard. The store itself keeps the bad number until WriteScreen runs.
        const int mode = registry.ReadIntDefault(QStringLiteral("Screenmode"), smStandard);
        // Negative numbers are as meaningless as those above the last mode.
        m_screenmode = mode >= smStandard && mode <= smFullScreen ? TKVScreenMode(mode) : smStandard;
        // A size that is missing, bad or not positive is no size: the window
        // then opens at the size the screen allows.
        const QSize size(registry.ReadIntDefault(QStringLiteral("WindowWidth"), 0),
            registry.ReadIntDefault(QStringLiteral("WindowHeight"), 0));
        // QSize counts as empty as soon as one side is not positive, so 800 by 0 is dropped as a
        // whole.
        m_windowSize = size.isEmpty() ? QSize() : size;
    }
    if (m_useSettings.Contains(useScreenSaverActive))
        m_deactivateScreenSaver = registry.ReadBoolDefault(QStringLiteral("DeactivateScreenSaver"), false);
    if (m_useSettings.Contains(useBackGroundColor))
        m_backGroundColor = registry.ReadIntDefault(QStringLiteral("BackGroundColor"), clNavy);
}

void TKVProgramSettings::ReadMouse(TKVSysReg& registry)
{
    TGroupScope group(registry, regMouseOptions);
    if (m_useSettings.Contains(useChildDragmode))
        m_childDragmode = registry.ReadBoolDefault(QStringLiteral("ChildDragmode"), true);
    if (m_useSettings.Contains(useMouseSpeed)) {
        const int systemSpeed = TKVMouseSpeed::Available() ? TKVMouseSpeed::Get() : TKVMouseSpeed::DefaultSpeed;
        int speed = registry.ReadIntDefault(QStringLiteral("MouseSpeed"), systemSpeed);
        // A stored speed from -21 to -1 is replaced by the system's, in the store as well, so the
        // next read finds an ordinary number. With the pointer speed not available, -5 becomes 10.
        if (speed >= -21 && speed <= -1) {
            speed = systemSpeed;
            registry.WriteIntWarn(QStringLiteral("MouseSpeed"), speed);
        }
        m_mouseSpeed = speed;
    }
    if (m_useSettings.Contains(useMouseSettingInScenario))
        m_mouseSettingInScenario = registry.ReadBoolDefault(QStringLiteral("MouseSettingInScenario"), true);
}

// Goes through the arguments after the program path and skips those that are no language switch.
// With several switches the last one wins; with none the current language comes back unchanged.
QString TKVProgramSettings::LanguageFromCommandLine(const QString& current) const
{
    // A list given through SetCommandLine counts even when it is empty; the application's
    // arguments are used only if none was given.
    const QStringList arguments = m_commandLine ? *m_commandLine : QCoreApplication::arguments();
    QString language = current;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (const TProgramLanguages::TLanguage* chosen = TProgramLanguages::BySwitch(arguments.at(i)))
            language = chosen->Name;
    return language;
}

void TKVProgramSettings::ReadLanguage(TKVSysReg& registry)
{
    TGroupScope group(registry, regLanguageOptions);
    if (m_useSettings.Contains(useProgramLanguage)) {
        // A stored language goes before the command line: a switch counts only while the store
        // holds no choice. Its result stays in memory until WriteLanguage saves it.
        if (registry.ValueExists(QStringLiteral("ProgramLanguage")))
            m_programLanguage = registry.ReadStringDefault(QStringLiteral("ProgramLanguage"), SystemLanguage);
        else
            m_programLanguage = LanguageFromCommandLine(m_programLanguage);
    }
    // This has to follow the program language, which is the fallback here. With nothing stored, a
    // switch therefore sets both languages, and without a switch the data language takes over
    // whatever the program language holds, "System Language" included.
    if (m_useSettings.Contains(useDataLanguage)) {
        if (registry.ValueExists(QStringLiteral("DataLanguage")))
            m_dataLanguage = registry.ReadStringDefault(QStringLiteral("DataLanguage"), QStringLiteral("English"));
        else
            m_dataLanguage = m_programLanguage;
    }
}

TVolume TKVProgramSettings::ReadVolume(TKVSysReg& registry, const QString& name, TVolume defaultValue)
{
    const int volume = registry.ReadIntDefault(name, defaultValue);
    // The range is tested on the int, before narrowing to eight bits; a stored 300 would otherwise
    // turn into 44 and pass for a valid volume.
    if (volume >= 0 && volume <= 255)
        return TVolume(volume);
    // A volume out of range is as unusable as one of the wrong type: the
    // default takes its place, also in the store.
    registry.WriteIntWarn(name, defaultValue);
    return defaultValue;
}

// Action sounds, real sounds and speech fall back to the first channel's volume and are on when
// nothing is stored; music falls back to the second channel's and is off.
void TKVProgramSettings::ReadSound(TKVSysReg& registry)
{
    TGroupScope group(registry, regSoundOptions);
    if (m_useSettings.Contains(useActionSound)) {
        // Stored as read, without asking for a sound card, so this switch can be on where the
        // other three are forced off.
        m_actionSoundsEnabled = registry.ReadBoolDefault(QStringLiteral("ActionSoundsEnabled"), true);
        m_actionVolume = ReadVolume(registry, QStringLiteral("ActionVolume"), m_channelVolume1);
    }
    if (m_useSettings.Contains(useRealSound)) {
        // Goes through the setter, so a stored true still ends as false when there is no sound
        // card. Speech and music below do the same.
        SetRealSoundEnabled(registry.ReadBoolDefault(QStringLiteral("RealSoundEnabled"), true));
        m_realSoundVolume = ReadVolume(registry, QStringLiteral("RealSoundVolume"), m_channelVolume1);
    }
    if (m_useSettings.Contains(useSpeech)) {
        SetSpeechEnabled(registry.ReadBoolDefault(QStringLiteral("SpeechEnabled"), true));
        m_speechVolume = ReadVolume(registry, QStringLiteral("SpeechVolume"), m_channelVolume1);
    }
    if (m_useSettings.Contains(useMusic)) {
        SetMusicEnabled(registry.ReadBoolDefault(QStringLiteral("MusicEnabled"), false));
        m_musicVolume = ReadVolume(registry, QStringLiteral("MusicVolume"), m_channelVolume2);
    }
}

// Leaves the window size to WriteWindowSize. As in the other write methods, a setting missing from
// UseSettings is skipped and the store keeps what it had for it.
void TKVProgramSettings::WriteScreen()
{
    TKVSysReg* registry = Registry();
    if (!registry)
        return;
    TGroupScope group(*registry, regScreenOptions);
    if (m_useSettings.Contains(useScreenmode))
        registry->WriteIntWarn(QStringLiteral("Screenmode"), int(m_screenmode));
    if (m_useSettings.Contains(useScreenSaverActive))
        registry->WriteBoolWarn(QStringLiteral("DeactivateScreenSaver"), m_deactivateScreenSaver);
    if (m_useSettings.Contains(useBackGroundColor))
        registry->WriteIntWarn(QStringLiteral("BackGroundColor"), m_backGroundColor);
}

void TKVProgramSettings::WriteWindowSize()
{
    TKVSysReg* registry = Registry();
    // The window size has no member of its own in UseSettings and goes with useScreenmode, as in
    // ReadScreen. An empty size is not written, so the size stored earlier survives.
    if (!registry || !m_useSettings.Contains(useScreenmode) || m_windowSize.isEmpty())
        return;
    TGroupScope group(*registry, regScreenOptions);
    registry->WriteIntWarn(QStringLiteral("WindowWidth"), m_windowSize.width());
    registry->WriteIntWarn(QStringLiteral("WindowHeight"), m_windowSize.height());
}

void TKVProgramSettings::WriteMouse()
{
    TKVSysReg* registry = Registry();
    if (!registry)
        return;
    TGroupScope group(*registry, regMouseOptions);
    if (m_useSettings.Contains(useChildDragmode))
        registry->WriteBoolWarn(QStringLiteral("ChildDragmode"), m_childDragmode);
    // This saves the wished speed only; it neither asks nor changes the system's pointer speed.
    if (m_useSettings.Contains(useMouseSpeed))
        registry->WriteIntWarn(QStringLiteral("MouseSpeed"), m_mouseSpeed);
    if (m_useSettings.Contains(useMouseSettingInScenario))
        registry->WriteBoolWarn(QStringLiteral("MouseSettingInScenario"), m_mouseSettingInScenario);
}

// Saves the names as they were set, "System Language" included, not the language it leads to. Once
// they are stored, ReadLanguage no longer looks at the command line switches.
void TKVProgramSettings::WriteLanguage()
{
    TKVSysReg* registry = Registry();
    if (!registry)
        return;
    TGroupScope group(*registry, regLanguageOptions);
    if (m_useSettings.Contains(useProgramLanguage))
        registry->WriteStringWarn(QStringLiteral("ProgramLanguage"), m_programLanguage);
    if (m_useSettings.Contains(useDataLanguage))
        registry->WriteStringWarn(QStringLiteral("DataLanguage"), m_dataLanguage);
}

void TKVProgramSettings::WriteSound()
{
    TKVSysReg* registry = Registry();
    if (!registry)
        return;
    TGroupScope group(*registry, regSoundOptions);
    if (m_useSettings.Contains(useActionSound)) {
        registry->WriteBoolWarn(QStringLiteral("ActionSoundsEnabled"), m_actionSoundsEnabled);
        registry->WriteIntWarn(QStringLiteral("ActionVolume"), m_actionVolume);
    }
    if (m_useSettings.Contains(useRealSound)) {
        // The getter is used instead of the field so that the switch is checked against the sound
        // card once more: without a card, false is stored even if the field was still true. The
        // volume is saved either way.
        registry->WriteBoolWarn(QStringLiteral("RealSoundEnabled"), RealSoundEnabled());
        registry->WriteIntWarn(QStringLiteral("RealSoundVolume"), m_realSoundVolume);
    }
    if (m_useSettings.Contains(useSpeech)) {
        registry->WriteBoolWarn(QStringLiteral("SpeechEnabled"), SpeechEnabled());
        registry->WriteIntWarn(QStringLiteral("SpeechVolume"), m_speechVolume);
    }
    if (m_useSettings.Contains(useMusic)) {
        registry->WriteBoolWarn(QStringLiteral("MusicEnabled"), MusicEnabled());
        registry->WriteIntWarn(QStringLiteral("MusicVolume"), m_musicVolume);
    }
}
