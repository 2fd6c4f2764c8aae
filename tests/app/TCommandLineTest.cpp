// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TCommandLine.h"

#include <gtest/gtest.h>

namespace {

using TRequest = TCommandLine::TRequest;

// One command line with the answer expected from it. Refused stays empty when nothing is refused,
// but the row with an empty argument also refuses an empty word, so Request has to be checked too.
struct TParseCase {
    QStringList Arguments;
    TRequest Request;
    QString Refused;
};

}

// The rows also fix which answer wins: help beats version, and both beat a refusal, wherever they
// stand, so "--bogus --version" gives Version. Among refused words the first decides the kind:
// "/LN foo.png --bogus" is an unexpected argument, not an unknown option. A slash followed by
// letters alone counts as an option, while "/L1" and "/tmp/file.ksf" count as plain words.
TEST(TCommandLineTest, ParseTellsWhatTheCommandLineAsks)
{
    const TParseCase cases[] = {
        { {}, TRequest::Run, {} },
        // The program's own switches, in any case, run the program.
        { { "/LN" }, TRequest::Run, {} },
        { { "/lf", "/LE" }, TRequest::Run, {} },
        { { "/Ln", "/lN", "/le" }, TRequest::Run, {} },
        { { "--help" }, TRequest::Help, {} },
        { { "-h" }, TRequest::Help, {} },
        { { "/LF", "--help" }, TRequest::Help, {} },
        { { "foo.png", "--help" }, TRequest::Help, {} },
        { { "--version" }, TRequest::Version, {} },
        { { "--version", "--help" }, TRequest::Help, {} },
        { { "--bogus", "--version" }, TRequest::Version, {} },
        { { "--bogus" }, TRequest::UnknownOption, "--bogus" },
        { { "/LN", "-x", "--other" }, TRequest::UnknownOption, "-x" },
        { { "--HELP" }, TRequest::UnknownOption, "--HELP" },
        { { "-" }, TRequest::UnknownOption, "-" },
        // A switch-like word that names no language we ship.
        { { "/LX" }, TRequest::UnknownOption, "/LX" },
        { { "/LE", "/lx" }, TRequest::UnknownOption, "/lx" },
        { { "/L" }, TRequest::UnknownOption, "/L" },
        { { "/LNX" }, TRequest::UnknownOption, "/LNX" },
        { { "/H" }, TRequest::UnknownOption, "/H" },
        // The program opens no files: any other word is refused, the first one named.
        { { "foo.png" }, TRequest::UnexpectedArgument, "foo.png" },
        { { "/LN", "foo.png", "--bogus" }, TRequest::UnexpectedArgument, "foo.png" },
        { { "/tmp/file.ksf" }, TRequest::UnexpectedArgument, "/tmp/file.ksf" },
        { { "LN" }, TRequest::UnexpectedArgument, "LN" },
        { { "/" }, TRequest::UnexpectedArgument, "/" },
        { { "/L1" }, TRequest::UnexpectedArgument, "/L1" },
        { { "" }, TRequest::UnexpectedArgument, "" },
        { { "two words" }, TRequest::UnexpectedArgument, "two words" },
    };
    for (const TParseCase& row : cases) {
        // The row without arguments and the row with one empty argument both give an empty trace
        // here.
        SCOPED_TRACE(row.Arguments.join(u' ').toStdString());
        const TCommandLine parsed = TCommandLine::Parse(row.Arguments);
        EXPECT_EQ(parsed.Request(), row.Request);
        // Qt compares a null and an empty QString as equal, so the rows with {} match either.
        EXPECT_EQ(parsed.Refused(), row.Refused);
    }
}

TEST(TCommandLineTest, EachRefusalNamesTheArgument)
{
    // The refusal is one line ending in a newline and does not include the usage; the program's
    // own error output has a blank line and the usage after it.
    EXPECT_EQ(TCommandLine::RefusalText(TRequest::UnknownOption, "/LX"), "quilo: unknown option \"/LX\"\n");
    EXPECT_EQ(
        TCommandLine::RefusalText(TRequest::UnexpectedArgument, "foo.png"), "quilo: unexpected argument \"foo.png\"\n");
}

TEST(TCommandLineTest, TheUsageNamesEverySwitchAndOption)
{
    const QString usage = TCommandLine::UsageText();
    for (const char* name : { "/LN", "/LF", "/LE", "/LD", "/LS", "/LI", "/LP", "--help", "--version" })
        EXPECT_TRUE(usage.contains(QLatin1String(name))) << name;
    // The closing newline keeps a shell's next prompt off the last line of the usage.
    EXPECT_TRUE(usage.endsWith(u'\n'));
}
