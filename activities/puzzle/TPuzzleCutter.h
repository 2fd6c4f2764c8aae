// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cutting a picture into rectangular pieces: each piece is its cell of the
// picture plus the shared border line on the right and below, framed by a
// one-pixel black line. A piece whose inside is one colour is uniform: such
// pieces look alike, so they may stand in for one another.

#include "platform/TColor.h"

#include <QRect>
#include <memory>
#include <optional>

class TKVSpriteBitmap;

class TPuzzleCutter {
public:
    static constexpr TColor LineColor = TColor(0x000000);

    // A copy of the part Rect of Picture (pixels outside the picture become
    // white) with a black line along its edge.
    static std::unique_ptr<TKVSpriteBitmap> CutRect(const TKVSpriteBitmap& picture, const QRect& rect);
    // The colour of a piece whose pixels inside its one-pixel edge all match
    // the colour at (1, 1); nothing for a mixed piece or one too small to
    // have an inside.
    static std::optional<TColor> UniformColor(const TKVSpriteBitmap& piece);
    // Draws a one-pixel rectangle along the bitmap's edge.
    static void Outline(TKVSpriteBitmap& bitmap, TColor color);
    // A copy of Picture cut or extended (with white) to Width x Height.
    static std::unique_ptr<TKVSpriteBitmap> Resized(const TKVSpriteBitmap& picture, int width, int height);
};
