// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/free_colouring/TColourPointScan.h"

#include "activities/common/TScenPicture.h"
#include "activities/free_colouring/Tscen2.h"
#include "data/TColorTable.h"
#include "sprites/TKVFloodFill.h"
#include "sprites/TKVSpriteBitmap.h"

// Turns a coloured picture into points by scanning its pixels and flood filling from the first
// unvisited pixel of a region. That pixel gives the point its position, and its colour, put
// through CodeOf, decides whether the region yields a point at all.
int TColourPointScan::CodeOf(TColor color)
{
    if (color == Tscen2::HatchDark || color == Tscen2::HatchLight)
        return HatchCode;
    for (int code = 1; code <= 10; ++code)
        if (ColorTable[size_t(code)] == color)
            return code;
    return 0;
}

std::vector<TQuiloPoint> TColourPointScan::Collect(const TKVSpriteBitmap& picture)
{
    std::vector<TQuiloPoint> points;
    const int width = picture.Width();
    const int height = picture.Height();
    // Every pixel belongs to at most one region; each region is walked once.
    std::vector<bool> seen(size_t(width) * size_t(height), false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[size_t(y) * size_t(width) + size_t(x)])
                continue;
            const TColor color = picture.GetPixel(x, y);
            if (color == TScenPicture::BorderColor || color == clTransparentPixel)
                continue;
            const TFloodRegion region = TKVFloodFill::FindBorder(picture, x, y, TScenPicture::BorderColor);
            // Marked before the colour is judged, so that a white region is not filled anew from
            // each of its pixels. Right is exclusive.
            for (const TFloodSpan& span : region.Spans)
                for (int i = span.Left; i < span.Right; ++i)
                    seen[size_t(span.Y) * size_t(width) + size_t(i)] = true;
            const int code = CodeOf(color);
            if (code == 0)
                continue;
            // Tested only when another point is due: exactly MaxPoints coloured regions all fit,
            // and any further ones are dropped.
            if (int(points.size()) == TQuiloFile::MaxPoints)
                return points;
            points.push_back({ int16_t(x), int16_t(y), int16_t(code) });
        }
    }
    return points;
}
