// SPDX-License-Identifier: GPL-3.0-or-later
// The system pointer: the counted hide and show, confinement and capture.
#include "platform/TMouse.h"

#include "FormTestSupport.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

bool PointerHidden()
{
    // Qt returns null when no override cursor is set, which counts as visible, as does an override
    // of any shape but blank.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

TEST(MouseTest, ShowCursorCountsAndHidesBelowZero)
{
    // The count is shared by the whole process. The absolute numbers below hold only if earlier
    // tests left it balanced at 0.
    const int start = TMouse::CursorCount();
    ASSERT_EQ(start, 0);
    struct Step {
        bool Show;
        int Count;
        bool Hidden;
    } steps[] = {
        { false, -1, true },
        { false, -2, true },
        { true, -1, true }, // two hides need two shows
        { true, 0, false },
        { true, 1, false },
        { false, 0, false },
    };
    // Each step builds on the count the one before left: 0, -1, -2, -1, 0, 1, 0. The pointer is
    // hidden exactly while the count is negative, and the last step leaves 0 for the tests that
    // follow.
    for (const Step& step : steps) {
        EXPECT_EQ(TMouse::ShowCursor(step.Show), step.Count);
        EXPECT_EQ(PointerHidden(), step.Hidden) << "count " << step.Count;
    }
}

TEST(MouseTest, ScreenCursorOverridesEveryWindowUntilReset)
{
    // The cursor is registered under its number first, so that SetScreenCursor can find it by 102.
    Application().Cursors().SetCursor(102, QCursor(Qt::WaitCursor));
    Application().SetScreenCursor(102);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    TMouse::ShowCursor(false);
    EXPECT_TRUE(PointerHidden()) << "hiding wins over the screen cursor";
    // Showing again must bring back the wait cursor, not merely drop the blank one, so the screen
    // cursor has to be remembered while hidden.
    TMouse::ShowCursor(true);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Also clears the override for later tests, which share the same application.
    Application().SetScreenCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(MouseTest, ClipCursorPutsThePointerBackInside)
{
    // Moving the pointer and reading it back shows whether the platform obeys. Otherwise the
    // positions below could not be checked.
    TMouse::SetCursorPos(QPoint(10, 10));
    if (TMouse::GetCursorPos() != QPoint(10, 10))
        GTEST_SKIP() << "this window system does not let programs move the pointer";
    // The rectangle covers x 100 to 149 and y 100 to 139, so a pointer at (10, 10) goes to the
    // nearest corner, (100, 100).
    TMouse::ClipCursor(QRect(100, 100, 50, 40));
    EXPECT_EQ(TMouse::GetCursorPos(), QPoint(100, 100)) << "confining moves the pointer in";
    TMouse::SetCursorPos(QPoint(500, 120));
    // True means the pointer was outside and has been put back: x 500 becomes 149, the last column
    // inside, while y 120 already fits. The second call finds nothing to correct and returns
    // false.
    EXPECT_TRUE(TMouse::EnforceClip());
    EXPECT_EQ(TMouse::GetCursorPos(), QPoint(149, 120)) << "the right edge is exclusive";
    EXPECT_FALSE(TMouse::EnforceClip());
    TMouse::ClipCursor(QRect());
    EXPECT_FALSE(TMouse::ClipRect().has_value()) << "an empty rectangle releases";
    TMouse::SetCursorPos(QPoint(500, 500));
    EXPECT_FALSE(TMouse::EnforceClip());
}

TEST(MouseTest, CaptureBelongsToOneFormAndEndsWithIt)
{
    // Made on the heap so that it can be destroyed while it still holds the capture.
    auto* first = new TForm();
    TForm second;
    first->Show();
    second.Show();
    TMouse::SetCapture(first);
    EXPECT_EQ(TMouse::GetCapture(), first);
    TMouse::SetCapture(&second);
    EXPECT_EQ(TMouse::GetCapture(), &second);
    TMouse::ReleaseCapture();
    EXPECT_EQ(TMouse::GetCapture(), nullptr);
    TMouse::SetCapture(first);
    // The capture has to be dropped along with the form, or GetCapture would return a dangling
    // pointer.
    delete first;
    EXPECT_EQ(TMouse::GetCapture(), nullptr);
}

TEST(MouseTest, CapturingFormGetsMouseMessagesMeantForOthers)
{
    TForm capturing;
    TForm other;
    // The forms lie side by side without overlapping, so a press on the second is outside the
    // first and can reach it only through the capture.
    capturing.SetBounds(0, 0, 640, 480);
    other.SetBounds(700, 0, 640, 480);
    capturing.Show();
    other.Show();
    std::vector<QPoint> captured;
    int otherPresses = 0;
    capturing.OnMouseDown = [&](TForm*, TMouseButton, TShiftState, int x, int y) { captured.push_back({ x, y }); };
    other.OnMouseDown = [&](TForm*, TMouseButton, TShiftState, int, int) { ++otherPresses; };

    TMouse::SetCapture(&capturing);
    Press(other, QPoint(10, 20));
    Release(other, QPoint(10, 20));
    TMouse::ReleaseCapture();
    // The same press after the release goes to the form under it, which leaves one press for each
    // form.
    Press(other, QPoint(10, 20));
    Release(other, QPoint(10, 20));

    ASSERT_EQ(captured.size(), 1u);
    // The captured point is in the capturing form's own client coordinates, converted by way of
    // the screen, so it may lie beyond that form's edges.
    EXPECT_EQ(captured[0], capturing.ScreenToClient(other.Widget()->mapToGlobal(QPoint(10, 20))));
    EXPECT_EQ(otherPresses, 1);
}

TEST(MouseTest, FormCoordinatesRoundTripThroughTheScreen)
{
    TForm form;
    form.SetBounds(30, 40, 1280, 960); // scale 2
    form.Show();
    // At scale 2 a logical point covers two by two device pixels: one pixel further is still (100,
    // 50), two pixels further is (101, 51).
    const QPoint screen = form.ClientToScreen(QPoint(100, 50));
    EXPECT_EQ(form.ScreenToClient(screen), QPoint(100, 50));
    EXPECT_EQ(form.ScreenToClient(screen + QPoint(1, 1)), QPoint(100, 50));
    EXPECT_EQ(form.ScreenToClient(screen + QPoint(2, 2)), QPoint(101, 51));
}

}

namespace {

// A window system that does not let programs move the pointer (Wayland): the
// pointer stays where the user puts it, but the program sees it held inside
// the clip rectangle, so what follows it stays in the window.
TEST(MouseTest, WhereThePointerCannotBeHeldTheProgramSeesItHeld)
{
    TMouse::SetCursorPos(QPoint(10, 10));
    if (TMouse::GetCursorPos() != QPoint(10, 10))
        GTEST_SKIP() << "this window system does not let the test place the pointer";
    TForm capturing;
    capturing.SetBounds(0, 0, 640, 480);
    capturing.Show();
    TForm other;
    other.SetBounds(700, 0, 640, 480);
    other.Show();
    std::vector<QPoint> moves;
    capturing.OnMouseMove = [&](TForm*, TShiftState, int x, int y) { moves.push_back({ x, y }); };

    // Set before ClipCursor, which would otherwise really move the pointer. The override is
    // process-wide and is taken back at the end of the test.
    TMouse::OverridePointerCanBeMoved(false);
    // This QRect constructor counts both corners as inside, so the held range is x 100 to 200 and
    // y 100 to 150 in client points.
    const QRect clip(capturing.ClientToScreen(QPoint(100, 100)), capturing.ClientToScreen(QPoint(200, 150)));
    TMouse::ClipCursor(clip);
    EXPECT_EQ(QCursor::pos(), QPoint(10, 10)) << "confining does not move the pointer";
    EXPECT_EQ(TMouse::GetCursorPos(), clip.topLeft()) << "but it is read inside";
    TMouse::SetCursorPos(QPoint(300, 300));
    EXPECT_EQ(QCursor::pos(), QPoint(10, 10)) << "the program cannot move it";
    // False because nothing is moved: the clip acts only on the position that is read, and the
    // real pointer stays at (10, 10).
    EXPECT_FALSE(TMouse::EnforceClip());
    EXPECT_EQ(QCursor::pos(), QPoint(10, 10));

    // Moves inside the capturing form and over another window arrive held.
    TMouse::SetCapture(&capturing);
    Move(capturing, capturing.Presentation().LogicalToDevice(QPoint(150, 120)));
    Move(capturing, capturing.Presentation().LogicalToDevice(QPoint(600, 20)));
    Move(other, QPoint(10, 400));
    TMouse::ReleaseCapture();
    // The first move is inside the clip and arrives unchanged. (600, 20) is held to (200, 100),
    // and the move over the other form, to the right of the clip and below it, to the bottom right
    // corner (200, 150).
    const std::vector<QPoint> expected = { { 150, 120 }, { 200, 100 }, { 200, 150 } };
    EXPECT_EQ(moves, expected);

    // No value releases the clip, as the empty rectangle does in the test above.
    TMouse::ClipCursor(std::nullopt);
    EXPECT_EQ(TMouse::GetCursorPos(), QPoint(10, 10)) << "released, the real position counts again";
    TMouse::OverridePointerCanBeMoved(std::nullopt);
}

}
