// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds small animation archives for the tests: a sequence document listing
// frames with their times, single-colour frame bitmaps, and the archive that
// holds them, with any entry enciphered as the program's data files are.

#include "BmpBuilder.h"
#include "data/TKVCipher.h"
#include "data/TKVZipWriter.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace AnimationArchive {

struct TFrame {
    int Number;
    QString Filename;
    int Time;
};

inline QByteArray SequenceXml(const std::vector<TFrame>& frames, int speedFactor = 100)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    xml += QStringLiteral("<Data NumberOffFrames=\"%1\" AnimationSpeedFactor=\"%2\">\n<AnimationData>\n")
               .arg(frames.size())
               .arg(speedFactor)
               .toLatin1();
    for (const TFrame& frame : frames)
        xml += QStringLiteral("<TKVFrameBitmap Number=\"%1\" Filename=\"%2\" AnimationTime=\"%3\"/>\n")
                   .arg(frame.Number)
                   .arg(frame.Filename)
                   .arg(frame.Time)
                   .toLatin1();
    xml += "</AnimationData>\n</Data>\n";
    return xml;
}

// A 24-bit bitmap of one colour (0x00RRGGBB).
inline QByteArray FrameBmp(uint32_t colour, int width = 4, int height = 3)
{
    return BmpBuilder::Make(width, height, 24, false, {}, [colour](int, int) { return colour; });
}

inline QByteArray Encipher(const QByteArray& plain, const QString& password)
{
    TKVCipher cipher;
    cipher.DeriveKey(password.toLatin1());
    return cipher.EncryptBytes(plain);
}

using TEntries = std::vector<std::pair<QString, QByteArray>>;

inline void Write(const QString& fileName, const TEntries& entries)
{
    TKVZipWriter writer(fileName);
    for (const auto& [name, bytes] : entries)
        writer.AddEntry(name, bytes);
    writer.Commit();
}

}
