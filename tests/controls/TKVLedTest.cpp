// SPDX-License-Identifier: GPL-3.0-or-later
// LEDs: the six shapes filled with the on or off colour, the outline and the
// white highlight that only an outline width above zero brings, and the rule
// that only State repaints.
#include "controls/TKVLed.h"

#include "ControlTestSupport.h"
#include "platform/TForm.h"
#include "tests/common/EventLoopWait.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr TColor Background = clFuchsia;

struct ShapeCase {
    TLedVorm Vorm;
    std::vector<QPoint> Inside;
    std::vector<QPoint> Outside;
};

// Points well inside and well outside each 25 x 25 shape.
const ShapeCase Shapes[] = {
    { TLedVorm::rond, { { 12, 12 }, { 4, 12 }, { 12, 20 } }, { { 1, 1 }, { 23, 23 }, { 1, 23 } } },
    { TLedVorm::rechthoek, { { 12, 12 }, { 2, 21 } }, { { 24, 12 }, { 12, 24 } } },
    { TLedVorm::linksdriehoek, { { 20, 12 }, { 22, 4 } }, { { 2, 2 }, { 2, 22 } } },
    { TLedVorm::updriehoek, { { 12, 18 }, { 12, 6 } }, { { 2, 2 }, { 22, 2 } } },
    { TLedVorm::rechtsdriehoek, { { 4, 12 }, { 2, 3 } }, { { 22, 2 }, { 22, 22 } } },
    { TLedVorm::downdriehoek, { { 12, 6 }, { 12, 18 } }, { { 2, 22 }, { 22, 22 } } },
};

TEST(TKVLedTest, ShapesFillWithTheStateColour)
{
    for (const ShapeCase& shape : Shapes) {
        for (bool state : { false, true }) {
            TKVLed led;
            led.SetOnColor(clLime);
            led.SetOffColor(clBlue);
            led.SetLedVorm(shape.Vorm);
            led.SetState(state);
            const QImage image = PaintAlone(led, Background);
            const TColor expected = state ? clLime : clBlue;
            for (QPoint p : shape.Inside)
                EXPECT_EQ(ColourAt(image, p.x(), p.y()), expected)
                    << int(shape.Vorm) << " at " << p.x() << "," << p.y();
            for (QPoint p : shape.Outside)
                EXPECT_EQ(ColourAt(image, p.x(), p.y()), Background)
                    << int(shape.Vorm) << " at " << p.x() << "," << p.y();
            // The default outline is black and comes with a white highlight.
            EXPECT_GT(CountColour(image, clBlack), 0) << int(shape.Vorm);
            EXPECT_GT(CountColour(image, clWhite), 0) << int(shape.Vorm);
        }
    }
}

TEST(TKVLedTest, NoOutlineWidthMeansNoOutlineAndNoHighlight)
{
    for (const ShapeCase& shape : Shapes) {
        TKVLed led;
        led.SetOffColor(clBlue);
        led.SetLedVorm(shape.Vorm);
        led.SetKaderDikte(0);
        const QImage image = PaintAlone(led, Background);
        EXPECT_EQ(CountColour(image, clBlack), 0) << int(shape.Vorm);
        EXPECT_EQ(CountColour(image, clWhite), 0) << int(shape.Vorm);
        EXPECT_EQ(ColourAt(image, 12, 12), clBlue) << int(shape.Vorm);
    }
}

TEST(TKVLedTest, OutlineAndHighlightSitWhereTheShapeSaysSo)
{
    TKVLed led;
    led.SetOffColor(clBlue);
    led.SetLedVorm(TLedVorm::rechthoek);
    QImage image = PaintAlone(led, Background);
    // Highlight on the left and top edges, outline on the bottom and right.
    EXPECT_EQ(ColourAt(image, 0, 12), clWhite);
    EXPECT_EQ(ColourAt(image, 12, 0), clWhite);
    EXPECT_EQ(ColourAt(image, 12, 23), clBlack);
    EXPECT_EQ(ColourAt(image, 23, 12), clBlack);

    // The round lamp's highlight is the half arc from the lower left round
    // to the upper right.
    led.SetLedVorm(TLedVorm::rond);
    image = PaintAlone(led, Background);
    int lowerRight = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            if (ColourAt(image, x, y) == clWhite) {
                EXPECT_GE(x + y, 19) << x << "," << y;
                ++lowerRight;
            }
    EXPECT_GT(lowerRight, 10);
}

TEST(TKVLedTest, OnlyStateRepaints)
{
    TForm form;
    form.SetClientSize(40, 40);
    form.SetColor(clWhite);
    auto* led = new TKVLed(&form);
    led->SetOnColor(clRed);
    led->SetOffColor(clBlack);
    led->SetKaderDikte(0);
    form.Show();
    auto centre = [&form] { return QRgbToColor(form.Surface().pixel(12, 12)); };
    ASSERT_TRUE(WaitUntil([&] { return centre() == clBlack; }));

    led->SetState(true);
    EXPECT_TRUE(WaitUntil([&] { return centre() == clRed; }));

    // A new colour waits for the next repaint for another reason. The wait is
    // fixed, as it checks that no repaint happens within it.
    led->SetOnColor(clLime);
    RunLoopFor(50);
    EXPECT_EQ(centre(), clRed);
    led->Invalidate();
    EXPECT_TRUE(WaitUntil([&] { return centre() == clLime; }));
}

}
