// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "bitmaps" command of the data tool: builds every UI bitmap, jigsaw
// mould and cursor picture and writes them as loose files, one folder per
// archive, together with a contact sheet to judge the art by.

#include "tools/BuiltEntry.h"

#include <QString>
#include <QStringList>
#include <vector>

// The UI bitmaps, moulds and cursors with the archive each belongs in.
std::vector<BuiltEntry> BuildUiEntries(const QString& assetsDir);

// kvdata bitmaps OUTDIR [--assets DIR]; Args excludes the command name.
// Returns the process exit code and reports errors on standard error.
int RunBitmapsCommand(const QStringList& args);
