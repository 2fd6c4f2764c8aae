// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Packs built pictures into the program's picture archive: for each picture
// "<name>.bmp" and its colour file "<name>.pci.xml" at the archive's root,
// every entry protected with the archive password.

#include "tools/PictureBuilder.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The "QuiloPCI" colour file of one picture: its bitmap's CRC-32 and its
// points in order. Raises EInvalidFormat when it would exceed what the
// program accepts (too many points, too long a file).
QByteArray PictureColourFile(const BuiltPicture& picture);

// Writes the archive to FileName (replacing it only once complete). Raises
// EZipError or EInvalidFormat.
void WritePictureArchive(
    const std::vector<BuiltPicture>& pictures, const QString& fileName, const QByteArray& password);
