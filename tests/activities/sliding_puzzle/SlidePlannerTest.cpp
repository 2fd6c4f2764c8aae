// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlidePlanner.h"

#include "activities/sliding_puzzle/TSlideBoard.h"
#include "activities/sliding_puzzle/TSlideShuffle.h"
#include "data/TKVRandom.h"

#include <gtest/gtest.h>

// The test's own planner must solve every shuffle the form can make, or the
// form tests that play through it would prove nothing.
TEST(SlidePlannerTest, SolvesShufflesOfEverySizeAndCorner)
{
    for (const auto& [cols, rows] : { std::pair { 3, 4 }, { 4, 4 }, { 4, 5 }, { 5, 5 } }) {
        for (int corner : { 2, 3, 4 }) {
            // Corner 2 is the bottom left, 3 the top right and 4 the bottom right; on 3x4 they
            // give cells 10, 3 and 12.
            const int empty = corner == 2 ? cols * rows - cols + 1 : corner == 3 ? cols : cols * rows;
            TKVRandom random(uint32_t(cols * 100 + rows * 10 + corner));
            TSlideBoard board(cols, rows);
            board.TakeOut(empty);
            TSlideShuffle::Shuffle(board, random);
            // One entry more than there are cells, so that cell numbers index it directly. Entry 0
            // stays 0, and the planner starts its search for the empty cell at entry 1 so as not
            // to find it.
            std::vector<int> tiles(size_t(board.Size() + 1));
            for (int cell = 1; cell <= board.Size(); ++cell)
                tiles[size_t(cell)] = board.TileAt(cell);
            const std::vector<int> clicks = SlidePlanner::Plan(cols, rows, tiles, empty);
            ASSERT_FALSE(clicks.empty()) << cols << "x" << rows << " corner " << corner;
            for (int cell : clicks) {
                // MoveToEmpty lets a tile jump from any cell, so a click from afar would pass
                // unseen without this check before it.
                ASSERT_NE(board.DirectionFor(cell), TSlideBoard::sdNone) << "only neighbours are clicked";
                board.MoveToEmpty(cell);
            }
            EXPECT_EQ(board.EmptyCell(), empty);
            EXPECT_EQ(board.HomeCount(), board.Size() - 1);
        }
    }
}
