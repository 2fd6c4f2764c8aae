// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data tool's sound command:
//   sounds RECIPE_DIR OUT_ARCHIVE [--pass PASSPHRASE] [--export DIR]
// builds the sound archive from the recipes, enciphering the ".kof" entries
// with the given passphrase (by default the program's sound passphrase), and
// with --export also writes every sound as a plain file to DIR for listening.
// Returns the process exit code and reports failures on standard error.

#include <QStringList>

int RunSoundsCommand(const QStringList& args);
