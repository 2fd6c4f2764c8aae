// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/CommandLine.h"

#include "tools/KvdataCommands.h"

#include <cstdio>

// Splits a command's arguments into options and positional texts, and gives the commands one way
// to report results. A command calls ParseArgs first, passes a refusal to UsageError or a later
// error to Failure, and returns the exit code these hand back.
std::optional<ParsedArgs> ParseArgs(const QStringList& args, const QStringList& valueOptions, QString& error)
{
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A single dash does not make an option, so "-x" is positional.
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            parsed.Positional << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!valueOptions.contains(arg)) {
            error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        } else if (i + 1 >= args.size()) {
            error = QStringLiteral("option %1 needs a value").arg(arg);
            return std::nullopt;
        } else {
            // The value is taken whatever it looks like, even if it begins with "--". A repeated
            // option keeps its last value.
            parsed.Options[arg] = args[++i];
        }
    }
    return parsed;
}

QByteArray ArgBytes(const QString& arg) { return arg.toLocal8Bit(); }

int UsageError(const char* command, const QString& message)
{
    std::fprintf(stderr, "kvdata %s: %s\n", command, qPrintable(message));
    // The usage line appears only for a command that is found in the table.
    if (const TKvdataCommand* found = FindKvdataCommand(QString::fromLatin1(command)))
        std::fprintf(stderr, "usage: kvdata %s%s%s\n", command, *found->Usage ? " " : "", found->Usage);
    return ExitUsage;
}

int Failure(const char* command, const QString& message)
{
    std::fprintf(stderr, "kvdata %s: %s\n", command, qPrintable(message));
    return ExitFailure;
}

void PrintLine(const QByteArray& bytes)
{
    // Writing by length also prints zero bytes, at which a C string would stop.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
