// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKeyNavigation.h"

#include "platform/TMessages.h"

#include <Qt>
#include <gtest/gtest.h>

namespace {

// Three rows as a form lays out choices: pots down the left, a wide picture,
// and buttons along the bottom of unlike sizes.
//   0 (10,10)   1 (100,10) wide     2 (400,20)
//   3 (10,100)  4 (110,110)
//   5 (10,300)  6 (200,290) tall
const std::vector<QRect> Layout = {
    { 10, 10, 40, 40 },
    { 100, 10, 200, 40 },
    { 400, 20, 30, 30 },
    { 10, 100, 40, 40 },
    { 110, 110, 40, 30 },
    { 10, 300, 40, 40 },
    { 200, 290, 40, 80 },
};

struct StepCase {
    int From;
    TKeyDirection Direction;
    int To;
};

class TKeyNavigationStep : public testing::TestWithParam<StepCase> { };

TEST_P(TKeyNavigationStep, GoesToTheNearestChoiceThatWay)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(TKeyNavigation::Step(Layout, c.From, c.Direction), c.To);
}

INSTANTIATE_TEST_SUITE_P(Layout, TKeyNavigationStep,
    testing::Values(StepCase { 0, TKeyDirection::Right, 1 }, StepCase { 1, TKeyDirection::Right, 2 },
        // Nothing further right: the focus stays.
        StepCase { 2, TKeyDirection::Right, 2 }, StepCase { 0, TKeyDirection::Left, 0 },
        // Straight below wins over a nearer choice off to the side.
        StepCase { 0, TKeyDirection::Down, 3 }, StepCase { 3, TKeyDirection::Down, 5 },
        StepCase { 3, TKeyDirection::Right, 4 }, StepCase { 4, TKeyDirection::Up, 1 },
        StepCase { 5, TKeyDirection::Right, 6 }, StepCase { 6, TKeyDirection::Up, 4 },
        // No choice yet: the first in reading order.
        StepCase { -1, TKeyDirection::Down, 0 }));

TEST(TKeyNavigationTest, TabGoesInReadingOrderAndWrapsRound)
{
    EXPECT_EQ(TKeyNavigation::ReadingOrder(Layout), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(TKeyNavigation::Next(Layout, 2), 3);
    EXPECT_EQ(TKeyNavigation::Next(Layout, 6), 0);
    EXPECT_EQ(TKeyNavigation::Next(Layout, 0, true), 6);
    EXPECT_EQ(TKeyNavigation::Next(Layout, -1), 0);
    EXPECT_EQ(TKeyNavigation::Next({}, 0), -1);
    EXPECT_EQ(TKeyNavigation::Step({}, 0, TKeyDirection::Up), -1);
    // A row is told by its middle, not by exact tops.
    const std::vector<QRect> ragged = { { 300, 12, 20, 20 }, { 10, 20, 20, 20 }, { 150, 5, 20, 40 } };
    EXPECT_EQ(TKeyNavigation::ReadingOrder(ragged), (std::vector<int> { 1, 2, 0 }));
}

TEST(TKeyNavigationTest, OnlyTheArrowKeysHaveADirection)
{
    struct Case {
        int QtKey;
        int VirtualKey;
        std::optional<TKeyDirection> Direction;
    };
    const Case cases[] = {
        { Qt::Key_Up, VK_UP, TKeyDirection::Up },
        { Qt::Key_Down, VK_DOWN, TKeyDirection::Down },
        { Qt::Key_Left, VK_LEFT, TKeyDirection::Left },
        { Qt::Key_Right, VK_RIGHT, TKeyDirection::Right },
        { Qt::Key_Space, VK_SPACE, std::nullopt },
        { Qt::Key_Tab, VK_TAB, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TKeyNavigation::DirectionOfKey(c.QtKey), c.Direction) << c.QtKey;
        EXPECT_EQ(TKeyNavigation::DirectionOfVirtualKey(c.VirtualKey), c.Direction) << c.VirtualKey;
    }
    // The two codings differ: a virtual arrow is a character to Qt, and a
    // Qt arrow no virtual key.
    EXPECT_EQ(TKeyNavigation::DirectionOfKey(VK_LEFT), std::nullopt);
    EXPECT_EQ(TKeyNavigation::DirectionOfVirtualKey(Qt::Key_Left), std::nullopt);
}

} // namespace
