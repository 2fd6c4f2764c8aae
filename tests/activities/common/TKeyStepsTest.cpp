// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TKeySteps.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

constexpr TKeyDirection Directions[]
    = { TKeyDirection::Left, TKeyDirection::Right, TKeyDirection::Up, TKeyDirection::Down };

std::vector<QRect> Points(std::initializer_list<QPoint> points)
{
    std::vector<QRect> places;
    for (const QPoint& point : points)
        places.emplace_back(point, QSize(1, 1));
    return places;
}

template <typename Step> std::set<int> ReachedFrom(int start, Step step)
{
    std::set<int> reached { start };
    std::vector<int> open { start };
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        for (const TKeyDirection direction : Directions)
            if (reached.insert(step(at, direction)).second)
                open.push_back(step(at, direction));
    }
    return reached;
}

// The deep points of five regions of a real picture: the one at the lower
// left is in every direction farther than another, so the nearest-that-way
// rule alone never leads there.
TEST(TKeyStepsTest, AChoiceInTheShadowOfOthersIsReachedFromEveryChoice)
{
    const std::vector<QRect> places = Points({ { 31, 106 }, { 119, 171 }, { 71, 136 }, { 48, 232 }, { 164, 202 } });
    const auto plain = [&](int at, TKeyDirection d) { return TKeyNavigation::Step(places, at, d); };
    ASSERT_EQ(ReachedFrom(0, plain).count(3), 0u) << "the shadowed choice this test is about";

    const TKeySteps steps(places);
    for (int start = 0; start < int(places.size()); ++start)
        EXPECT_EQ(ReachedFrom(start, [&](int at, TKeyDirection d) { return steps.Step(at, d); }).size(), places.size())
            << "from " << start;
    EXPECT_EQ(steps.Step(-1, TKeyDirection::Down), TKeyNavigation::Next(places, -1)) << "no choice yet: the first";
    EXPECT_EQ(TKeySteps({}).Step(-1, TKeyDirection::Left), -1);
}

// Where the nearest choice that way reaches everything, nothing is mended.
TEST(TKeyStepsTest, AGridKeepsTheNearestChoiceThatWay)
{
    const std::vector<QRect> places = Points({ { 0, 0 }, { 50, 0 }, { 100, 0 }, { 0, 40 }, { 50, 40 }, { 100, 40 } });
    const TKeySteps steps(places);
    for (int at = 0; at < int(places.size()); ++at)
        for (const TKeyDirection direction : Directions)
            EXPECT_EQ(steps.Step(at, direction), TKeyNavigation::Step(places, at, direction)) << at;
}

} // namespace
