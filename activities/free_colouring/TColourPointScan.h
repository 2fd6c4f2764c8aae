// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a coloured picture back into colour points: one point per region
// (an area bounded by black) that holds a paint colour, with the colour's
// code: 1 to 10 for the table's colours, 11 for the grey hatch. White and
// colours no pot paints are left out, so colouring the points again over the
// plain drawing gives the same picture.

#include "data/TQuiloFiles.h"
#include "platform/TColor.h"

#include <vector>

class TKVSpriteBitmap;

class TColourPointScan {
public:
    static constexpr int HatchCode = 11;

    // The points in reading order (top to bottom, left to right), at most
    // TQuiloFile::MaxPoints.
    static std::vector<TQuiloPoint> Collect(const TKVSpriteBitmap& picture);
    // The code of a region's colour, 0 when it is no paint colour.
    static int CodeOf(TColor color);
};
