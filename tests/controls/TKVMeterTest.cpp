// SPDX-License-Identifier: GPL-3.0-or-later
// The meter: a framed bar of fifty gapless segments lit from the left, the
// last two green, for any value the activities give it.
#include "controls/TKVMeter.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The colours along the meter's middle row, inside the frame.
std::vector<TColor> MiddleRow(TKVMeter& meter)
{
    const QImage image = PaintAlone(meter);
    std::vector<TColor> row;
    for (int x = 1; x < meter.Width() - 1; ++x)
        row.push_back(ColourAt(image, x, meter.Height() / 2));
    return row;
}

TEST(TKVMeterTest, LightsOneSegmentPerUnitWithTheLastTwoGreen)
{
    struct Case {
        int Width;
        int Value;
    };
    for (const Case c : { Case { 306, 0 }, Case { 306, 25 }, Case { 307, 48 }, Case { 307, 49 }, Case { 306, 50 },
             Case { 52, 50 }, Case { 140, 13 } }) {
        TKVMeter meter;
        meter.SetBounds(0, 0, c.Width, 13);
        meter.SetValue(c.Value);
        const std::vector<TColor> row = MiddleRow(meter);
        // Every inner pixel belongs to a segment: no gaps show the background.
        ASSERT_EQ(int(row.size()), c.Width - 2);
        const int litEnd = meter.SegmentLeft(c.Value) - 1;
        const int greenStart = meter.SegmentLeft(TKVMeter::Max - TKVMeter::GreenSegments) - 1;
        for (int x = 0; x < int(row.size()); ++x) {
            const TColor expected = x >= litEnd ? TKVMeter::UnlitColor
                : x >= greenStart               ? TKVMeter::GreenColor
                                                : TKVMeter::LitColor;
            ASSERT_EQ(row[size_t(x)], expected) << "width " << c.Width << " value " << c.Value << " at " << x;
        }
    }
}

TEST(TKVMeterTest, SegmentsShareTheWidthEvenly)
{
    TKVMeter meter;
    meter.SetBounds(0, 0, 306, 13);
    EXPECT_EQ(meter.SegmentLeft(0), 1);
    EXPECT_EQ(meter.SegmentLeft(TKVMeter::Max), 305);
    for (int segment = 0; segment < TKVMeter::Max; ++segment) {
        const int width = meter.SegmentLeft(segment + 1) - meter.SegmentLeft(segment);
        EXPECT_TRUE(width == 6 || width == 7) << segment;
    }
}

TEST(TKVMeterTest, FrameAndClampedValues)
{
    TKVMeter meter;
    meter.SetValue(70);
    EXPECT_EQ(meter.Value(), TKVMeter::Max);
    const QImage full = PaintAlone(meter);
    for (QPoint p : { QPoint(0, 0), QPoint(305, 12), QPoint(150, 0), QPoint(0, 6) })
        EXPECT_EQ(ColourAt(full, p.x(), p.y()), TKVMeter::FrameColor) << p.x() << "," << p.y();
    meter.SetValue(-3);
    EXPECT_EQ(meter.Value(), 0);
    EXPECT_EQ(CountColour(PaintAlone(meter), TKVMeter::UnlitColor), 304 * 11);
}

}
