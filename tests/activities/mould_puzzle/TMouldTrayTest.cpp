// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/mould_puzzle/TMouldTray.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Walks the tray places of the four puzzle sizes and checks that a cell-sized piece fits there,
// clear of the picture.
TEST(TMouldTrayTest, EveryPlaceOfEverySizeIsItsOwn)
{
    for (int option = 1; option <= 4; ++option) {
        const TPuzzleGeometry g = TPuzzleGeometry::ForOption(option);
        std::set<std::pair<int, int>> places;
        for (int n = 1; n <= g.Size(); ++n) {
            const QPoint p = TMouldTray::Place(g, n);
            places.insert({ p.x(), p.y() });
            // Beside the picture's frame or below it, inside the form.
            EXPECT_TRUE(p.x() >= 314 || p.y() >= 294) << option << ": " << n;
            EXPECT_TRUE(QRect(0, 0, 640, 480).contains(QRect(p, QSize(g.W(), g.H())))) << option << ": " << n;
        }
        // The set drops duplicates, so two places sharing a corner would leave it smaller than the
        // number of pieces.
        EXPECT_EQ(int(places.size()), g.Size()) << option;
    }
}

}
