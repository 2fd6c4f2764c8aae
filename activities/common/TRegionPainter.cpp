// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TRegionPainter.h"

#include "activities/common/TScenPicture.h"
#include "sprites/TKVSprite.h"

// Decides from the colour under a point what a stroke does to that region, and CountChange turns
// the outcome into a step for a running count of coloured regions. Paint reads the pixel before it
// fills, since the outcome depends on the colour that was there.
TRegionPainter::TResult TRegionPainter::Paint(
    TKVSprite& picture, int x, int y, TColor color, const TKVSpriteBitmap* pattern)
{
    const TColor under = TScenPicture::PixelAt(picture, x, y);
    if (under == clTransparentPixel || under == TScenPicture::BorderColor)
        return prNothing;
    if (under == color) {
        // White paint on a white region changes nothing and counts nothing.
        if (under == White)
            return prNothing;
        TScenPicture::FillAt(picture, x, y, White);
        return prUncoloured;
    }
    if (pattern)
        TScenPicture::FillRegion(picture, TScenPicture::RegionAt(picture, x, y), *pattern);
    else
        TScenPicture::FillAt(picture, x, y, color);
    return under == White ? prColoured : prRecoloured;
}

int TRegionPainter::CountChange(TResult result)
{
    switch (result) {
    case prColoured:
        return 1;
    case prUncoloured:
        return -1;
    // Recolouring adds nothing, as the region was counted when it left white.
    default:
        return 0;
    }
}
