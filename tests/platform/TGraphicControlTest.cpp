// SPDX-License-Identifier: GPL-3.0-or-later
// Graphic controls on a form: the paint cycle into the off-screen surface,
// repainting only what was invalidated, the scaled window, and the routing of
// mouse messages with capture, hover and cursors.
#include "platform/TGraphicControl.h"

#include "FormTestSupport.h"
#include "platform/TApplication.h"
#include "tests/common/EventLoopWait.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Checks what reaches the off-screen surface and the window when parts of a form are invalidated,
// and which control receives a mouse event. The paint tests read pixels and the dirty rectangles
// noted here, after their fixture has waited for the first paint and discarded its record. The
// routing tests send mouse events to the form and read the logs kept by the controls and the
// form's handlers. An invalidated area is painted later from the event loop, unless a test calls
// Update to paint it at once.
class PaintRecordingForm : public TForm {
public:
    std::vector<QRect> Paints;

protected:
    void PaintHandler(const QRect& dirty) override
    {
        Paints.push_back(dirty);
        TForm::PaintHandler(dirty);
    }
};

TColor SurfaceColour(TForm& form, int x, int y) { return QRgbToColor(form.Surface().pixel(x, y)); }

// A 100 x 80 red form that paints a blue corner itself, with a lime control
// under a yellow one (they overlap on (40,30)-(49,39)) and a grey one apart.
class PaintCycleTest : public ::testing::Test {
protected:
    // Creation order is stacking order, so yellow, made after lime, covers it where they overlap.
    // The first paint is awaited and its record cleared so that a test counts only the paints it
    // causes.
    PaintCycleTest()
    {
        form.SetClientSize(100, 80);
        form.SetColor(clRed);
        form.OnPaint = [](TForm*, TCanvas& canvas) {
            canvas.Brush.Color = clBlue;
            canvas.FillRect(QRect(0, 0, 10, 10));
        };
        lime = new ColourControl(&form, clLime, QRect(20, 20, 30, 20));
        yellow = new ColourControl(&form, clYellow, QRect(40, 30, 30, 20));
        grey = new ColourControl(&form, clGray, QRect(80, 0, 20, 10));
        form.Show();
        EXPECT_TRUE(WaitUntil([&] { return !form.Paints.empty(); }));
        form.Paints.clear();
    }

    PaintRecordingForm form;
    ColourControl* lime;
    ColourControl* yellow;
    ColourControl* grey;
};

TEST_F(PaintCycleTest, SurfaceHoldsFormPaintingWithControlsStackedOnTop)
{
    // (45, 35) lies in both the lime and the yellow rectangle, (65, 45) in the yellow one alone.
    struct Case {
        QPoint Point;
        TColor Colour;
    } cases[] = {
        { { 5, 5 }, clBlue }, { { 25, 25 }, clLime }, { { 45, 35 }, clYellow }, // the later control is on top
        { { 65, 45 }, clYellow }, { { 90, 5 }, clGray }, { { 90, 70 }, clRed },
        { { 19, 20 }, clRed }, // just left of the lime control
    };
    for (const Case& c : cases)
        EXPECT_EQ(SurfaceColour(form, c.Point.x(), c.Point.y()), c.Colour) << c.Point.x() << "," << c.Point.y();
}

TEST_F(PaintCycleTest, InvalidatingOneControlRepaintsOnlyItsRectangle)
{
    const int greyPaints = grey->Paints;
    const int yellowPaints = yellow->Paints;
    // Change the form's colour behind the scenes: only repainted pixels show it.
    form.OnPaint = nullptr;
    // With OnPaint gone, a repaint of the whole form would turn the blue corner red, so blue at
    // (5, 5) afterwards proves that the corner was left alone.
    lime->SetColor(clAqua);
    ASSERT_TRUE(WaitUntil([&] { return !form.Paints.empty(); }));
    // Gives a surplus second paint time to arrive before the count is checked.
    RunLoopFor(20);
    ASSERT_EQ(form.Paints.size(), 1u);
    EXPECT_EQ(form.Paints[0], lime->BoundsRect());
    EXPECT_EQ(grey->Paints, greyPaints);
    EXPECT_EQ(yellow->Paints, yellowPaints + 1) << "the overlapping control is repainted over it";
    EXPECT_EQ(SurfaceColour(form, 25, 25), clAqua);
    EXPECT_EQ(SurfaceColour(form, 45, 35), clYellow);
    EXPECT_EQ(SurfaceColour(form, 5, 5), clBlue) << "outside the rectangle nothing was repainted";
}

TEST_F(PaintCycleTest, InvalidationsCollectIntoOnePaintAfterQueuedMessages)
{
    lime->Invalidate();
    grey->Invalidate();
    EXPECT_TRUE(form.Paints.empty()) << "painting waits for the loop";
    ASSERT_TRUE(WaitUntil([&] { return !form.Paints.empty(); }));
    RunLoopFor(20);
    ASSERT_EQ(form.Paints.size(), 1u);
    // Lime covers x 20..49, y 20..39 and grey x 80..99, y 0..9, so the one dirty rectangle is x
    // 20..99, y 0..39, with the gap between them included.
    EXPECT_EQ(form.Paints[0], lime->BoundsRect().united(grey->BoundsRect()));
}

