// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's settings: screen mode, screen saver, background colour, mouse,
// languages and the four sound groups. They are read from the settings store
// in groups, written back on request of a dialog, and select the language of
// the program dictionary. Only the settings named in UseSettings are stored.

#include "platform/TColor.h"
#include "platform/TComponent.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <optional>

class TKVDictionary;
class TKVSysReg;

enum TKVScreenMode { smNone, smStandard, smHiddenDeskTop, smFullScreen };

enum TKVUseSetting {
    useSettingNone,
    useScreenmode,
    useScreenSaverActive,
    useBackGroundColor,
    useChildDragmode,
    useMouseSpeed,
    useMouseSettingInScenario,
    useProgramLanguage,
    useDataLanguage,
    useActionSound,
    useSpeech,
    useMusic,
    useRealSound
};

// A set of TKVUseSetting, bit n for ordinal n.
class TKVUseSettings {
public:
    constexpr TKVUseSettings() = default;
    constexpr TKVUseSettings(std::initializer_list<TKVUseSetting> members)
    {
        for (TKVUseSetting member : members)
            m_bits |= Bit(member);
    }
    static constexpr TKVUseSettings FromBits(uint32_t bits)
    {
        TKVUseSettings set;
        set.m_bits = bits & AllBits;
        return set;
    }

    constexpr bool Contains(TKVUseSetting member) const { return (m_bits & Bit(member)) != 0; }
    constexpr void Include(TKVUseSetting member) { m_bits |= Bit(member); }
    constexpr void Exclude(TKVUseSetting member) { m_bits &= ~Bit(member); }
    constexpr uint32_t Bits() const { return m_bits; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr bool operator==(const TKVUseSettings&) const = default;

private:
    static constexpr uint32_t AllBits = (1u << (useRealSound + 1)) - 1;
    static constexpr uint32_t Bit(TKVUseSetting member) { return 1u << unsigned(member); }
    uint32_t m_bits = 0;
};

using TVolume = uint8_t;

class TKVProgramSettings : public TComponent {
public:
    static inline const QString SystemLanguage = QStringLiteral("System Language");

    explicit TKVProgramSettings(TComponent* owner = nullptr);

    TKVScreenMode Screenmode() const { return m_screenmode; }
    void SetScreenmode(TKVScreenMode mode) { m_screenmode = mode; }
    bool DeactivateScreenSaver() const { return m_deactivateScreenSaver; }
    void SetDeactivateScreenSaver(bool value) { m_deactivateScreenSaver = value; }
    TColor BackGroundColor() const { return m_backGroundColor; }
    // The client size the user last gave the standard window (empty: none).
    QSize WindowSize() const { return m_windowSize; }
    void SetWindowSize(QSize size) { m_windowSize = size; }
    void SetBackGroundColor(TColor color) { m_backGroundColor = color; }

    bool ChildDragmode() const { return m_childDragmode; }
    void SetChildDragmode(bool value) { m_childDragmode = value; }
    int MouseSpeed() const { return m_mouseSpeed; }
    void SetMouseSpeed(int speed) { m_mouseSpeed = speed; }
    bool MouseSettingInScenario() const { return m_mouseSettingInScenario; }
    void SetMouseSettingInScenario(bool value) { m_mouseSettingInScenario = value; }

    const QString& ProgramLanguage() const { return m_programLanguage; }
    void SetProgramLanguage(const QString& name) { m_programLanguage = name; }
    const QString& DataLanguage() const { return m_dataLanguage; }
    void SetDataLanguage(const QString& name) { m_dataLanguage = name; }

