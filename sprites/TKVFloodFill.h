#pragma once

// Finds the region a flood fill covers on a sprite bitmap, apart from painting
// it, so that colouring, judging, blinking and un-colouring reuse one walk and
// only the touched rectangle is composed again. The walk is four-connected,
// goes over horizontal spans and keeps its work on an explicit stack.

#include "sprites/TKVRect.h"
#include "sprites/TKVSpriteBitmap.h"

#include <cstdint>
#include <vector>

struct TKVFloodSpan {
    int32_t Y = 0;
    int32_t Left = 0;
    int32_t Right = 0; // exclusive
    bool operator==(const TKVFloodSpan&) const = default;
};

struct TKVFloodRegion {
    std::vector<TKVFloodSpan> Spans;
    TKVRect Bounds;
    bool Empty() const { return Spans.empty(); }
    int64_t PixelCount() const;
    bool Contains(int32_t x, int32_t y) const;
};

class TKVFloodFill {
public:
    // Border fill: every pixel connected to (X, Y) whose word differs from
    // the border colour's pixel. Empty when the start is outside the bitmap
    // or on the border.
    static TKVFloodRegion FindBorder(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, TColor borderColor);
    // Surface fill: every pixel connected to (X, Y) with the start's word.
    static TKVFloodRegion FindSurface(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y);
    // Sets every pixel of the region to the colour's pixel.
    static void Paint(TKVSpriteBitmap& bitmap, const TKVFloodRegion& region, TColor color);

private:
    template <typename Inside>
    static TKVFloodRegion Find(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, Inside inside);
};