TEST_F(PaintCycleTest, StackingChangesAndHidingRepaint)
{
    // Update paints before it returns, so each pixel check below sees the change just made without
    // running the loop.
    lime->BringToFront();
    form.Update();
    EXPECT_EQ(SurfaceColour(form, 45, 35), clLime);
    lime->Hide();
    form.Update();
    EXPECT_EQ(SurfaceColour(form, 25, 25), clRed);
    EXPECT_EQ(SurfaceColour(form, 45, 35), clYellow);
    delete yellow;
    form.Update();
    EXPECT_EQ(SurfaceColour(form, 45, 35), clRed);
    // Lime is hidden but still counts, along with grey; only the deleted yellow is gone.
    EXPECT_EQ(form.ControlCount(), 2);
}

TEST_F(PaintCycleTest, WindowShowsTheSurfaceScaledAndMapsClicksBack)
{
    // The height sets the scale, 240 / 80 = 3, as the width would allow 3.2. The 300 pixels of
    // width are centred, leaving (320 - 300) / 2 = 10 on either side.
    form.SetBounds(0, 0, 320, 240); // scale 3, surface at x 10..309
    form.Update();
    EXPECT_DOUBLE_EQ(form.Presentation().Scale(), 3.0);
    const QImage shown = form.Widget()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(320, 240));
    // A logical pixel is a 3 x 3 block: logical x 25 starts at device 10 + 75 = 85, and offsets 0
    // to 2 stay inside it.
    EXPECT_EQ(QRgbToColor(shown.pixel(10 + 3 * 25 + 1, 3 * 25 + 2)), clLime);
    EXPECT_EQ(QRgbToColor(shown.pixel(10 + 3 * 45, 3 * 35)), clYellow);
    EXPECT_EQ(QRgbToColor(shown.pixel(10 + 3 * 5 + 2, 3 * 5 + 2)), clBlue);
    EXPECT_EQ(QRgbToColor(shown.pixel(4, 100)), clRed) << "the margin has the form's colour";

    // Device (147, 106) is logical (45, 35): five pixels into the yellow control.
    Press(form, QPoint(10 + 3 * 45 + 2, 3 * 35 + 1));
    Release(form, QPoint(10 + 3 * 45 + 2, 3 * 35 + 1));
    ASSERT_EQ(yellow->Mouse.size(), 2u);
    EXPECT_STREQ(yellow->Mouse[0].What, "down");
    EXPECT_EQ(yellow->Mouse[0].X, 5);
    EXPECT_EQ(yellow->Mouse[0].Y, 5);
    EXPECT_EQ(yellow->Clicks, 1);
    EXPECT_TRUE(lime->Mouse.empty());

    // A press in the margin reaches nobody.
    int formPresses = 0;
    form.OnMouseDown = [&](TForm*, TMouseButton, TShiftState, int, int) { ++formPresses; };
    Press(form, QPoint(3, 100));
    Release(form, QPoint(3, 100));
    EXPECT_EQ(formPresses, 0);
}

TEST_F(PaintCycleTest, UpdateRectShowsWhatWasDrawnOnTheCanvasDirectly)
{
    // The way a compositor works: draw into the surface, then show that part.
    form.Canvas().Brush.Color = clFuchsia;
    // Drawing on the canvas goes straight to the surface, past PaintHandler; UpdateRect then
    // brings that area to the window.
    form.Canvas().FillRect(QRect(60, 60, 10, 10));
    form.UpdateRect(QRect(60, 60, 10, 10), true);
    EXPECT_TRUE(form.Paints.empty()) << "showing is not repainting";
    const QImage shown = form.Widget()->grab().toImage();
    const QPoint device = form.Presentation().LogicalToDevice(QPoint(65, 65));
    EXPECT_EQ(QRgbToColor(shown.pixel(device)), clFuchsia);
}

// Two controls that do not overlap, a at x 10..29 and b at x 50..69, both at y 10..29, with bare
// form around them. The form's own handlers note the presses and clicks that reach it.
class RoutingTest : public ::testing::Test {
protected:
    RoutingTest()
    {
        form.SetClientSize(100, 50);
        form.OnMouseDown = [&](TForm*, TMouseButton, TShiftState, int x, int y) { formPresses.push_back({ x, y }); };
        form.OnClick = [&](TForm*) { ++formClicks; };
        a = new ColourControl(&form, clLime, QRect(10, 10, 20, 20));
        b = new ColourControl(&form, clYellow, QRect(50, 10, 20, 20));
        form.Show();
    }

    TForm form;
    ColourControl* a;
    ColourControl* b;
    std::vector<QPoint> formPresses;
    int formClicks = 0;
};

