// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finds the region a flood fill would cover, apart from painting it, so that
// colouring, judging, blinking and un-colouring reuse one walk and only the
// touched rectangle is shown again. The walk goes over horizontal spans with
// an explicit stack (no recursion), four-connected, and records the spans
// and their bounding rectangle. It works on any rows of 32-bit pixel words:
// a canvas's image or a sprite bitmap.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

enum class TFillStyle { fsBorder, fsSurface };

struct TFloodSpan {
    int Y = 0;
    int Left = 0;
    int Right = 0; // exclusive
    bool operator==(const TFloodSpan&) const = default;
};

struct TFloodRegion {
    std::vector<TFloodSpan> Spans;
    // The rectangle the spans cover; null when there are none.
    QRect Bounds;
    bool Empty() const { return Spans.empty(); }
    int64_t PixelCount() const;
    bool Contains(int x, int y) const;
};

class TFloodFill {
public:
    // Which bits of a pixel word make its colour in a comparison.
    static constexpr uint32_t ColourBits = 0x00FFFFFFu;
    static constexpr uint32_t WholeWord = 0xFFFFFFFFu;

    // With fsBorder the region is every pixel connected to Start whose colour
    // differs from Colour; with fsSurface, every connected pixel equal to it.
    // Pixels compare on the bits of Mask. Row y of the pixels starts at
    // Bits + y * Stride, and the walk never leaves Area, which must lie
    // inside them. Empty when Start is outside Area or not part of a region.
    static TFloodRegion Find(const uint32_t* bits, qsizetype stride, const QRect& area, QPoint start, uint32_t colour,
        uint32_t mask, TFillStyle style);
    // The same on a 32-bit image, colours comparing on red, green and blue
    // for opaque images (Format_RGB32) and on the whole word otherwise; Clip
    // (default: the image) limits the region.
    static TFloodRegion Find(const QImage& image, QPoint start, QRgb colour, TFillStyle style, QRect clip = QRect());

    // Sets every pixel of the region that lies in Area to Pixel (a raw
    // 32-bit pixel word).
    static void Paint(uint32_t* bits, qsizetype stride, const QRect& area, const TFloodRegion& region, uint32_t pixel);
    static void Paint(QImage& image, const TFloodRegion& region, QRgb pixel);
};
