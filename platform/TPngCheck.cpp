// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TPngCheck.h"

#include <QtEndian>

namespace {

const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);
// Each chunk: length (4 bytes), type (4), its data, CRC (4).
constexpr qsizetype LengthAndType = 8;
constexpr qsizetype Crc = 4;

}

bool TPngCheck::ChunkRunsPastTheEnd(const QByteArray& bytes)
{
    if (!bytes.startsWith(Signature))
        return false;
    qsizetype at = Signature.size();
    while (bytes.size() - at >= LengthAndType) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        // Room for the chunk's data once length, type and CRC are taken off. With 10 bytes left it
        // is 10 - 8 - 4 = -2, which counts as running past the end.
        const qsizetype left = bytes.size() - at - LengthAndType - Crc;
        if (left < 0 || qint64(length) > qint64(left))
            return true;
        // IEND closes the chunk list, so bytes after it are not looked at.
        if (bytes.mid(at + 4, 4) == "IEND")
            return false;
        at += LengthAndType + qsizetype(length) + Crc;
    }
    return false;
}
