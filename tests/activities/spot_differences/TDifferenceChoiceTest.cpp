// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/spot_differences/TDifferenceChoice.h"

#include <gtest/gtest.h>

TEST(TDifferenceChoiceTest, OffersOnlyRegionsOfLikeSize)
{
    const struct {
        const char* Title;
        std::vector<int64_t> Sizes;
        std::vector<int> Offered; // indexes into Sizes
    } cases[] = {
        // The background beside a star and three like regions.
        { "background and star left out", { 60000, 40, 2000, 2500, 3000 }, { 2, 3, 4 } },
        // One subject on its background: the subject, not the background.
        { "subject beside background", { 50000, 3000 }, { 1 } },
        { "all alike", { 900, 1000, 1100, 1200 }, { 0, 1, 2, 3 } },
        // Exactly three times the median still counts.
        { "band edges included", { 300, 900, 2700, 2701 }, { 0, 1, 2 } },
        { "single region", { 70000 }, { 0 } },
        { "none", {}, {} },
    };
    for (const auto& c : cases) {
        std::vector<int> candidates;
        for (size_t i = 0; i < c.Sizes.size(); ++i)
            candidates.push_back(int(i) + 100);
        std::vector<int> expected;
        for (const int i : c.Offered)
            expected.push_back(i + 100);
        EXPECT_EQ(TDifferenceChoice::SimilarInSize(candidates, c.Sizes), expected) << c.Title;
    }
}