TEST_F(RoutingTest, PressCapturesTheControlUntilRelease)
{
    Press(form, QPoint(15, 15));
    // The pointer is now over b, but a holds the capture and gets x = 55 - 10 = 45, well beyond
    // its width of 20.
    Move(form, QPoint(55, 15), Qt::LeftButton);
    Release(form, QPoint(55, 15));
    ASSERT_EQ(a->Mouse.size(), 3u);
    EXPECT_STREQ(a->Mouse[1].What, "move");
    EXPECT_EQ(a->Mouse[1].X, 45) << "captured messages keep the control's own coordinates";
    EXPECT_TRUE(a->Mouse[1].Shift & ssLeft);
    EXPECT_STREQ(a->Mouse[2].What, "up");
    EXPECT_EQ(a->Mouse[2].X, 45);
    EXPECT_EQ(a->Clicks, 0) << "released outside: no click";
    EXPECT_TRUE(b->Mouse.empty());
    EXPECT_EQ(form.CaptureControl(), nullptr);

    Move(form, QPoint(55, 15));
    ASSERT_EQ(b->Mouse.size(), 1u) << "after release the mouse goes where it is";
    Click(form, QPoint(12, 12));
    EXPECT_EQ(a->Clicks, 1);
}

TEST_F(RoutingTest, DoubleClickArrivesAsSuchWithTheDoubleFlag)
{
    Press(form, QPoint(15, 15));
    Release(form, QPoint(15, 15));
    // Qt reports the second press of a double click as an event type of its own, so entry 2 of the
    // log is this press.
    SendMouse(form, QEvent::MouseButtonDblClick, QPoint(15, 15), Qt::LeftButton, Qt::LeftButton);
    Release(form, QPoint(15, 15));
    EXPECT_EQ(a->DoubleClicks, 1);
    ASSERT_EQ(a->Mouse.size(), 4u);
    EXPECT_TRUE(a->Mouse[2].Shift & ssDouble);
}

TEST_F(RoutingTest, DisabledAndHiddenControlsLetTheFormHaveTheClick)
{
    b->SetEnabled(false);
    a->Hide();
    // The three clicks fall on the disabled control, the hidden one and bare form, in that order.
    Click(form, QPoint(55, 12));
    Click(form, QPoint(15, 15));
    Click(form, QPoint(90, 40));
    EXPECT_TRUE(a->Mouse.empty());
    EXPECT_TRUE(b->Mouse.empty());
    ASSERT_EQ(formPresses.size(), 3u);
    EXPECT_EQ(formPresses[0], QPoint(55, 12));
    EXPECT_EQ(formClicks, 3);
}

TEST_F(RoutingTest, HoverSendsEnterAndLeaveOnce)
{
    Move(form, QPoint(12, 12));
    // Still inside a, so it must not enter again. The next move goes straight to b, which leaves a
    // and enters b at once; the last one leaves b.
    Move(form, QPoint(14, 14));
    Move(form, QPoint(55, 15));
    Move(form, QPoint(90, 40));
    EXPECT_EQ(a->Enters, 1);
    EXPECT_EQ(a->Leaves, 1);
    EXPECT_EQ(b->Enters, 1);
    EXPECT_EQ(b->Leaves, 1);
    EXPECT_FALSE(b->MouseInside());
}

TEST_F(RoutingTest, PointerShowsTheCursorOfTheControlUnderIt)
{
    Application().Cursors().SetCursor(100, QCursor(Qt::PointingHandCursor));
    b->SetCursor(100);
    form.SetCursor(crDefault);
    // The cursor is checked after a move because it follows the pointer; over bare form, crDefault
    // gives the arrow.
    Move(form, QPoint(55, 15));
    EXPECT_EQ(form.Widget()->cursor().shape(), Qt::PointingHandCursor);
    Move(form, QPoint(90, 40));
    EXPECT_EQ(form.Widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(RoutingTest, ControlDeletedWhileCapturedIsForgotten)
{
    Press(form, QPoint(15, 15));
    EXPECT_EQ(form.CaptureControl(), a);
    // The form must drop its capture pointer here, or the move and release below would be
    // delivered to freed memory.
    delete a;
    EXPECT_EQ(form.CaptureControl(), nullptr);
    Move(form, QPoint(16, 16), Qt::LeftButton);
    Release(form, QPoint(16, 16));
    EXPECT_TRUE(b->Mouse.empty());
}

TEST(GraphicControlTest, ParentFontFollowsTheFormUntilSetOwn)
{
    TForm form;
    auto* control = new TGraphicControl(&form);
    EXPECT_EQ(control->Parent(), &form);
    TFont big;
    big.Size = 20;
    form.SetFont(big);
    EXPECT_EQ(control->Font().Size, 20);
    TFont own;
    own.Size = 9;
    control->SetFont(own);
    EXPECT_FALSE(control->ParentFont());
    // SetFont on the control turned ParentFont off, so this change of the form's font must not
    // reach it and its size stays 9.
    form.SetFont(TFont());
    EXPECT_EQ(control->Font().Size, 9);
    EXPECT_EQ(form.FindControlOfType<TGraphicControl>(), control);
}

}
