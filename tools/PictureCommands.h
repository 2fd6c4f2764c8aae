#pragma once

// The data tool's picture commands:
//   pictures SOURCE_DIR OUT_DIR  builds and checks every picture and writes
//                                its bitmap and colour points;
//   sheet SOURCE_DIR OUT_DIR     writes contact sheets to look the pictures over.
// Each returns the process exit code and reports failures on standard error.

#include <QStringList>

int RunPicturesCommand(const QStringList& args);
int RunSheetCommand(const QStringList& args);
