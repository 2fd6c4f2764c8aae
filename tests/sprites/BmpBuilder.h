// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds Windows bitmap files in memory for the loader tests: any bit depth
// with a colour table, bottom-up or top-down rows, and room to damage the
// header afterwards.

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <vector>

namespace BmpBuilder {

inline void Put16(QByteArray& bytes, int offset, uint16_t value) { qToLittleEndian(value, bytes.data() + offset); }

inline void Put32(QByteArray& bytes, int offset, uint32_t value) { qToLittleEndian(value, bytes.data() + offset); }

// Index(x, y) gives the colour-table index (bit depths up to 8) or the
// 0x00RRGGBB colour (24 and 32 bits) of the pixel at image row y.
template <typename Index>
QByteArray Make(int width, int height, int bitCount, bool topDown, const std::vector<uint32_t>& table, Index index)
{
    const int stride = ((width * bitCount + 31) / 32) * 4;
    const int tableBytes = int(table.size()) * 4;
    const int offset = 14 + 40 + tableBytes;
    QByteArray bytes(offset + stride * height, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, uint32_t(bytes.size()));
    Put32(bytes, 10, uint32_t(offset));
    Put32(bytes, 14, 40);
    Put32(bytes, 18, uint32_t(width));
    Put32(bytes, 22, uint32_t(topDown ? -height : height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, uint16_t(bitCount));
    Put32(bytes, 34, uint32_t(stride * height));
    Put32(bytes, 46, uint32_t(table.size()));
    for (size_t i = 0; i < table.size(); ++i)
        Put32(bytes, 54 + int(i) * 4, table[i]);
    for (int y = 0; y < height; ++y) {
        const int fileRow = topDown ? y : height - 1 - y;
        char* row = bytes.data() + offset + fileRow * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t value = index(x, y);
            switch (bitCount) {
            case 1:
                row[x / 8] = char(uint8_t(row[x / 8]) | uint8_t((value & 1) << (7 - x % 8)));
                break;
            case 4:
                row[x / 2] = char(uint8_t(row[x / 2]) | uint8_t((value & 0xF) << (x % 2 ? 0 : 4)));
                break;
            case 8:
                row[x] = char(value);
                break;
            case 24:
                row[x * 3] = char(value & 0xFF);
                row[x * 3 + 1] = char((value >> 8) & 0xFF);
                row[x * 3 + 2] = char((value >> 16) & 0xFF);
                break;
            case 32:
                Put32(bytes, int(row - bytes.data()) + x * 4, value & 0x00FFFFFF);
                break;
            }
        }
    }
    return bytes;
}

}
