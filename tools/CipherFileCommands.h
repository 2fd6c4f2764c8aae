#pragma once

// kvdata encrypt --pass PASSPHRASE IN OUT and kvdata decrypt --pass PASSPHRASE IN OUT:
// encipher or decipher a whole file with the entry cipher. OUT is written only
// when the whole operation succeeds.

#include <QStringList>

int RunEncryptCommand(const QStringList& args);
int RunDecryptCommand(const QStringList& args);
