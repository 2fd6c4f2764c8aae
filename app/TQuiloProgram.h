// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program from process start to its end: the start-up steps in their
// fixed order, the single-instance rule, the host and its companions, the
// message loop, and the tidy end that gives the desktop back.

#include <QString>
#include <memory>
#include <optional>

class TMainForm;
class TSession;

class TQuiloProgram {
public:
    // The program's exit code when it ends on an error it reported.
    static constexpr int ErrorExitCode = 1;

    // The name of the desktop entry and the application's id.
    static inline const QString DesktopFileName = QStringLiteral("com.kestrova.quilo");

    // Runs the program; returns the process exit code. A QApplication must
    // exist. The command line's options are answered before, by the caller.
    static int Run();
    // Answers --help, --version or a wrong option in the user's language and
    // gives the exit code; nothing when the program is to run. Needs only a
    // QCoreApplication.
    static std::optional<int> AnswerCommandLine();

private:
    static void SelectUsersLanguage();
    static int RunFirstInstance(std::unique_ptr<TSession> session);
    // Sets up the process-wide objects and the session's start-up values;
    // false when a required data file is missing.
    static bool InitialiseProcessWideObjects(TSession& session);
    static void FreeProcessWideObjects();
    static void AnswerMessageBoxesWhenHeadless();
    static void ExitAfterFirstPaintWhenAsked(TMainForm& host);
};
