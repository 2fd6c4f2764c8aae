#pragma once

// Turns a picture's SVG into the images the program and the checks use: a
// pure black-and-white 300 x 280 line bitmap, a rendering of the fills alone,
// and the Windows bitmap bytes that are shipped, with their CRC-32.

#include <QByteArray>
#include <QImage>
#include <cstdint>

class PictureSource;

class PictureRenderer {
public:
    static constexpr int Width = 300;
    static constexpr int Height = 280;
    // Grey level below which an anti-aliased outline pixel counts as line: a
    // pixel at least half covered. A stroke of 2.5 to 3 units then gives lines
    // 2 to 3 pixels wide that stay unbroken on diagonals.
    static constexpr int LineThreshold = 128;

    // Pixels are exactly 0xFF000000 (line) or 0xFFFFFFFF (paper).
    static QImage RenderOutline(const PictureSource& source);
    // Every pixel shows the fill of the shape on top at that place.
    static QImage RenderFills(const PictureSource& source);

    // The line bitmap as an 8-bit Windows bitmap with a two-colour palette.
    // The bytes depend only on the pixels, so a rebuild gives the same CRC.
    static QByteArray EncodeBitmap(const QImage& outline);
    // The standard ZIP CRC-32 of Bytes.
    static uint32_t Crc32(const QByteArray& bytes);

private:
    static QImage Render(const PictureSource& source, const QByteArray& svg);
};
