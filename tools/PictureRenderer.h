// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turns a picture's SVG into the images the program and the checks use: a
// pure black-and-white 300 x 280 line bitmap and a rendering of the fills
// alone, and gives the CRC-32 of the shipped bitmap bytes (TPictureBitmap).

#include "data/TPictureBitmap.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>

class PictureSource;

class PictureRenderer {
public:
    static constexpr int Width = TPictureBitmap::Width;
    static constexpr int Height = TPictureBitmap::Height;
    // Grey level below which an anti-aliased outline pixel counts as line: a
    // pixel at least half covered. A stroke of 2.5 to 3 units then gives lines
    // 2 to 3 pixels wide that stay unbroken on diagonals.
    static constexpr int LineThreshold = 128;

    // Pixels are exactly 0xFF000000 (line) or 0xFFFFFFFF (paper).
    static QImage RenderOutline(const PictureSource& source);
    // Every pixel shows the fill of the shape on top at that place.
    static QImage RenderFills(const PictureSource& source);

    // The standard ZIP CRC-32 of Bytes.
    static uint32_t Crc32(const QByteArray& bytes);

private:
    static QImage Render(const PictureSource& source, const QByteArray& svg);
};