    bool ActionSoundsEnabled() const { return m_actionSoundsEnabled; }
    void SetActionSoundsEnabled(bool value) { m_actionSoundsEnabled = value; }
    TVolume ActionVolume() const { return m_actionVolume; }
    void SetActionVolume(TVolume volume) { m_actionVolume = volume; }
    // Without a sound card these three read false and store false whatever
    // they are given.
    bool RealSoundEnabled();
    void SetRealSoundEnabled(bool value);
    TVolume RealSoundVolume() const { return m_realSoundVolume; }
    void SetRealSoundVolume(TVolume volume) { m_realSoundVolume = volume; }
    bool SpeechEnabled();
    void SetSpeechEnabled(bool value);
    TVolume SpeechVolume() const { return m_speechVolume; }
    void SetSpeechVolume(TVolume volume) { m_speechVolume = volume; }
    bool MusicEnabled();
    void SetMusicEnabled(bool value);
    TVolume MusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(TVolume volume) { m_musicVolume = volume; }

    TKVUseSettings UseSettings() const { return m_useSettings; }
    void SetUseSettings(TKVUseSettings settings) { m_useSettings = settings; }

    // The installation's paths and version, read from the per-machine
    // attributes; empty when not stored.
    QString GenericDataPath();
    QString VariableDataPath();
    QString ExecPathName();
    QString ExecVersion();

    // Whether the system has a sound output.
    bool SoundCardPresent() const;
    // Tests pretend a sound card is or is not there; nullopt asks the system.
    void OverrideSoundCardPresent(std::optional<bool> present) { m_soundCardOverride = present; }

    // The dictionary whose language SelectLanguage sets (the program dictionary).
    void LinkDictionary(TKVDictionary* dictionary) { m_dictionary = dictionary; }
    // Selects the language of that name from index 1 on; any other name (the
    // system language) selects the language the locale asks for, English
    // when it asks for none we ship. The program dictionary's dialog
    // companion follows it.
    void SelectLanguage(const QString& name);

    // The store read and written; by default the process-wide one. Without a
    // store reads keep the current values and writes do nothing.
    void SetRegistry(TKVSysReg* registry) { m_registry = registry; }
    TKVSysReg* Registry() const;
    // The program's arguments (the program path first) for the language
    // switches (/LN, /LF, /LE, /LD, /LS, /LI, /LP); by default the application's own.
    void SetCommandLine(const QStringList& arguments) { m_commandLine = arguments; }

    // Reads the screen, mouse, language and sound groups, in that order.
    void ReadAll();
    void WriteScreen();
    // Only the window size, so that leaving keeps it without storing the rest.
    void WriteWindowSize();
    void WriteMouse();
    void WriteLanguage();
    void WriteSound();

    // The first and second output's volume found at construction, the
    // defaults of the volume reads.
    TVolume ChannelVolume1() const { return m_channelVolume1; }
    TVolume ChannelVolume2() const { return m_channelVolume2; }

private:
    void ReadScreen(TKVSysReg& registry);
    void ReadMouse(TKVSysReg& registry);
    void ReadLanguage(TKVSysReg& registry);
    void ReadSound(TKVSysReg& registry);
    TVolume ReadVolume(TKVSysReg& registry, const QString& name, TVolume defaultValue);
    QString LanguageFromCommandLine(const QString& current) const;
    QString ReadAttribute(const QString& name);

    TKVScreenMode m_screenmode = smStandard;
    bool m_deactivateScreenSaver = false;
    TColor m_backGroundColor = clNavy;
    QSize m_windowSize;
    bool m_childDragmode = true;
    int m_mouseSpeed = 10;
    bool m_mouseSettingInScenario = true;
    QString m_programLanguage = SystemLanguage;
    QString m_dataLanguage = QStringLiteral("English");
    bool m_actionSoundsEnabled = false;
    TVolume m_actionVolume = 255;
    bool m_realSoundEnabled = false;
    TVolume m_realSoundVolume = 255;
    bool m_speechEnabled = false;
    TVolume m_speechVolume = 255;
    bool m_musicEnabled = false;
    TVolume m_musicVolume = 255;
    TKVUseSettings m_useSettings;

    TVolume m_channelVolume1 = 255;
    TVolume m_channelVolume2 = 255;
    TKVDictionary* m_dictionary = nullptr;
    TKVSysReg* m_registry = nullptr;
    std::optional<QStringList> m_commandLine;
    std::optional<bool> m_soundCardOverride;
};
