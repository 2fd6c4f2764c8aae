// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling the logical surface into windows of various sizes and mapping
// pointer positions back.
#include "platform/TPresentation.h"

#include <gtest/gtest.h>

namespace {

// Device is the window's size; Scale and Target are the factor and the centred area expected for a
// 640 by 480 surface shown in it.
struct ScaleCase {
    QSize Device;
    double Scale;
    QRect Target;
};

class PresentationScaleTest : public ::testing::TestWithParam<ScaleCase> { };

TEST_P(PresentationScaleTest, KeepsAspectWithWholeFactorsWhereTheyFit)
{
    const ScaleCase& c = GetParam();
    const TPresentation presentation(QSize(640, 480), c.Device);
    EXPECT_DOUBLE_EQ(presentation.Scale(), c.Scale);
    EXPECT_EQ(presentation.Target(), c.Target);
}

// The tighter direction decides. 1900 / 640 is 2.97 and 1400 / 480 is 2.92, so the factor drops to
// 2 and the margins are (1900 - 1280) / 2 = 310 and (1400 - 960) / 2 = 220. Below one the factor
// may be a fraction: 320 by 480 gives 0.5 from the width, leaving 120 above and below.
INSTANTIATE_TEST_SUITE_P(Windows, PresentationScaleTest,
    ::testing::Values(ScaleCase { QSize(640, 480), 1.0, QRect(0, 0, 640, 480) },
        ScaleCase { QSize(1280, 960), 2.0, QRect(0, 0, 1280, 960) },
        // Not quite three times: stays at two, centred.
        ScaleCase { QSize(1900, 1400), 2.0, QRect(310, 220, 1280, 960) },
        ScaleCase { QSize(1920, 1080), 2.0, QRect(320, 60, 1280, 960) },
        ScaleCase { QSize(800, 600), 1.0, QRect(80, 60, 640, 480) },
        ScaleCase { QSize(320, 240), 0.5, QRect(0, 0, 320, 240) },
        ScaleCase { QSize(320, 480), 0.5, QRect(0, 120, 320, 240) }));

TEST(PresentationTest, DevicePointsMapToTheLogicalPixelUnderThem)
{
    // The surface is doubled and starts at (320, 60). Device x 321 gives 0.5 and belongs to pixel
    // 0, while 319 gives -0.5 and must round down to -1: cutting towards zero would make the
    // margin look like the first column.
    const TPresentation presentation(QSize(640, 480), QSize(1920, 1080));
    struct Case {
        QPoint Device;
        QPoint Logical;
    } cases[] = {
        { { 320, 60 }, { 0, 0 } },
        { { 321, 61 }, { 0, 0 } },
        { { 322, 62 }, { 1, 1 } },
        { { 320 + 1279, 60 + 959 }, { 639, 479 } },
        { { 319, 59 }, { -1, -1 } }, // the margin maps outside the surface
        { { 320 + 1280, 60 + 960 }, { 640, 480 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(presentation.DeviceToLogical(c.Device), c.Logical) << c.Device.x() << "," << c.Device.y();
}

TEST(PresentationTest, RectanglesMapToTheDeviceAreaCoveringThemAndBack)
{
    const TPresentation doubled(QSize(640, 480), QSize(1920, 1080));
    // Offset plus twice the value: 320 + 10 * 2 = 340 and 60 + 20 * 2 = 100, with the size
    // doubled.
    EXPECT_EQ(doubled.LogicalToDevice(QRect(10, 20, 30, 40)), QRect(340, 100, 60, 80));
    // Going back rounds outwards: device x 341 to 343 is logical 10.5 to 11.5, which touches
    // pixels 10 and 11, hence a width of 2.
    EXPECT_EQ(doubled.DeviceToLogical(QRect(341, 101, 2, 2)), QRect(10, 20, 2, 2));
    EXPECT_TRUE(doubled.LogicalToDevice(QRect()).isEmpty());

    // Shrinking: a one-pixel rectangle still covers at least one device pixel.
    const TPresentation halved(QSize(640, 480), QSize(320, 240));
    // Logical 3 to 4 is device 1.5 to 2, widened to the whole pixel 1.
    EXPECT_EQ(halved.LogicalToDevice(QRect(3, 3, 1, 1)), QRect(1, 1, 1, 1));
    EXPECT_EQ(halved.DeviceToLogical(QRect(0, 0, 320, 240)), QRect(0, 0, 640, 480));
}

}
