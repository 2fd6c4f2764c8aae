// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rectangle of 32-bit pixels that the compositor builds one dirty area
// in: a view on the form's surface or on a work bitmap, addressed in its own
// coordinates (its top-left is 0, 0). A view that starts unpainted takes the
// control's colour lazily: the first opaque picture drawn writes that colour
// around and beneath itself in the same pass, so a full-size background
// picture costs one pass instead of a fill and a copy.

#include "sprites/TKVRect.h"

#include <cstddef>
#include <cstdint>

class TBitmap;
class TKVPaintedRows;
class TKVSpriteBitmap;

class TKVComposeTarget {
public:
    // Bits is the top-left pixel and Stride the distance between rows, in
    // pixels; Alpha is OR-ed into every pixel written.
    TKVComposeTarget(uint32_t* bits, ptrdiff_t stride, int32_t width, int32_t height, uint32_t alpha);
    // A view on a whole sprite bitmap whose pixels are already painted.
    explicit TKVComposeTarget(TKVSpriteBitmap& bitmap);

    int32_t Width() const { return m_bounds.Right; }
    int32_t Height() const { return m_bounds.Bottom; }

    // Every pixel nothing opaque is drawn over shows Pixel (a sprite pixel
    // word); it is written at the first drawing or by Finish.
    void SetBackground(uint32_t pixel);
    // Draws the bitmap's non-transparent pixels with its top-left at (X, Y),
    // blended by Opacity as TKVSpriteBitmap::DrawTo does.
    void DrawBitmap(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, uint8_t opacity);
    // Draws the non-transparent pixels of a platform bitmap from its pixel
    // (X, Y) on, that pixel landing on the top-left, as
    // TKVSpriteBitmap::CopyFromBitmap with skipping does. Rows, when given,
    // holds the bitmap's painted spans, and nothing outside them is read.
    void DrawFromBitmap(const TBitmap& bitmap, int32_t x, int32_t y, TKVPaintedRows* rows = nullptr);
    // Writes the background wherever nothing has been drawn.
    void Finish();

private:
    uint32_t* Pixel(int32_t x, int32_t y) const { return m_bits + y * m_stride + x; }
    void FillRect(const TKVRect& rect);
    // Fills everything outside Rect, which is about to be drawn over.
    void FillAround(const TKVRect& rect);

    uint32_t* m_bits;
    ptrdiff_t m_stride;
    TKVRect m_bounds;
    uint32_t m_alpha;
    uint32_t m_background = 0;
    bool m_backgroundPending = false;
};
