// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/sliding_puzzle/TSlideShuffle.h"

#include "data/TKVRandom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

// Shuffles boards from fixed seeds and checks that at most MaxHome tiles are left home, that the
// returned slides rebuild the shuffled board on their own, and that they are spread evenly over a
// bounded number of frames. The slides hold only in their order, as each one fills the empty cell
// that the one before it left.
TEST(TSlideShuffleTest, AtMostTwoTilesHomeOnEverySizeAndSeed)
{
    struct TSize {
        int Cols;
        int Rows;
        int Corner;
    };
    const TSize sizes[] = { { 3, 4, 10 }, { 4, 4, 4 }, { 4, 5, 20 }, { 5, 5, 21 } };
    for (const TSize& size : sizes) {
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            TKVRandom random(seed);
            TSlideBoard board(size.Cols, size.Rows);
            board.TakeOut(size.Corner);
            const auto slides = TSlideShuffle::Shuffle(board, random);
            ASSERT_LE(board.HomeCount(), TSlideShuffle::MaxHome) << size.Cols << "x" << size.Rows << " " << seed;
            // Replaying the slides on a fresh board gives the same board:
            // the form shows exactly what the shuffle decided.
            TSlideBoard replay(size.Cols, size.Rows);
            replay.TakeOut(size.Corner);
            for (const auto& slide : slides) {
                ASSERT_EQ(replay.EmptyCell(), slide.To);
                // MoveToEmpty would take a tile from any cell, so the step of one cell is checked
                // first.
                ASSERT_NE(replay.DirectionFor(slide.From), TSlideBoard::sdNone);
                replay.MoveToEmpty(slide.From);
            }
            for (int cell = 1; cell <= board.Size(); ++cell)
                ASSERT_EQ(replay.TileAt(cell), board.TileAt(cell));
        }
    }
}

TEST(TSlideShuffleTest, ABoardWithoutEmptyCellIsLeftAlone)
{
    TKVRandom random(3);
    TSlideBoard board(3, 4);
    EXPECT_TRUE(TSlideShuffle::Shuffle(board, random).empty());
    EXPECT_EQ(board.HomeCount(), 12);
}

TEST(TSlideShuffleTest, FramesShowEverySlideInBoundedFrames)
{
    // Count 0 must give no frames at all, and MaxFrames + 1 is the first count where some frame
    // has to hold two slides.
    for (int count : { 0, 1, 5, TSlideShuffle::MaxFrames, TSlideShuffle::MaxFrames + 1, 997, 20000 }) {
        const auto frames = TSlideShuffle::Frames(count);
        EXPECT_LE(int(frames.size()), TSlideShuffle::MaxFrames);
        EXPECT_EQ(std::accumulate(frames.begin(), frames.end(), 0), count);
        for (int slides : frames)
            EXPECT_GE(slides, 1);
        // An empty list has no smallest or largest element to dereference.
        if (!frames.empty()) {
            const auto [low, high] = std::minmax_element(frames.begin(), frames.end());
            EXPECT_LE(*high - *low, 1);
        }
    }
}
