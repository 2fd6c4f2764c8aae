// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixed colours a picture's regions may carry, numbered as the colour
// points number them: 1 to 10 the paint colours, 11 "any colour", 12 white.
// Drawings are authored with exactly these colours, so a rendered fill maps
// back to its code by taking the nearest entry.

#include <QColor>

class PicturePalette {
public:
    static constexpr int FirstCode = 1;
    static constexpr int AnyColourCode = 11;
    static constexpr int WhiteCode = 12;
    static constexpr int LastCode = 12;

    // The RGB colour (0xRRGGBB) of a code from 1 to 12; white for any other.
    static QRgb CodeColor(int code);
    // The code whose colour is nearest to Rgb (squared RGB distance).
    static int NearestCode(QRgb rgb);
    // A readable English name for messages ("red", "light blue").
    static const char* CodeName(int code);
};
