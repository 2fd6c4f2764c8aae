// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the command line asks of the program: to run, or only to answer
// --help or --version, or to refuse what it does not understand. Beside the
// Linux-style options the program knows only its language switches (/LN, /LF,
// /LE, /LD, /LS, /LI, /LP, see TProgramLanguages): it opens no files, so any other word is refused too, rather than
// ignored.

#include <QString>
#include <QStringList>

class TCommandLine {
public:
    enum class TRequest { Run, Help, Version, UnknownOption, UnexpectedArgument };

    // The exit code after a wrong option, the usual one of command-line tools.
    static constexpr int UsageExitCode = 2;

    // Arguments without the program path. --help wins over --version, and
    // both win over a refused argument, so that help is always reachable.
    static TCommandLine Parse(const QStringList& arguments);

    TRequest Request() const { return m_request; }
    // The first argument refused; empty unless the request says so.
    const QString& Refused() const { return m_refused; }

    // The usage in the program dictionary's current language.
    static QString UsageText();
    static QString VersionText();
    // The refusal of an argument, for UnknownOption or UnexpectedArgument.
    static QString RefusalText(TRequest request, const QString& argument);

    // For Help, Version and a refusal: writes the answer (the refusal and the
    // usage to standard error) and gives the exit code. Run gives -1.
    int Answer() const;

private:
    TRequest m_request = TRequest::Run;
    QString m_refused;
};
