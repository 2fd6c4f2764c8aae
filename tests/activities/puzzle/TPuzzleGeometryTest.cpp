// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleGeometry.h"

#include "data/TKVRandom.h"

#include <gtest/gtest.h>
#include <set>

namespace {

struct SizeCase {
    int option;
    int cols, rows, w, h, size;
    // Snap point places of the first and the last cell in a frame at (10, 10),
    // whose picture starts 3 pixels inside it.
    QPoint first, last;
};

TEST(TPuzzleGeometryTest, TheFourSizes)
{
    const QPoint picture(13, 13);
    const SizeCase cases[] = {
        { 1, 3, 4, 100, 70, 12, { 13, 13 }, { 213, 223 } },
        // The 4-column grids start one pixel further in: 4 pixels inside the frame.
        { 2, 4, 4, 75, 70, 16, { 14, 13 }, { 239, 223 } },
        { 3, 4, 5, 75, 56, 20, { 14, 13 }, { 239, 237 } },
        { 4, 5, 5, 60, 56, 25, { 13, 13 }, { 253, 237 } },
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.option);
        const TPuzzleGeometry g = TPuzzleGeometry::ForOption(c.option);
        EXPECT_EQ(g.Option, c.option);
        EXPECT_EQ(g.Cols, c.cols);
        EXPECT_EQ(g.Rows, c.rows);
        EXPECT_EQ(g.W(), c.w);
        EXPECT_EQ(g.H(), c.h);
        EXPECT_EQ(g.Size(), c.size);
        EXPECT_EQ(g.GridPlace(picture, 1), c.first);
        EXPECT_EQ(g.GridPlace(picture, c.size), c.last);
        // Neighbours share their border line: a cut reaches one pixel into the next cell.
        EXPECT_EQ(g.CutRect(2), QRect(c.w, 0, c.w + 1, c.h + 1));
        EXPECT_EQ(g.CutRect(c.cols + 1), QRect(0, c.h, c.w + 1, c.h + 1));
    }
}

TEST(TPuzzleGeometryTest, CellsRunAlongTheRowsFirst)
{
    const TPuzzleGeometry g = TPuzzleGeometry::ForOption(1);
    const struct {
        int cell, column, row;
    } cells[] = { { 1, 1, 0 }, { 3, 3, 0 }, { 4, 1, 1 }, { 8, 2, 2 }, { 12, 3, 3 } };
    for (const auto& c : cells) {
        EXPECT_EQ(g.Column(c.cell), c.column) << c.cell;
        EXPECT_EQ(g.Row(c.cell), c.row) << c.cell;
    }
}

TEST(TPuzzleGeometryTest, TheDrawGivesOnlyAllowedSizesAndEndsWithNoneAllowed)
{
    TKVRandom random(3);
    const struct {
        TPuzzleGeometry::TSizeOptions allowed;
        std::set<int> expected;
    } cases[] = {
        { { true, false, false, false }, { 1 } },
        { { false, false, true, false }, { 3 } },
        { { false, true, false, true }, { 2, 4 } },
        { { true, true, true, true }, { 1, 2, 3, 4 } },
        // None allowed: the smallest size, and the draw returns.
        { { false, false, false, false }, { 1 } },
    };
    for (const auto& c : cases) {
        std::set<int> drawn;
        for (int i = 0; i < 200; ++i)
            drawn.insert(TPuzzleGeometry::DrawOption(c.allowed, random));
        EXPECT_EQ(drawn, c.expected);
    }
}

}
