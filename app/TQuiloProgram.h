#pragma once

// The program from process start to its end: the start-up steps in their
// fixed order, the single-instance rule, the host and its companions, the
// message loop, and the tidy end that gives the desktop back.

class TQuiloProgram {
public:
    // The program's exit code when it ends on an error it reported.
    static constexpr int ErrorExitCode = 1;

    // Runs the program; returns the process exit code. A QApplication must exist.
    static int Run();

private:
    static int RunFirstInstance();
    static void InitialiseProcessWideObjects();
    static void FreeProcessWideObjects();
    static void AnswerMessageBoxesWhenHeadless();
    static void ExitAfterFirstPaintWhenAsked();
};
