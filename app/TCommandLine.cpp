/*
 * Reduces the whole argument list to a single request, then answers it with text and an exit code.
 * Parse looks through the list once per kind of request, in order of precedence, so the position
 * of an option does not matter. Answer builds its output from the static text methods, which can
 * also be used alone.
 */
#include "app/TCommandLine.h"

#include "platform/ProgramVersion.h"
#include "settings/TProgramDictionaries.h"

#include <cstdio>

namespace {

bool IsHelpOption(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool IsVersionOption(const QString& argument) { return argument == QLatin1String("--version"); }

// Everything that starts with a dash is an option; the language switches and
// plain words are the program's own business.
bool IsOption(const QString& argument) { return argument.startsWith(u'-'); }

void Write(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    // Flushed at once, so the text is out before the caller goes on to end the program.
    std::fflush(stream);
}

}

TCommandLine TCommandLine::Parse(const QStringList& arguments)
{
    TCommandLine result;
    // For "--bad --version" the result is Version, and the wrong option is not recorded.
    if (std::any_of(arguments.begin(), arguments.end(), IsHelpOption)) {
        result.m_request = TRequest::Help;
    } else if (std::any_of(arguments.begin(), arguments.end(), IsVersionOption)) {
        result.m_request = TRequest::Version;
    } else {
        // "/LF" has no dash and leaves the request at Run, while a lone "-" is refused.
        const auto unknown = std::find_if(arguments.begin(), arguments.end(), IsOption);
        if (unknown != arguments.end()) {
            result.m_request = TRequest::UnknownOption;
            result.m_unknownOption = *unknown;
        }
    }
    return result;
}

QString TCommandLine::UsageText()
{
    // Each line is translated on its own, so that the columns stay where the
    // translation puts them.
    const char* const lines[] = {
        "Usage: quilo [/LN | /LF | /LE]",
        "An activity program for young children: colouring and picture puzzles.",
        "",
        "  /LN, /LF, /LE   start in Dutch, French or English until a language is chosen in the settings",
        "  --help          show this help and end",
        "  --version       show the version and end",
    };
    QString text;
    // The empty line skips the translation and adds just its line break.
    for (const char* line : lines)
        text += (*line ? TranslateText(QString::fromUtf8(line)) : QString()) + u'\n';
    return text;
}

QString TCommandLine::VersionText() { return QStringLiteral("quilo ") + QString::fromLatin1(ProgramVersion) + u'\n'; }

QString TCommandLine::UnknownOptionText(const QString& option)
{
    // The option goes in after translation, so a translation may put %s anywhere in the sentence.
    return QStringLiteral("quilo: ")
        + TranslateText(QStringLiteral("unknown option \"%s\"")).replace(QStringLiteral("%s"), option) + u'\n';
}

int TCommandLine::Answer() const
{
    switch (m_request) {
    case TRequest::Help:
        Write(stdout, UsageText());
        return 0;
    case TRequest::Version:
        Write(stdout, VersionText());
        return 0;
    case TRequest::UnknownOption:
        // The refusal already ends its line, so the extra break leaves an empty line before the
        // usage.
        Write(stderr, UnknownOptionText(m_unknownOption) + u'\n' + UsageText());
        return UsageExitCode;
    case TRequest::Run:
        break;
    }
    // Differs from the exit codes 0 and 2 given above.
    return -1;
}
