// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data tool's cipher commands, all with the entry cipher and the key made
// from PASSPHRASE:
//   encrypt --pass PASSPHRASE IN OUT and decrypt --pass PASSPHRASE IN OUT
//       encipher or decipher a whole file; OUT is written only when the whole
//       operation succeeds;
//   encstr --pass PASSPHRASE TEXT and decstr --pass PASSPHRASE BASE64
//       print TEXT enciphered, in Base64, or the deciphered text: the form in
//       which the program keeps its enciphered sound passphrase.

#include <QStringList>

int RunEncryptCommand(const QStringList& args);
int RunDecryptCommand(const QStringList& args);
int RunEncstrCommand(const QStringList& args);
int RunDecstrCommand(const QStringList& args);
