// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's twelve fixed paint colours. The teacher switches them on and
// off in the options; the activities fill pots and pictures with them.

#include "platform/TColor.h"

#include <array>

// The colours as 0x00BBGGRR, 1-based (index 0 is black and never used): blue,
// yellow, red, green, orange, brown, light blue, light green, pink, light
// grey, grey, white.
inline constexpr int ColorTableSize = 12;
inline constexpr std::array<TColor, ColorTableSize + 1> ColorTable { TColor(0x000000), TColor(0xFE3C00),
    TColor(0x00FEFE), TColor(0x0000FE), TColor(0x008E00), TColor(0x0096FE), TColor(0x005592), TColor(0xFEB238),
    TColor(0x00E700), TColor(0xC7C7FE), TColor(0xB6B6B6), TColor(0x808080), TColor(0xFFFFFF) };

// ColorTable[Number], or white for a number outside 1 to 12, so a damaged
// setting never reads past the table.
constexpr TColor TableColor(int number)
{
    if (number < 1 || number > ColorTableSize)
        return ColorTable[ColorTableSize];
    return ColorTable[size_t(number)];
}
