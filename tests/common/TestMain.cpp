// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GoogleTest inside a QApplication, so that tests can create widgets,
// timers and posted messages on the real event loop (offscreen when headless).
// An error that a handler lets out into the loop fails the running test.
#include "platform/TApplication.h"
#include "platform/TGuardedApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's draws (pictures, pieces, sounds) are the same in every
    // run, so a test never passes or fails by the luck of a draw.
    if (qEnvironmentVariableIsEmpty("QUILO_RANDOM_SEED"))
        qputenv("QUILO_RANDOM_SEED", "20261216");
    // The program speaks the system's language when none is chosen; the
    // tests read its texts in English, whatever the machine speaks. The
    // character set and collation stay the machine's.
    if (!qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LANG", qgetenv("LC_ALL"));
    qunsetenv("LC_ALL");
    qunsetenv("LANGUAGE");
    qputenv("LC_MESSAGES", "C");
    TGuardedApplication app(argc, argv);
    Application().OnException
        = [](const QString& text) { ADD_FAILURE() << "an error reached the message loop: " << text.toStdString(); };
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
