// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One click of the brush on a picture being coloured: the region under the
// point takes the paint colour, or turns white again when it already has it.
// Black lines and points outside the picture are left alone.

#include "platform/TColor.h"

class TKVSprite;
class TKVSpriteBitmap;

class TRegionPainter {
public:
    static constexpr TColor White = TColor(0xFFFFFF);

    enum TResult {
        prNothing,
        // A white region took the colour.
        prColoured,
        // A region of another colour took the colour.
        prRecoloured,
        // A region of the colour turned white.
        prUncoloured,
    };

    // Paints the region at (X, Y) of Picture's image with Color, or, when a
    // Pattern is given, with that pattern in Color's place (a patterned
    // region never has Color under the point, so it is patterned again rather
    // than made white). The caller brackets it in one update of the sprite's
    // surface.
    static TResult Paint(TKVSprite& picture, int x, int y, TColor color, const TKVSpriteBitmap* pattern = nullptr);
    // How a result changes the number of coloured regions: up one, down one
    // or unchanged.
    static int CountChange(TResult result);
};
