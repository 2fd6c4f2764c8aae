#pragma once

// The program from process start to its end: the start-up steps in their
// fixed order, the single-instance rule, the host and its companions, the
// message loop, and the tidy end that gives the desktop back.

#include <memory>

class TMainForm;
class TSession;

class TQuiloProgram {
public:
    // The program's exit code when it ends on an error it reported.
    static constexpr int ErrorExitCode = 1;

    // Runs the program; returns the process exit code. A QApplication must exist.
    static int Run();

private:
    static int RunFirstInstance(std::unique_ptr<TSession> session);
    // Sets up the process-wide objects and the session's start-up values;
    // false when a required data file is missing.
    static bool InitialiseProcessWideObjects(TSession& session);
    static void FreeProcessWideObjects();
    static void AnswerMessageBoxesWhenHeadless();
    static void ExitAfterFirstPaintWhenAsked(TMainForm& host);
};
