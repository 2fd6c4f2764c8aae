// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleIndicator.h"

#include "activities/puzzle/TPuzzleGeometry.h"
#include "sprites/TKVSpriteBitmap.h"

#include <algorithm>

// Paints a grid's map on a bitmap filled with the line colour: the caller's function gives each
// cell's state, and only the squares are filled, so what stays between them forms the lines.
std::unique_ptr<TKVSpriteBitmap> TPuzzleIndicator::Draw(
    const TPuzzleGeometry& geometry, const std::function<TCellState(int cell)>& state)
{
    auto map = std::make_unique<TKVSpriteBitmap>(
        TKVRect(0, 0, geometry.Cols * Pitch + 1, geometry.Rows * Pitch + 1), LineColor);
    for (int cell = 1; cell <= geometry.Size(); ++cell) {
        const TCellState shown = state(cell);
        const TColor colour = shown == csRight ? RightColor : shown == csWrong ? WrongColor : EmptyColor;
        const uint32_t pixel = TKVSpriteBitmap::ColorToPixel(colour);
        // Column 1 fills x = 1..15 and column 2 x = 17..31, leaving 0, 16 and 32 as lines.
        const int left = Pitch * geometry.Column(cell) - (Pitch - 1);
        const int top = Pitch * (geometry.Row(cell) + 1) - (Pitch - 1);
        for (int y = top; y < top + Pitch - 1; ++y)
            std::fill_n(map->ScanLine(y) + left, Pitch - 1, pixel);
    }
    return map;
}
