/*
 * Pins the places where the loose pieces lie beside and below the picture. Place is a plain
 * function of the geometry and the piece's number, so two sizes are compared with written-out
 * coordinates, and a sweep over the four sizes checks that places differ and stay inside the form.
 */
#include "activities/mould_puzzle/TMouldTray.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(TMouldTrayTest, ThreeByFourHasTwoColumnsOfThreeAndTwoRowsOfThree)
{
    const TPuzzleGeometry g = TPuzzleGeometry::ForOption(1);
    // Numbers 1 to 6 run along the rows to the right of the picture, but 7 to 12 run down the
    // columns below it: 7 is at (58, 310) and 8 under it at (58, 390).
    const QPoint expected[] = { { 350, 10 }, { 490, 10 }, { 350, 110 }, { 490, 110 }, { 350, 210 }, { 490, 210 },
        { 58, 310 }, { 58, 390 }, { 204, 310 }, { 204, 390 }, { 350, 310 }, { 350, 390 } };
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(TMouldTray::Place(g, n), expected[n - 1]) << n;
}

TEST(TMouldTrayTest, FiveByFiveHasFourRowsOfFourAndNineBelow)
{
    const TPuzzleGeometry g = TPuzzleGeometry::ForOption(4);
    // Number 16, for example, has column 3 and row 3, which gives (570, 235).
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(TMouldTray::Place(g, n), QPoint(330 + 80 * ((n - 1) % 4), 10 + 75 * ((n - 1) / 4))) << n;
    // Again filled in pairs down the columns, so the odd ninth place, number 25, has no partner
    // below it.
    const QPoint below[] = { { 30, 320 }, { 30, 396 }, { 125, 320 }, { 125, 396 }, { 220, 320 }, { 220, 396 },
        { 315, 320 }, { 315, 396 }, { 410, 320 } };
    for (int n = 17; n <= 25; ++n)
        EXPECT_EQ(TMouldTray::Place(g, n), below[n - 17]) << n;
}

TEST(TMouldTrayTest, EveryPlaceOfEverySizeIsItsOwn)
{
    for (int option = 1; option <= 4; ++option) {
        const TPuzzleGeometry g = TPuzzleGeometry::ForOption(option);
        std::set<std::pair<int, int>> places;
        for (int n = 1; n <= g.Size(); ++n) {
            const QPoint p = TMouldTray::Place(g, n);
            places.insert({ p.x(), p.y() });
            // Right of the picture's frame or below it, inside the form.
            EXPECT_TRUE(p.x() >= 314 || p.y() >= 300) << option << ": " << n;
            EXPECT_LE(p.x() + g.W(), 640) << option << ": " << n;
            EXPECT_LE(p.y() + g.H(), 480) << option << ": " << n;
        }
        // A set drops duplicates, so two pieces sharing a place would leave it smaller than the
        // number of pieces.
        EXPECT_EQ(int(places.size()), g.Size()) << option;
    }
}

}
