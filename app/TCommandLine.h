#pragma once

// What the command line asks of the program: to run, or only to answer
// --help or --version, or to refuse an option it does not know. Beside the
// Linux-style options the program keeps its own language switches /LN, /LF
// and /LE; any other word is passed on untouched (a second start forwards it).

#include <QString>
#include <QStringList>

class TCommandLine {
public:
    enum class TRequest { Run, Help, Version, UnknownOption };

    // The exit code after a wrong option, the usual one of command-line tools.
    static constexpr int UsageExitCode = 2;

    // Arguments without the program path. --help wins over --version, and
    // both win over a wrong option, so that help is always reachable.
    static TCommandLine Parse(const QStringList& arguments);

    TRequest Request() const { return m_request; }
    // The first option not understood; empty unless the request says so.
    const QString& UnknownOption() const { return m_unknownOption; }

    // The usage in the program dictionary's current language.
    static QString UsageText();
    static QString VersionText();
    static QString UnknownOptionText(const QString& option);

    // For Help, Version and UnknownOption: writes the answer (the refusal and
    // the usage to standard error) and gives the exit code. Run gives -1.
    int Answer() const;

private:
    TRequest m_request = TRequest::Run;
    QString m_unknownOption;
};
