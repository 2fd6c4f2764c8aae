/*
 * Checks how command-line arguments become one request, and what the usage text contains. The
 * first test walks a table, parses each row's arguments and compares the request and the unknown
 * option with the expected pair. The second looks for the switch and option names in the usage
 * text.
 */
#include "app/TCommandLine.h"

#include <gtest/gtest.h>

namespace {

using TRequest = TCommandLine::TRequest;

struct TParseCase {
    QStringList Arguments;
    TRequest Request;
    QString UnknownOption;
};

}

TEST(TCommandLineTest, ParseTellsWhatTheCommandLineAsks)
{
    // The rows also settle what wins: --version followed by --help asks for help, --bogus followed
    // by --version asks for the version, and the first of several unknown options is the one
    // reported.
    const TParseCase cases[] = {
        { {}, TRequest::Run, {} },
        // The program's own switches and plain words run the program.
        { { "/LN" }, TRequest::Run, {} },
        { { "/lf", "/LE" }, TRequest::Run, {} },
        { { "two words", "/tmp/file.ksf" }, TRequest::Run, {} },
        { { "--help" }, TRequest::Help, {} },
        { { "-h" }, TRequest::Help, {} },
        { { "/LF", "--help" }, TRequest::Help, {} },
        { { "--version" }, TRequest::Version, {} },
        { { "--version", "--help" }, TRequest::Help, {} },
        { { "--bogus", "--version" }, TRequest::Version, {} },
        { { "--bogus" }, TRequest::UnknownOption, "--bogus" },
        { { "/LN", "-x", "--other" }, TRequest::UnknownOption, "-x" },
        { { "--HELP" }, TRequest::UnknownOption, "--HELP" },
        { { "-" }, TRequest::UnknownOption, "-" },
    };
    for (const TParseCase& row : cases) {
        SCOPED_TRACE(row.Arguments.join(u' ').toStdString());
        const TCommandLine parsed = TCommandLine::Parse(row.Arguments);
        EXPECT_EQ(parsed.Request(), row.Request);
        EXPECT_EQ(parsed.UnknownOption(), row.UnknownOption);
    }
}

TEST(TCommandLineTest, TheUsageNamesEverySwitchAndOption)
{
    const QString usage = TCommandLine::UsageText();
    for (const char* name : { "/LN", "/LF", "/LE", "--help", "--version" })
        EXPECT_TRUE(usage.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(usage.endsWith(u'\n'));
}
