// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVFloodFill.h"

#include "sprites/TKVSpriteBitmap.h"

namespace {

// Hands a sprite bitmap to the platform's flood fill, with the bitmap's width as the row stride.
// The border and surface searches differ only in the pixel word and style they pass, and the
// region either returns can be given to Paint.
TFloodRegion Find(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, uint32_t pixel, TFillStyle style)
{
    return TFloodFill::Find(bitmap.Pixels(), bitmap.Width(), bitmap.BoundsRect().ToQRect(), QPoint(x, y), pixel,
        TFloodFill::WholeWord, style);
}

}

TFloodRegion TKVFloodFill::FindBorder(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, TColor borderColor)
{
    return Find(bitmap, x, y, TKVSpriteBitmap::ColorToPixel(borderColor), TFillStyle::fsBorder);
}

TFloodRegion TKVFloodFill::FindSurface(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y)
{
    // The start's own word is read below, so a start outside the bitmap has to be turned away
    // first.
    if (!bitmap.BoundsRect().Contains(x, y))
        return {};
    return Find(bitmap, x, y, bitmap.ScanLine(y)[x], TFillStyle::fsSurface);
}

void TKVFloodFill::Paint(TKVSpriteBitmap& bitmap, const TFloodRegion& region, TColor color)
{
    TFloodFill::Paint(
        bitmap.Pixels(), bitmap.Width(), bitmap.BoundsRect().ToQRect(), region, TKVSpriteBitmap::ColorToPixel(color));
}
