// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Argument handling shared by the data tool's commands: "--name value" options
// among positional arguments, and the uniform usage and failure reports.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

// Exit codes of the data tool.
constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

struct ParsedArgs {
    std::map<QString, QString> Options;
    QStringList Positional;
};

// Splits Args into the options named in ValueOptions (each followed by its
// value) and positional arguments; "--" ends the options. Returns nothing and
// writes the reason to Error for an unknown option or a missing value.
std::optional<ParsedArgs> ParseArgs(const QStringList& args, const QStringList& valueOptions, QString& error);

// A command-line text as the bytes it was given as.
QByteArray ArgBytes(const QString& arg);

// Writes "kvdata COMMAND: MESSAGE" and the command's usage to standard error and
// returns ExitUsage.
int UsageError(const char* command, const QString& message);
// Writes "kvdata COMMAND: MESSAGE" to standard error and returns ExitFailure.
int Failure(const char* command, const QString& message);
// Writes Bytes and a line break to standard output.
void PrintLine(const QByteArray& bytes);
