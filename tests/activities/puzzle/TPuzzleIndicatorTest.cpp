// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleIndicator.h"

#include "activities/puzzle/TPuzzleGeometry.h"
#include "sprites/TKVSpriteBitmap.h"

#include <gtest/gtest.h>

namespace {

// Checks the small map that shows the state of each cell, by drawing a 3 x 4 grid with one right,
// one wrong and ten empty cells and reading single pixels. The callback gives the state per cell
// number, and the pixels are picked at the corners of squares and on the lines beside them, where
// a shift of one pixel would show.
TEST(TPuzzleIndicatorTest, OneSquarePerCellGreenRedOrGreyBetweenBlackLines)
{
    const TPuzzleGeometry g = TPuzzleGeometry::ForOption(1);
    const auto map = TPuzzleIndicator::Draw(g, [](int cell) {
        return cell == 1 ? TPuzzleIndicator::csRight
            : cell == 5  ? TPuzzleIndicator::csWrong
                         : TPuzzleIndicator::csEmpty;
    });
    // Each cell takes 16 pixels, a line and a 15-pixel square, and one more line closes the grid:
    // 49 x 65, so (48, 64) is the last pixel.
    ASSERT_EQ(map->Width(), 3 * 16 + 1);
    ASSERT_EQ(map->Height(), 4 * 16 + 1);
    // Cell 1 covers (1,1)..(15,15); cell 5 (column 2, row 1) covers (17,17)..(31,31).
    const struct {
        int x, y;
        TColor expected;
    } pixels[] = {
        { 1, 1, TPuzzleIndicator::RightColor },
        { 15, 15, TPuzzleIndicator::RightColor },
        { 16, 8, TPuzzleIndicator::LineColor },
        { 0, 0, TPuzzleIndicator::LineColor },
        { 17, 17, TPuzzleIndicator::WrongColor },
        { 31, 31, TPuzzleIndicator::WrongColor },
        { 32, 31, TPuzzleIndicator::LineColor },
        { 48, 64, TPuzzleIndicator::LineColor },
        // An empty cell is grey: a map of empty cells is an empty grid, not a dark box.
        { 40, 40, TPuzzleIndicator::EmptyColor },
        { 33, 63, TPuzzleIndicator::EmptyColor },
    };
    for (const auto& p : pixels)
        EXPECT_EQ(map->GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

}
