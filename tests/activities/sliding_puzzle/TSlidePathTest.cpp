// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/sliding_puzzle/TSlidePath.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> Xs(const std::vector<QPoint>& points)
{
    std::vector<int> xs;
    for (const QPoint& point : points)
        xs.push_back(point.x());
    return xs;
}

}

TEST(TSlidePathTest, SeventyFivePixelStepRoundsHalvesToEven)
{
    // 75 / 20 = 3.75 per step; 7.5, 22.5, 37.5, 52.5 and 67.5 go to the even neighbour.
    const auto points = TSlidePath::Points(QPoint(100, 50), QPoint(175, 50));
    const std::vector<int> expected = { 4, 8, 11, 15, 19, 22, 26, 30, 34, 38, 41, 45, 49, 52, 56, 60, 64, 68, 71, 75 };
    std::vector<int> offsets;
    for (int x : Xs(points))
        offsets.push_back(x - 100);
    EXPECT_EQ(offsets, expected);
    for (const QPoint& point : points)
        EXPECT_EQ(point.y(), 50);
}

TEST(TSlidePathTest, SlideOutToTheLeftRoundsHalvesToEven)
{
    // -110 / 20 = -5.5 per step: -5.5, -16.5, -27.5 ... land on even numbers.
    const auto points = TSlidePath::Points(QPoint(0, 200), QPoint(-110, 200));
    const std::vector<int> expected
        = { -6, -11, -16, -22, -28, -33, -38, -44, -50, -55, -60, -66, -72, -77, -82, -88, -94, -99, -104, -110 };
    EXPECT_EQ(Xs(points), expected);
}

TEST(TSlidePathTest, StepsAndEndPoint)
{
    struct TCase {
        QPoint From;
        QPoint To;
        size_t Steps;
    };
    const TCase cases[] = {
        { { 0, 0 }, { 0, 70 }, 20 }, // one row down: 70 pixels in 20 steps
        { { 0, 0 }, { 7, 0 }, 7 }, // a short way takes one step per pixel
        { { 10, 10 }, { 10, 10 }, 0 }, // nowhere to go
        { { 0, 0 }, { 225, -56 }, 20 }, // a far jump across the board
        { { 0, 0 }, { 3, 9 }, 9 }, // the longer axis decides
    };
    for (const TCase& c : cases) {
        const auto points = TSlidePath::Points(c.From, c.To);
        ASSERT_EQ(points.size(), c.Steps) << c.To.x() << "," << c.To.y();
        if (!points.empty()) {
            EXPECT_EQ(points.back(), c.To);
        }
    }
}

TEST(TSlidePathTest, ShorterAxisFollowsTheLine)
{
    // 200 across and 50 down: the y coordinate moves a quarter as far each step.
    const auto points = TSlidePath::Points(QPoint(0, 0), QPoint(200, 50));
    ASSERT_EQ(points.size(), 20U);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x(), int(10 * (i + 1)));
        EXPECT_NEAR(points[i].y(), 2.5 * double(i + 1), 0.5);
    }
}
