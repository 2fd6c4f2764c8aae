#pragma once

// The process-wide values of the program's shell: set up at start-up, read by
// the host, the main menu and the activity forms. They live for the whole run.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class TActionParams;
class TForm;
class TKVProgramSettings;
class TQuiloFiles;
class TSessionParams;

// The logical client size of every content form.
inline constexpr int LogicalWidth = 640;
inline constexpr int LogicalHeight = 480;

// Host window messages, always posted: open an activity, close it (or, from
// the main menu, ask the exit question). LParam of the first:
inline constexpr uint32_t WM_KIESSCENARIO = 2024;
inline constexpr uint32_t WM_SLUITSCENARIO = 2025;
inline constexpr intptr_t ksNextActivity = 0;
inline constexpr intptr_t ksStartSession = 1;
inline constexpr intptr_t ksColouringEditor = 9;

extern bool IsFirstInstance;
extern bool FileMissing;
extern bool SoundCardFound;
// The program folder, with a trailing delimiter.
extern QString ExecDir;
// The folder of the teacher's options files, with a trailing delimiter.
extern QString OptionsDir;
extern QString SoundPassphrase;
extern QString ExecVersionText;

// Entries of the sound archive that are success ("G...") and failure ("F...")
// sounds, and the ten of each drawn for the session (1-based; index 0 unused).
extern QStringList SuccessSoundList;
extern QStringList FailureSoundList;
extern std::array<QString, 11> SuccessSounds;
extern std::array<QString, 11> FailureSounds;

// The host form, the target of the two host messages, and the settings
// component it owns; both set by the host while it exists.
extern TForm* MainForm;
extern TKVProgramSettings* ProgramSettings;

// The host's one child: the main menu or the activity form, while shown.
extern TForm* CurrentHoofdscherm;
extern TForm* CurrentScenForm;

// The teacher options of the running session (from the host's first
// activation) and the running activity and picture (the whole run).
extern std::unique_ptr<TSessionParams> SessionParams;
extern std::unique_ptr<TActionParams> ActionParams;
// The activity that follows the current exercise.
extern uint8_t NextScenario;

// The pictures and their colour points, loaded at start-up.
TQuiloFiles& QuiloFiles();
// Frees the process-wide objects (tests and the end of the program).
void ResetShellGlobals();
