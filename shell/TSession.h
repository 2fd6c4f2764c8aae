// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values of one run of the program that the host, the main menu and the
// activity forms share: the program folders, the sound secrets and the drawn
// session sounds, the teacher options of the running session, the running
// activity and picture, the pictures themselves and the forms the host can
// create. The host owns the one
// session and hands it to every form it creates, so nothing else keeps a copy
// that could go stale.

#include "records/TChild.h"
#include "shell/TFormFactories.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TActionParams;
class TForm;
class TKVProgramSettings;
class TQuiloFiles;
class TRecordStore;
class TSessionParams;
class TSetupProgForm;

class TSession {
public:
    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // The folder of the program's data files, with a trailing delimiter:
    // beside the program, or where its installation keeps them.
    QString ExecDir;
    // The data files are an installation's, which the program only reads.
    bool DataInstalled = false;
    // The folder of the teacher's options files, with a trailing delimiter.
    QString OptionsDir;
    // The name (without folder) of the current options file; with OptionsDir
    // it names the file the teacher's Save writes. The teacher options change
    // it when the teacher saves under or loads another file.
    static inline const QString DefaultOptionsFileName = QStringLiteral("default.ksf");
    QString OptionsFileName = DefaultOptionsFileName;
    QString SoundPassphrase;
    QString ExecVersionText;
    // The system reported a sound output at start-up.
    bool SoundCardFound = false;

    // Entries of the sound archive that are success ("G...") and failure
    // ("F...") sounds, and the ten of each drawn for the session (1-based;
    // index 0 unused).
    QStringList SuccessSoundList;
    QStringList FailureSoundList;
    std::array<QString, 11> SuccessSounds;
    std::array<QString, 11> FailureSounds;

    // The user's settings, owned by the host; none without a host.
    TKVProgramSettings* ProgramSettings = nullptr;
    // The window the children post their requests to and live in; none when
    // a form is shown on its own.
    TForm* Host = nullptr;
    // Applies the program settings' screen mode to the host; true when the
    // mode changed. Empty without a host.
    std::function<bool()> ApplyHostScreenMode;
    // The teacher options form the main menu opens, made by the host at
    // start-up and freed with it; none when a form is shown on its own.
    std::unique_ptr<TSetupProgForm> OptionsForm;
    // The forms the host creates by name, filled at start-up.
    TFormFactories Forms;

    // The teacher options of the running session (from the host's first
    // activation) and the running activity and picture (the whole run).
    std::unique_ptr<TSessionParams> SessionParams;
    std::unique_ptr<TActionParams> ActionParams;
    // The activity that follows the current exercise.
    uint8_t NextScenario = 0;

    // The record of finished exercises, owned by whoever made it (the
    // start-up); none when nothing is recorded.
    TRecordStore* RecordStore = nullptr;
    // The child who plays now, chosen on the picker; with no id the
    // exercises go to the child named after the user the program runs as.
    TChild Child;
    // The id the exercises are recorded under: the chosen child's, or the
    // user's own child, which the record makes on first use. Empty without a
    // record or when it cannot keep children.
    QString PlayingChildId();

    // The pictures and their colour points, made on first use.
    TQuiloFiles& QuiloFiles();

private:
    std::unique_ptr<TQuiloFiles> m_quiloFiles;
};
