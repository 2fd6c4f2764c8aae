// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// kvdata secrets prints the secrets that the data files are made with (the
// sound passphrase, the picture archive's password and the splash animation's
// password) as name=value lines, from the same settings the program reads.

#include <QStringList>

int RunSecretsCommand(const QStringList& args);
