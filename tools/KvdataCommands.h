// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data tool's commands. Each command lives in its own small file and is
// listed once in the table in KvdataCommands.cpp; a command receives the
// arguments after its name and returns the process exit code.

#include <QString>
#include <QStringList>
#include <vector>

struct TKvdataCommand {
    const char* Name;
    int (*Run)(const QStringList& args);
    // The arguments after the name, as shown in the usage text.
    const char* Usage;
    const char* Summary;
};

const std::vector<TKvdataCommand>& KvdataCommands();
const TKvdataCommand* FindKvdataCommand(const QString& name);
// Runs the command named by Args' first element; without one, or for an unknown
// name, prints the usage and returns ExitUsage. "help" prints the usage to
// standard output.
int RunKvdata(const QStringList& args);
