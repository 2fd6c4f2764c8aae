// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TStandardWindowSize.h"

#include <gtest/gtest.h>

namespace {

const QSize Surface(640, 480);
// A title bar of 30 pixels and side borders of 1.
const QMargins Frame(1, 30, 1, 0);
constexpr int Panel = 32;

struct TScreenCase {
    QSize Screen;
    int Factor;
};

TEST(TStandardWindowSizeTest, TheWindowOpensAtTheLargestWholeFactorThatFitsBesideThePanelAndTitleBar)
{
    // 1280 x 1024 leaves 992 rows, and 960 + 30 fit. The width of 1280 is filled exactly, so the
    // side borders are not counted. 2560 x 1440 leaves 1408 rows: three times would need 1440, so
    // the factor stays 2 although the width has room.
    const TScreenCase cases[] = {
        { { 1024, 768 }, 1 },
        { { 1280, 1024 }, 2 },
        { { 1920, 1080 }, 2 },
        { { 2560, 1440 }, 2 },
        { { 3840, 2160 }, 4 },
    };
    for (const TScreenCase& c : cases) {
        const QSize available(c.Screen.width(), c.Screen.height() - Panel);
        const QSize size = TStandardWindowSize::Largest(Surface, available, Frame);
        EXPECT_EQ(size, Surface * c.Factor) << c.Screen.width() << " x " << c.Screen.height();
        EXPECT_TRUE(TStandardWindowSize::Fits(size, available, Frame));
        EXPECT_FALSE(TStandardWindowSize::Fits(Surface * (c.Factor + 1), available, Frame));
    }
}

TEST(TStandardWindowSizeTest, TheTitleBarDecidesTheFactorWhereItTakesTheRowsNeeded)
{
    EXPECT_EQ(TStandardWindowSize::Largest(Surface, { 1280, 1024 }, QMargins(0, 64, 0, 0)), Surface * 2);
    EXPECT_EQ(TStandardWindowSize::Largest(Surface, { 1280, 1024 }, QMargins(0, 60, 0, 5)), Surface);
    // A panel of 32 and a frame of 30 + 5 leave 957 rows: once.
    EXPECT_EQ(TStandardWindowSize::Largest(Surface, { 1280, 1024 - 32 }, QMargins(1, 30, 1, 5)), Surface);
    EXPECT_EQ(TStandardWindowSize::Largest(Surface, { 1279, 1024 }, QMargins()), Surface);
}

TEST(TStandardWindowSizeTest, AScreenSmallerThanTheSurfaceStillGetsItWhole)
{
    // Only 370 rows are left for 480; the factor never goes below 1.
    EXPECT_EQ(TStandardWindowSize::Largest(Surface, { 800, 400 }, Frame), Surface);
}

TEST(TStandardWindowSizeTest, AStoredSizeIsUsedOnlyWhileItFits)
{
    const QSize available(1280, 1024 - Panel);
    // A stored size need not be a multiple of the surface.
    EXPECT_EQ(TStandardWindowSize::Choose({ 1000, 700 }, Surface, available, Frame), QSize(1000, 700));
    // Too tall for this screen once the title bar is counted: the rule decides.
    EXPECT_EQ(TStandardWindowSize::Choose({ 1000, 970 }, Surface, available, Frame), Surface * 2);
    EXPECT_EQ(TStandardWindowSize::Choose({ 1300, 700 }, Surface, available, Frame), Surface * 2);
    // A default QSize is invalid and stands for no stored size.
    EXPECT_EQ(TStandardWindowSize::Choose({}, Surface, available, Frame), Surface * 2);
}

TEST(TStandardWindowSizeTest, TheFramedWindowIsCentredInTheFreeArea)
{
    // A panel of 32 at the top: the free area starts below it.
    const QRect free(0, 32, 1280, 992);
    EXPECT_EQ(TStandardWindowSize::Centred(Surface * 2, free, Frame), QRect(0, 32 + 1 + 30, 1280, 960));
    EXPECT_EQ(TStandardWindowSize::Centred(Surface, free, Frame), QRect(320, 32 + 241 + 30, 640, 480));
}

}
