// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TKVProgramSettings.h"

#include "data/TKVDictionary.h"
#include "settings/TKVMouseSpeed.h"
#include "settings/TKVSysReg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The universal character name is encoded by the compiler and decoded by fromUtf8, so this text
// equals the column heading that the dictionary test below writes as the raw bytes c3 a7.
// Languages are matched by name, so both spellings must give the same letter.
const QString Francais = QString::fromUtf8("fran\u00e7ais");

// Sets every bit, also those without a setting; FromBits keeps 0x1FFF of them. With this set no
// writer skips a value, unless a test narrows it with SetUseSettings.
const TKVUseSettings AllSettings = TKVUseSettings::FromBits(0xFFFFFFFF);

// Settings on a store in a temporary folder, with a sound card, no language
// switch on the command line and warnings recorded instead of shown.
class TKVProgramSettingsTest : public ::testing::Test {
protected:
    // Both store folders lie inside the temporary folder and are only named here, not created, so
    // each test starts with nothing stored and cannot touch the settings of whoever runs it.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_registry.SetUserFolder(QDir(m_folder.path()).filePath("home"));
        m_registry.SetMachineFolder(QDir(m_folder.path()).filePath("etc"));
        m_registry.SetAppKey("Quilo");
        // Collecting the warnings lets a test assert that none was given.
        m_registry.SetErrorReporter([this](const QString& text) { m_warnings.append(text); });
    }

    // Each call makes a new object on the same registry, so a second one sees what the first
    // wrote, as the next run of the program would. ReadAll is left to the caller, so that a test
    // can store values or change the object before reading.
    std::unique_ptr<TKVProgramSettings> NewSettings(const QStringList& commandLine = { "quilo" })
    {
        auto settings = std::make_unique<TKVProgramSettings>();
        settings->SetRegistry(&m_registry);
        settings->SetCommandLine(commandLine);
        // Without this the sound switches would depend on the hardware of the machine that runs
        // the tests.
        settings->OverrideSoundCardPresent(true);
        settings->SetUseSettings(AllSettings);
        return settings;
    }

    void Store(int row, const char* name, int value)
    {
        m_registry.OpenGroup(row);
        ASSERT_TRUE(m_registry.WriteIntWarn(name, value));
        m_registry.CloseGroup();
    }
    // Besides storing languages, this overload lets a test put text where a number belongs, such
    // as "full" for the screen mode.
    void Store(int row, const char* name, const QString& value)
    {
        m_registry.OpenGroup(row);
        ASSERT_TRUE(m_registry.WriteStringWarn(name, value));
        m_registry.CloseGroup();
    }
    // Tells a value that is absent (nullopt) from one that is stored, which the tests need to
    // prove that a writer skipped something. The default of -999 is a number no test expects, so
    // it cannot pass for a stored value.
    std::optional<int> StoredInt(int row, const char* name)
    {
        m_registry.OpenGroup(row);
        std::optional<int> value;
        if (m_registry.ValueExists(name))
            value = m_registry.ReadIntDefault(name, -999);
        m_registry.CloseGroup();
        return value;
    }

    // Declared first and so destroyed last: the folder is removed only after the registry that
    // works in it is gone.
    QTemporaryDir m_folder;
    TKVSysReg m_registry { TKVSysReg::DefaultRootPath };
    QStringList m_warnings;
};

} // namespace

TEST(TKVUseSettingsTest, BitNForOrdinalN)
{
    const TKVUseSettings set { useScreenmode, useRealSound };
    // The ordinals are 1 and 12, so the bits are 2 + 4096 = 4098. Renumbering the settings would
    // change what a given bit value means.
    EXPECT_EQ(set.Bits(), (1u << 1) | (1u << 12));
    EXPECT_TRUE(set.Contains(useRealSound));
    EXPECT_FALSE(set.Contains(useMusic));
    // 0x1FFF is bits 0 to 12: the bits above the last setting are dropped.
    EXPECT_EQ(TKVUseSettings::FromBits(0xFFFFFFFF).Bits(), 0x1FFFu);
    EXPECT_TRUE(TKVUseSettings().IsEmpty());
}

