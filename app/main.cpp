// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the program.
#include "app/TCommandLine.h"
#include "app/TQuiloProgram.h"
#include "app/TWindowSystemChoice.h"
#include "platform/TGuardedApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <optional>

namespace {

bool OnlyAnswersTheCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine::TRequest request = TCommandLine::Parse(arguments).Request();
    return request == TCommandLine::TRequest::Help || request == TCommandLine::TRequest::Version;
}

}

int main(int argc, char** argv)
{
    // Help and the version need no display, so they are answered without
    // one, also on a terminal without a desktop. A wrong option is judged
    // only after the window system took its own options (-platform, -session).
    if (OnlyAnswersTheCommandLine(argc, argv)) {
        QCoreApplication app(argc, argv);
        return TQuiloProgram::AnswerCommandLine().value_or(0);
    }
    TWindowSystemChoice::Apply(argc, argv);
    TGuardedApplication app(argc, argv);
    if (const std::optional<int> answered = TQuiloProgram::AnswerCommandLine())
        return *answered;
    return TQuiloProgram::Run();
}
