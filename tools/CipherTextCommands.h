#pragma once

// kvdata encstr --pass PASSPHRASE TEXT prints TEXT enciphered, in Base64, and
// kvdata decstr --pass PASSPHRASE BASE64 prints the deciphered text: the form in
// which the program keeps its enciphered sound passphrase.

#include <QStringList>

int RunEncstrCommand(const QStringList& args);
int RunDecstrCommand(const QStringList& args);
