// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/sliding_puzzle/TSlideBoard.h"

#include <gtest/gtest.h>

namespace {

// A 3x4 board whose empty cell is Empty: the tile of Empty is taken out.
TSlideBoard BoardWithEmpty(int cols, int rows, int empty)
{
    TSlideBoard board(cols, rows);
    board.TakeOut(empty);
    return board;
}

}

TEST(TSlideBoardTest, DirectionsTowardsTheEmptyCell)
{
    struct TCase {
        int Cols;
        int Empty;
        int Cell;
        TSlideBoard::TDirection Expected;
    };
    const TCase cases[] = {
        // 3 columns, empty cell 5 (middle of row 1): its four neighbours.
        { 3, 5, 4, TSlideBoard::sdRight },
        { 3, 5, 6, TSlideBoard::sdLeft },
        { 3, 5, 2, TSlideBoard::sdDown },
        { 3, 5, 8, TSlideBoard::sdUp },
        // The row ends: cell 3 ends row 0 and cell 4 starts row 1. They follow
        // each other in numbering but are not neighbours.
        { 3, 4, 3, TSlideBoard::sdNone },
        { 3, 3, 4, TSlideBoard::sdNone },
        { 4, 9, 8, TSlideBoard::sdNone },
        { 4, 8, 9, TSlideBoard::sdNone },
        { 5, 11, 10, TSlideBoard::sdNone },
        { 5, 10, 11, TSlideBoard::sdNone },
        // Not next to the empty cell at all.
        { 3, 1, 9, TSlideBoard::sdNone },
        { 4, 16, 1, TSlideBoard::sdNone },
        { 3, 5, 1, TSlideBoard::sdNone },
        { 3, 5, 5, TSlideBoard::sdNone },
    };
    for (const TCase& c : cases) {
        const TSlideBoard board = BoardWithEmpty(c.Cols, 4, c.Empty);
        EXPECT_EQ(board.DirectionFor(c.Cell), c.Expected)
            << c.Cols << " columns, empty " << c.Empty << ", cell " << c.Cell;
    }
}

TEST(TSlideBoardTest, RightColumnNeverRightLeftColumnNeverLeft)
{
    for (int cols : { 3, 4, 5 }) {
        for (int empty = 1; empty <= cols * 4; ++empty) {
            const TSlideBoard board = BoardWithEmpty(cols, 4, empty);
            for (int row = 0; row < 4; ++row) {
                EXPECT_NE(board.DirectionFor(cols + row * cols), TSlideBoard::sdRight) << cols << "/" << empty;
                EXPECT_NE(board.DirectionFor(1 + row * cols), TSlideBoard::sdLeft) << cols << "/" << empty;
            }
            // Every direction offered leads into the empty cell.
            for (int cell = 1; cell <= cols * 4; ++cell) {
                const auto direction = board.DirectionFor(cell);
                if (direction != TSlideBoard::sdNone) {
                    EXPECT_EQ(board.NeighbourCell(cell, direction), empty);
                }
            }
        }
    }
}

TEST(TSlideBoardTest, RandomSlideTakesTheTileFromTheChosenSide)
{
    struct TCase {
        int Empty;
        int Choice;
        int From; // 0: nothing moves
    };
    // 3x4: cell 5 is in the middle; cells 1, 3, 10 and 12 are corners.
    const TCase cases[] = {
        { 5, 0, 8 },
        { 5, 1, 4 },
        { 5, 2, 2 },
        { 5, 3, 6 },
        { 10, 0, 0 }, // bottom row: nothing below
        { 4, 1, 0 }, // left column: nothing to the left
        { 3, 2, 0 }, // top row: nothing above
        { 6, 3, 0 }, // right column: nothing to the right, cell 7 is the next row
        { 12, 2, 9 },
    };
    for (const TCase& c : cases) {
        TSlideBoard board = BoardWithEmpty(3, 4, c.Empty);
        const TSlideBoard::TMove move = board.RandomSlide(c.Choice);
        EXPECT_EQ(move.From, c.From) << c.Empty << "/" << c.Choice;
        if (c.From == 0) {
            EXPECT_EQ(board.EmptyCell(), c.Empty);
            continue;
        }
        EXPECT_EQ(move.To, c.Empty);
        EXPECT_EQ(board.TileAt(c.Empty), c.From);
        EXPECT_EQ(board.EmptyCell(), c.From);
    }
}

TEST(TSlideBoardTest, AnyTileJumpsIntoTheEmptyCell)
{
    TSlideBoard board = BoardWithEmpty(5, 5, 25);
    const TSlideBoard::TMove move = board.MoveToEmpty(1);
    EXPECT_EQ(move, (TSlideBoard::TMove { 1, 25 }));
    EXPECT_EQ(board.TileAt(25), 1);
    EXPECT_EQ(board.EmptyCell(), 1);
    EXPECT_EQ(board.CellOf(1), 25);
    EXPECT_EQ(board.CellOf(25), 0);
    // The empty cell itself has nothing to move.
    EXPECT_EQ(board.MoveToEmpty(1).From, 0);
    board.FillEmpty(25);
    EXPECT_EQ(board.EmptyCell(), 0);
    EXPECT_EQ(board.TileAt(1), 25);
}

TEST(TSlideBoardTest, ExchangeNeedsTwoTiles)
{
    TSlideBoard board = BoardWithEmpty(4, 4, 4);
    EXPECT_TRUE(board.Exchange(1, 16));
    EXPECT_EQ(board.TileAt(1), 16);
    EXPECT_EQ(board.TileAt(16), 1);
    EXPECT_EQ(board.HomeCount(), 13);
    EXPECT_FALSE(board.Exchange(2, 4));
    EXPECT_EQ(board.TileAt(2), 2);
    EXPECT_EQ(board.EmptyCell(), 4);
}
