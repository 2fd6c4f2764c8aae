// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colour files for test archives, written as the data tool writes them: the
// bitmap's CRC-32 and the colour points in order, under the "QuiloPCI" root.

#include "data/PersistentClasses.h"
#include "data/TQuiloFiles.h"

#include <QByteArray>
#include <cstdint>
#include <vector>
#include <zlib.h>

inline uint32_t BitmapCrc32(const QByteArray& bytes)
{
    return uint32_t(crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

inline QByteArray ColourFileBytes(uint32_t crc, const std::vector<TQuiloPoint>& points)
{
    RegisterPersistentClasses();
    auto file = TKVPersistent::Create<TQuiloFile>(QString(), 1);
    // The colour file keeps the checksum as a signed 32-bit number.
    file->BmpCrc32 = int32_t(crc);
    for (const TQuiloPoint& p : points) {
        auto element = TKVPersistent::Create<TQuiloXmlElement>();
        element->X = p.X;
        element->Y = p.Y;
        element->Color = p.Color;
        file->AddItem(QString(), std::move(element));
    }
    return file->SaveToBytes(QString(), QStringLiteral("QuiloPCI"));
}
