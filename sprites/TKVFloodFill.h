// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The flood fill on a sprite bitmap: the platform's walk, with colours turned
// into pixel words and whole words compared, so that the transparent pixel
// and opaque black stay apart.

#include "platform/TColor.h"
#include "platform/TFloodFill.h"

#include <cstdint>

class TKVSpriteBitmap;

class TKVFloodFill {
public:
    // Border fill: every pixel connected to (X, Y) whose word differs from
    // the border colour's pixel. Empty when the start is outside the bitmap
    // or on the border.
    static TFloodRegion FindBorder(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, TColor borderColor);
    // Surface fill: every pixel connected to (X, Y) with the start's word.
    static TFloodRegion FindSurface(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y);
    // Sets every pixel of the region to the colour's pixel.
    static void Paint(TKVSpriteBitmap& bitmap, const TFloodRegion& region, TColor color);
};
