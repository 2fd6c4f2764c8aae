// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TCommandLine.h"

#include "platform/ProgramVersion.h"
#include "settings/TProgramDictionaries.h"
#include "settings/TProgramLanguages.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sorts the program's arguments into one request and, unless the program is to run, prints the
// answer and gives the exit code. Parse searches the whole list for help, then for version, and
// only then judges the words one by one. Answer turns the stored request into text for standard
// output or standard error. The usage and refusal texts are translated as they are built, so the
// language must be selected before Answer is called.
bool IsHelpOption(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool IsVersionOption(const QString& argument) { return argument == QLatin1String("--version"); }

// A dash starts an option, and so does a slash followed by letters only, the
// form of the language switches ("/LX", "/H"); a path such as "/tmp/a.png"
// is a plain word.
bool LooksLikeOption(const QString& argument)
{
    if (argument.startsWith(u'-'))
        return true;
    // The length test keeps a lone "/" a plain word, since all_of is true for an empty range.
    return argument.size() > 1 && argument.startsWith(u'/')
        && std::all_of(argument.begin() + 1, argument.end(), [](QChar c) { return c.isLetter(); });
}

TCommandLine::TRequest Judge(const QString& argument)
{
    // Language switches are tested first, because "/LN" would also pass LooksLikeOption and be
    // refused.
    if (TProgramLanguages::BySwitch(argument))
        return TCommandLine::TRequest::Run;
    return LooksLikeOption(argument) ? TCommandLine::TRequest::UnknownOption
                                     : TCommandLine::TRequest::UnexpectedArgument;
}

void Write(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}

TCommandLine TCommandLine::Parse(const QStringList& arguments)
{
    TCommandLine result;
    // The position does not matter: "/tmp/a.png --help" still asks for help.
    if (std::any_of(arguments.begin(), arguments.end(), IsHelpOption)) {
        result.m_request = TRequest::Help;
    } else if (std::any_of(arguments.begin(), arguments.end(), IsVersionOption)) {
        result.m_request = TRequest::Version;
    } else {
        for (const QString& argument : arguments) {
            const TRequest judged = Judge(argument);
            // An accepted switch leads on to the next word. With no arguments, or only switches,
            // the request keeps its initial value Run.
            if (judged != TRequest::Run) {
                result.m_request = judged;
                result.m_refused = argument;
                break;
            }
        }
    }
    return result;
}

QString TCommandLine::UsageText()
{
    // Each line is translated on its own, so that the columns stay where the
    // translation puts them; the line of switches is the same in every language.
    QStringList switches;
    for (const TProgramLanguages::TLanguage& language : TProgramLanguages::All())
        switches << language.Switch;
    // 18 columns, the width of "  --help" and its padding, so that the descriptions line up.
    const QString indent(18, u' ');
    auto tr = [](const char* line) { return TranslateText(QString::fromUtf8(line)); };
    const QStringList lines = {
        tr("Usage: quilo [/LN | /LF | /LE | /LD | /LS | /LI | /LP]"),
        tr("An activity program for young children: colouring and picture puzzles."),
        QString(),
        QStringLiteral("  ") + switches.join(QStringLiteral(", ")),
        indent + tr("start in Dutch, French, English, German, Spanish, Italian or Portuguese"),
        indent + tr("until a language is chosen in the settings"),
        tr("  --help          show this help and end"),
        tr("  --version       show the version and end"),
    };
    return lines.join(u'\n') + u'\n';
}

QString TCommandLine::VersionText() { return QStringLiteral("quilo ") + QString::fromLatin1(ProgramVersion) + u'\n'; }

QString TCommandLine::RefusalText(TRequest request, const QString& argument)
{
    const char* text
        = request == TRequest::UnknownOption ? N_("unknown option \"%s\"") : N_("unexpected argument \"%s\"");
    // The argument is put in after translation, so the lookup sees the fixed text and a
    // translation may place %s where its grammar needs it.
    return QStringLiteral("quilo: ") + TranslateText(QString::fromUtf8(text)).replace(QStringLiteral("%s"), argument)
        + u'\n';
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
    case TRequest::UnexpectedArgument:
        // The refusal ends its own line, so the extra line break leaves a blank line before the
        // usage.
        Write(stderr, RefusalText(m_request, m_refused) + u'\n' + UsageText());
        return UsageExitCode;
    case TRequest::Run:
        break;
    }
    // Distinct from the exit codes 0 and 2 given above.
    return -1;
}
