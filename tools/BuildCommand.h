// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// kvdata build --assets DIR --out DIR: makes every data file of the program.
int RunBuildCommand(const QStringList& args);
