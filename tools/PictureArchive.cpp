// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureArchive.h"

#include "data/TKVZipWriter.h"
#include "data/TQuiloFiles.h"
#include "platform/Exception.h"

// Writes two archive entries for each picture, its bitmap and its colour file, under the same
// password. Points are narrowed to 16 bits, so coordinates must stay within 32767, and a checksum
// of 0xFFFFFFFF is stored as -1.
QByteArray PictureColourFile(const BuiltPicture& picture)
{
    std::vector<TQuiloPoint> points;
    points.reserve(picture.Points.size());
    for (const PicturePoint& point : picture.Points)
        points.push_back({ int16_t(point.X), int16_t(point.Y), int16_t(point.Code) });
    // The colour file keeps the checksum as a signed 32-bit number.
    return TQuiloFile::ColourFileBytes(picture.Name, int32_t(picture.Crc32), points, picture.Kind);
}

void WritePictureArchive(const std::vector<BuiltPicture>& pictures, const QString& fileName, const QByteArray& password)
{
    TKVZipWriter writer(fileName);
    for (const BuiltPicture& picture : pictures) {
        writer.AddEntry(TQuiloFile::BitmapName(picture.Name), picture.Bitmap, password);
        writer.AddEntry(TQuiloFile::ColourFileName(picture.Name), PictureColourFile(picture), password);
    }
    // Reached only after every entry was added; an exception on the way skips it.
    writer.Commit();
}
