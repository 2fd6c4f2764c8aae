// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data tool's picture commands:
//   pictures SOURCE_DIR OUT_ARCHIVE [--pass PASSWORD] [--export DIR]
//       builds and checks every picture and writes the picture archive, its
//       entries protected with the given password (by default the program's
//       picture password); with --export also each bitmap and a plain list of
//       its colour points into DIR;
//   sheet SOURCE_DIR OUT_DIR
//       writes contact sheets to look the pictures over.
// Each receives the arguments after its name, returns the process exit code
// and reports failures on standard error.

#include <QStringList>

int RunPicturesCommand(const QStringList& args);
int RunSheetCommand(const QStringList& args);