TEST_F(TKVProgramSettingsTest, FirstStartWithAnEmptyStore)
{
    auto settings = NewSettings();
    settings->ReadAll();
    EXPECT_EQ(settings->Screenmode(), smStandard);
    EXPECT_EQ(settings->BackGroundColor(), clNavy);
    EXPECT_FALSE(settings->DeactivateScreenSaver());
    EXPECT_TRUE(settings->ChildDragmode());
    // Compared with the live mouse speed and not with a fixed number, because the default is
    // whatever the system uses at that moment.
    EXPECT_EQ(settings->MouseSpeed(), TKVMouseSpeed::Get());
    EXPECT_TRUE(settings->MouseSettingInScenario());
    EXPECT_EQ(settings->ProgramLanguage(), "System Language");
    EXPECT_EQ(settings->DataLanguage(), "System Language");
    EXPECT_TRUE(settings->ActionSoundsEnabled());
    // The default volumes come from two channels: the action sounds take the first, the music
    // takes the second.
    EXPECT_EQ(settings->ActionVolume(), settings->ChannelVolume1());
    EXPECT_FALSE(settings->MusicEnabled());
    EXPECT_EQ(settings->MusicVolume(), settings->ChannelVolume2());
    // Reading never creates anything.
    EXPECT_TRUE(QDir(QDir(m_folder.path()).filePath("home")).isEmpty());
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST_F(TKVProgramSettingsTest, LanguageSwitchesApplyOnlyWithoutAStoredLanguage)
{
    // The cases show that case does not matter, that the last of several switches wins ("/LN" then
    // "/LE" gives English), and that an unknown letter or a missing slash is ignored.
    const struct {
        QStringList CommandLine;
        QString Expected;
    } cases[] = {
        { { "quilo", "/lf" }, Francais },
        { { "quilo", "/LN", "/LE" }, "English" },
        { { "quilo", "/ld" }, "Deutsch" },
        { { "quilo", "/LS" }, QString::fromUtf8("espa\u00f1ol") },
        { { "quilo", "/LI" }, "italiano" },
        { { "quilo", "/LE", "/LP" }, QString::fromUtf8("portugu\u00eas") },
        { { "/LN" }, "System Language" }, // the program's own path is no switch
        { { "quilo", "/LX", "LN" }, "System Language" },
    };
    // The cases share one store, so this also relies on ReadAll not saving the language it took
    // from a switch; otherwise the second case would find the first one's French.
    for (const auto& c : cases) {
        auto settings = NewSettings(c.CommandLine);
        settings->ReadAll();
        EXPECT_EQ(settings->ProgramLanguage(), c.Expected) << c.CommandLine.join(' ').toStdString();
        EXPECT_EQ(settings->DataLanguage(), c.Expected);
    }

    // Now both languages are stored, and differ, so "/LE" must lose to each of them separately.
    Store(regLanguageOptions, "ProgramLanguage", "Nederlands");
    Store(regLanguageOptions, "DataLanguage", Francais);
    auto settings = NewSettings({ "quilo", "/LE" });
    settings->ReadAll();
    EXPECT_EQ(settings->ProgramLanguage(), "Nederlands");
    EXPECT_EQ(settings->DataLanguage(), Francais);
}

TEST_F(TKVProgramSettingsTest, StoredMouseSpeedsFromMinus21ToMinus1AreReplaced)
{
    // Both ends of the replaced range are here with their neighbours: -21 and -1 are replaced, -22
    // and 0 are kept. Being negative is not enough, as -30 shows.
    const struct {
        int Stored;
        int Expected;
        bool WrittenBack;
    } cases[] = {
        { -5, TKVMouseSpeed::Get(), true },
        { -1, TKVMouseSpeed::Get(), true },
        { -21, TKVMouseSpeed::Get(), true },
        { 0, 0, false },
        { 25, 25, false },
        { -30, -30, false },
        { -22, -22, false },
    };
    for (const auto& c : cases) {
        Store(regMouseOptions, "MouseSpeed", c.Stored);
        auto settings = NewSettings();
        settings->ReadAll();
        EXPECT_EQ(settings->MouseSpeed(), c.Expected) << c.Stored;
        // A replaced speed is also written back to the store, while an accepted one must be left
        // exactly as it was.
        EXPECT_EQ(StoredInt(regMouseOptions, "MouseSpeed"), c.WrittenBack ? c.Expected : c.Stored) << c.Stored;
    }
}

TEST_F(TKVProgramSettingsTest, ScreenModesOutsideTheRangeBecomeStandard)
{
    // Only 1 to 3 are modes; the values just outside, 0 and 4, and a negative one fall back to
    // standard.
    const struct {
        int Stored;
        TKVScreenMode Expected;
    } cases[] = { { 0, smStandard }, { 1, smStandard }, { 2, smHiddenDeskTop }, { 3, smFullScreen }, { 4, smStandard },
        { -1, smStandard } };
    for (const auto& c : cases) {
        Store(regScreenOptions, "Screenmode", c.Stored);
        auto settings = NewSettings();
        settings->ReadAll();
        EXPECT_EQ(settings->Screenmode(), c.Expected) << c.Stored;
    }

    Store(regScreenOptions, "Screenmode", "full");
    auto settings = NewSettings();
    // Starting from full screen shows that an unreadable value resets the mode, and does not
    // merely leave the current one in place.
    settings->SetScreenmode(smFullScreen);
    settings->ReadAll();
    EXPECT_EQ(settings->Screenmode(), smStandard);
    // The text "full" has been overwritten with 1, the number of the standard mode.
    EXPECT_EQ(StoredInt(regScreenOptions, "Screenmode"), 1);
}

TEST_F(TKVProgramSettingsTest, TheWindowSizeIsKeptAndABadOneIsNone)
{
    auto settings = NewSettings();
    settings->ReadAll();
    // QSize::isEmpty is true when either side is zero or less, so this one check covers a missing
    // size as well as the bad ones below.
    EXPECT_TRUE(settings->WindowSize().isEmpty());
    settings->SetWindowSize({ 1100, 830 });
    settings->WriteWindowSize();
    EXPECT_FALSE(StoredInt(regScreenOptions, "Screenmode").has_value()) << "only the size is written";
    auto next = NewSettings();
    next->ReadAll();
    EXPECT_EQ(next->WindowSize(), QSize(1100, 830));

    // One bad side discards the whole size: 700 x 0 does not keep its width.
    for (const auto& [width, height] : { std::pair { 0, 500 }, std::pair { -5, 500 }, std::pair { 700, 0 } }) {
        Store(regScreenOptions, "WindowWidth", width);
        Store(regScreenOptions, "WindowHeight", height);
        auto bad = NewSettings();
        bad->ReadAll();
        EXPECT_TRUE(bad->WindowSize().isEmpty()) << width << " x " << height;
    }
    Store(regScreenOptions, "WindowWidth", "wide");
    auto bad = NewSettings();
    bad->ReadAll();
    EXPECT_TRUE(bad->WindowSize().isEmpty());
}

TEST_F(TKVProgramSettingsTest, VolumesOutsideTheRangeTakeTheDefaultAndRepair)
{
    // One volume too high, one too low and one valid: each is judged alone, so the music keeps its
    // 200 while the other two take the default of the first channel.
    Store(regSoundOptions, "ActionVolume", 300);
    Store(regSoundOptions, "SpeechVolume", -1);
    Store(regSoundOptions, "MusicVolume", 200);
    auto settings = NewSettings();
    settings->ReadAll();
    EXPECT_EQ(settings->ActionVolume(), settings->ChannelVolume1());
    EXPECT_EQ(settings->SpeechVolume(), settings->ChannelVolume1());
    EXPECT_EQ(settings->MusicVolume(), 200);
    EXPECT_EQ(StoredInt(regSoundOptions, "ActionVolume"), settings->ChannelVolume1());
    EXPECT_EQ(StoredInt(regSoundOptions, "SpeechVolume"), settings->ChannelVolume1());
}

TEST_F(TKVProgramSettingsTest, WithoutASoundCardTheSoundSwitchesStayOff)
{
    // All three switches are stored as on, so when they read as off below, the missing card is the
    // only cause.
    m_registry.OpenGroup(regSoundOptions);
    for (const char* name : { "RealSoundEnabled", "SpeechEnabled", "MusicEnabled" })
        ASSERT_TRUE(m_registry.WriteBoolWarn(name, true));
    m_registry.CloseGroup();

    auto settings = NewSettings();
    settings->OverrideSoundCardPresent(false);
    settings->ReadAll();
    EXPECT_FALSE(settings->RealSoundEnabled());
    EXPECT_FALSE(settings->SpeechEnabled());
    EXPECT_FALSE(settings->MusicEnabled());
    settings->SetSpeechEnabled(true);
    EXPECT_FALSE(settings->SpeechEnabled());

    // What the getter says is what is stored.
    settings->WriteSound();
    EXPECT_EQ(StoredInt(regSoundOptions, "SpeechEnabled"), 0);

    // The presence of a card is not fixed at the first read: the same object accepts the switch
    // once there is one.
    settings->OverrideSoundCardPresent(true);
    settings->SetSpeechEnabled(true);
    EXPECT_TRUE(settings->SpeechEnabled());
}

// The writers store only the groups in UseSettings, and what they store reads back.
TEST_F(TKVProgramSettingsTest, WritersStoreTheUsedSettingsForTheNextRun)
{
    auto settings = NewSettings();
    // The scenario switch, the data language and the music volume are left out of this set, yet
    // all three are given values below, so that a writer ignoring the set would be caught.
    settings->SetUseSettings({ useScreenmode, useScreenSaverActive, useBackGroundColor, useChildDragmode, useMouseSpeed,
        useProgramLanguage, useActionSound });
    settings->SetScreenmode(smHiddenDeskTop);
    settings->SetDeactivateScreenSaver(true);
    settings->SetBackGroundColor(clTeal);
    settings->SetChildDragmode(false);
    settings->SetMouseSpeed(4);
    settings->SetMouseSettingInScenario(false);
    settings->SetProgramLanguage(Francais);
    settings->SetDataLanguage("Nederlands");
    settings->SetActionSoundsEnabled(false);
    settings->SetActionVolume(77);
    settings->SetMusicVolume(12);
    settings->WriteScreen();
    settings->WriteLanguage();
    settings->WriteMouse();
    settings->WriteSound();

    EXPECT_FALSE(StoredInt(regMouseOptions, "MouseSettingInScenario").has_value());
    EXPECT_FALSE(StoredInt(regSoundOptions, "MusicVolume").has_value());
    m_registry.OpenGroup(regLanguageOptions);
    EXPECT_FALSE(m_registry.ValueExists("DataLanguage"));
    m_registry.CloseGroup();

    // This object uses all settings again, so a left-out value is looked for and not found. That
    // is why the scenario switch is back at true although false was set above.
    auto next = NewSettings();
    next->ReadAll();
    EXPECT_EQ(next->Screenmode(), smHiddenDeskTop);
    EXPECT_TRUE(next->DeactivateScreenSaver());
    EXPECT_EQ(next->BackGroundColor(), clTeal);
    EXPECT_FALSE(next->ChildDragmode());
    EXPECT_EQ(next->MouseSpeed(), 4);
    EXPECT_TRUE(next->MouseSettingInScenario());
    EXPECT_EQ(next->ProgramLanguage(), Francais);
    EXPECT_EQ(next->DataLanguage(), Francais) << "without a stored data language it follows the program's";
    EXPECT_FALSE(next->ActionSoundsEnabled());
    EXPECT_EQ(next->ActionVolume(), 77);
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST_F(TKVProgramSettingsTest, InstallationAttributesComeFromTheMachineStore)
{
    auto settings = NewSettings();
    // No ReadAll comes first: the attributes are looked up when asked for, so the same object
    // finds the file that is written next.
    EXPECT_EQ(settings->VariableDataPath(), QString());

    const QString file = QDir(m_folder.path()).filePath("etc/kestrova/Quilo/Attributes.conf");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // GenericDataPath holds a number where text is expected and ExecPathName is absent; both must
    // read as empty.
    out.write("VariableDataPath=\"/srv/quilo/\"\nExecVersion=\"2.1\"\nGenericDataPath=dword:3\n");
    out.close();

    EXPECT_EQ(settings->VariableDataPath(), "/srv/quilo/");
    EXPECT_EQ(settings->ExecVersion(), "2.1");
    EXPECT_EQ(settings->ExecPathName(), QString());
    EXPECT_EQ(settings->GenericDataPath(), QString());
    // The getters must close the group they opened, also after a missing value or one of the wrong
    // type.
    EXPECT_FALSE(m_registry.IsGroupOpen());
}

// A dictionary language is selected by its name; any other name means the
// system's language, which the tests' locale (C) makes English.
TEST_F(TKVProgramSettingsTest, SelectLanguageByNameOrTheSystems)
{
    const QString fileName = QDir(m_folder.path()).filePath("test.mld");
    QFile out(fileName);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The literal is split after \xa7 because a hex escape takes in every hex digit that follows,
    // and the "a" of "ais" is one. The columns count from 0 at Source, so Nederlands is 1,
    // français 2 and English 3.
    out.write("QUILO-DICTIONARY 1\nSource\tNederlands\tfran\xc3\xa7"
              "ais\tEnglish\nYes\tJa\tOui\tYes\n");
    out.close();
    TKVDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadFromFile(fileName));

    auto settings = NewSettings();
    settings->SelectLanguage("English"); // nothing linked: nothing happens
    EXPECT_EQ(dictionary.LanguageIndex(), TKVDictionary::NoLanguage);
    settings->LinkDictionary(&dictionary);
    settings->SelectLanguage(Francais);
    EXPECT_EQ(dictionary.LanguageIndex(), 2);
    settings->SelectLanguage("Source");
    EXPECT_EQ(dictionary.LanguageIndex(), 3) << "the source column is never chosen";
    // Moving to column 1 first makes the return to 3 prove that the system's language was really
    // selected.
    settings->SelectLanguage("Nederlands");
    settings->SelectLanguage("System Language");
    EXPECT_EQ(dictionary.LanguageIndex(), 3);

    // The system's language is read at each selection.
    const QByteArray previous = qgetenv("LC_MESSAGES");
    // "Systeemtaal" is no column of this dictionary, so the system's language decides, and nl_BE
    // now leads to Nederlands. The environment belongs to the whole process, so the old value is
    // put back afterwards for the tests that follow.
    qputenv("LC_MESSAGES", "nl_BE.UTF-8");
    settings->SelectLanguage("Systeemtaal");
    EXPECT_EQ(dictionary.LanguageIndex(), 1);
    qputenv("LC_MESSAGES", previous);
}
