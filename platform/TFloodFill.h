#pragma once

// Finds the region a flood fill would cover, apart from painting it, so that
// judging, blinking and un-colouring can reuse the same walk. The walk goes
// over horizontal spans with an explicit stack (no recursion), four-connected,
// and records the spans and their bounding rectangle.

#include <QImage>
#include <QRect>
#include <vector>

enum class TFillStyle { fsBorder, fsSurface };

struct TFloodSpan {
    int Y = 0;
    int Left = 0;
    int Right = 0; // inclusive
};

struct TFloodRegion {
    std::vector<TFloodSpan> Spans;
    QRect Bounds;
    bool Empty() const { return Spans.empty(); }
    int64_t PixelCount() const;
};

class TFloodFill {
public:
    // With fsBorder the region is every pixel connected to Start whose colour
    // differs from Colour; with fsSurface, every connected pixel equal to it.
    // Colours compare on red, green and blue for opaque images (Format_RGB32)
    // and on the whole pixel word otherwise. Pixels outside Clip (default: the
    // image) are never part of the region.
    static TFloodRegion Find(const QImage& image, QPoint start, QRgb colour, TFillStyle style, QRect clip = QRect());

    // Sets every pixel of the region to Pixel (a raw 32-bit pixel word).
    static void Paint(QImage& image, const TFloodRegion& region, QRgb pixel);
};
