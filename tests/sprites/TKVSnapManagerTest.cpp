// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSnapManager.h"

#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"

#include <gtest/gtest.h>

namespace {

// Drives snap points and sprite pieces with mouse messages on one form and checks where a piece is
// caught, where it is placed and which events fire. The fixture builds the form first and then a
// manager on it; points and pieces are built on the same form, so a point finds the manager
// without being told. Dragging tests set up their points, call ShowAndPaint and only then send
// press, move and release. Watch writes each event to a shared log, so a test can compare the
// order of events as one list.
class SnapTest : public testing::Test {
protected:
    SnapTest()
    {
        form = new TKVSpriteForm();
        manager = new TKVSnapManager(form);
    }
    // Only the form is deleted here; the manager and points were built with it as their argument,
    // and the pieces with one of its surfaces. This happens before the log member is destroyed, so
    // a handler that ran during it would still find the log.
    ~SnapTest() override { delete form; }

    TKVSnapPoint* NewPoint(QRect area)
    {
        auto* point = new TKVSnapPoint(form);
        point->SetBounds(area.left(), area.top(), area.width(), area.height());
        return point;
    }
    TKVSprite* NewPiece(int width, int height, bool childDrag)
    {
        auto* sprite = new TKVSprite(form->SpriteControl()->Surface(1));
        auto bitmap = std::make_unique<TKVSpriteBitmap>();
        bitmap->SetSize(width, height, clRed);
        (new TKVSpriteElement(sprite))->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
        sprite->SetEnabled(true);
        // With false, a press lifts the piece at once; with true, the press goes to the sprite
        // routing and the lift follows on release.
        sprite->SetChildDrag(childDrag);
        return sprite;
    }
    void ShowAndPaint()
    {
        form->Show();
        form->Update();
    }
    void Send(uint32_t msg, int x, int y)
    {
        form->Perform(msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MakeLParam(x, y));
    }
    void Watch(TKVSnapPoint* point, const std::string& name)
    {
        point->OnPickUp = [this, name](TGraphicControl*) { log.push_back(name + ".pickup"); };
        point->OnDragTo = [this, name](TGraphicControl*) { log.push_back(name + ".dragto"); };
        point->OnDraggedTo = [this, name](TGraphicControl*) { log.push_back(name + ".draggedto"); };
        point->OnDragFrom = [this, name](TGraphicControl*) { log.push_back(name + ".dragfrom"); };
        point->OnDraggedFrom = [this, name](TGraphicControl*) { log.push_back(name + ".draggedfrom"); };
    }

    TKVSpriteForm* form = nullptr;
    TKVSnapManager* manager = nullptr;
    std::vector<std::string> log;
};

TEST_F(SnapTest, TheEllipseCatchesStrictlyInside)
{
    TKVSnapPoint* point = NewPoint({ 100, 100, 100, 50 });
    ASSERT_EQ(point->Manager(), manager) << "a point placed on the manager's form joins it";
    EXPECT_EQ(point->SnapX(), 150);
    EXPECT_EQ(point->SnapY(), 125);
    // A 10 x 10 piece whose centre is at the given point.
    const struct {
        // The half axes are 50 and 25 around (150, 125). A centre at x 199 is 49 away, and 49 / 50
        // is below 1, so it is caught; at 200 it lies on the curve itself and is not.
        int cx;
        int cy;
        bool caught;
    } cases[] = { { 199, 125, true }, { 200, 125, false }, { 150, 149, true }, { 150, 150, false }, { 101, 125, true },
        { 100, 125, false } };
    for (const auto& c : cases)
        EXPECT_EQ(point->Catches(c.cx - 5, c.cy - 5, 10, 10), c.caught) << c.cx << "," << c.cy;
    point->SetSnapStyle(snapStyleRectangle);
    EXPECT_TRUE(point->Catches(194, 140, 10, 10));
    EXPECT_FALSE(point->Catches(195, 140, 10, 10));
}

TEST_F(SnapTest, DetectionCornersAndOffsetsMoveTheHotSpot)
{
    TKVSnapPoint* point = NewPoint({ 100, 100, 20, 20 });
    point->SetSnapStyle(snapStyleRectangle);
    // Each position puts the chosen hot spot of a 40 x 30 piece exactly on (100, 100): for the
    // bottom right corner 60 + 40 and 70 + 30. One pixel further left gives 99, outside the area.
    const struct {
        TKVSnapDetect detect;
        int x;
        int y;
    } cases[] = { { snapDetectdTopLeft, 100, 100 }, { snapDetectTopRight, 60, 100 }, { snapDetectBottomLeft, 100, 70 },
        { snapDetectBottomRight, 60, 70 }, { snapDetectCentered, 80, 85 } };
    for (const auto& c : cases) {
        point->SetSnapDetect(c.detect);
        EXPECT_TRUE(point->Catches(c.x, c.y, 40, 30)) << c.detect;
        EXPECT_FALSE(point->Catches(c.x - 1, c.y, 40, 30)) << c.detect;
    }
    point->SetSnapDetect(snapDetectCentered);
    // The offset is added to the hot spot: 70 + 20 + 10 is 100, the first column that catches.
    point->SetOffsetX(10);
    EXPECT_TRUE(point->Catches(70, 85, 40, 30)) << "a centre 10 pixels to the left is caught";
}

TEST_F(SnapTest, AlignmentPlacesTheSprite)
{
    TKVSnapPoint* point = NewPoint({ 100, 200, 60, 40 });
    TKVSprite* piece = NewPiece(20, 10, false);
    const struct {
        TKVSnapAlignment alignment;
        int x;
        int y;
    } cases[]
        = { { snapAlignCentered, 120, 215 }, { snapAlignCenteredTop, 120, 200 }, { snapAlignCenteredBottom, 120, 230 },
              { snapAlignCenteredLeft, 100, 215 }, { snapAlignCenteredRight, 140, 215 }, { snapAlignTopLeft, 100, 200 },
              { snapAlignTopRight, 140, 200 }, { snapAlignBottomLeft, 100, 230 }, { snapAlignBottomRight, 140, 230 } };
    for (const auto& c : cases) {
        // Taking the piece off first makes SetSprite place it afresh for each alignment. Centred
        // gives 100 + (60 - 20) / 2 = 120 and 200 + (40 - 10) / 2 = 215.
        point->SetSprite(nullptr);
        point->SetSnapAlignment(c.alignment);
        point->SetSprite(piece);
        EXPECT_EQ(piece->X(), c.x) << c.alignment;
        EXPECT_EQ(piece->Y(), c.y) << c.alignment;
    }
}

TEST_F(SnapTest, ManagerValuesAreReplacedByFixedOnes)
{
    EXPECT_EQ(manager->SnapAlignment(), snapAlignCentered);
    EXPECT_EQ(manager->SnapStyle(), snapStyleEllipse);
    // A manager cannot defer to itself, so the value that means "as the manager has it" is stored
    // as a fixed choice, which for alignment and style is not the default checked above.
    manager->SetSnapAlignment(snapAlignManager);
    manager->SetSnapStyle(snapStyleManager);
    manager->SetSnapDetect(snapDetectManager);
    EXPECT_EQ(manager->SnapAlignment(), snapAlignBottomRight);
    EXPECT_EQ(manager->SnapStyle(), snapStyleRectangle);
    EXPECT_EQ(manager->SnapDetect(), snapDetectCentered);
    TKVSnapPoint* point = NewPoint({ 0, 0, 10, 10 });
    EXPECT_EQ(point->EffectiveAlignment(), snapAlignBottomRight);
    point->SetManager(nullptr);
    EXPECT_EQ(point->EffectiveAlignment(), snapAlignCentered);
    EXPECT_EQ(point->EffectiveStyle(), snapStyleEllipse);
    EXPECT_TRUE(manager->Points().empty());
}

TEST_F(SnapTest, PressDragReleaseSettlesOnTheFirstFreePointOrGoesBack)
{
    TKVSnapPoint* home = NewPoint({ 0, 0, 100, 100 });
    TKVSnapPoint* first = NewPoint({ 300, 300, 100, 100 });
    TKVSnapPoint* second = NewPoint({ 320, 320, 100, 100 });
    Watch(home, "home");
    Watch(first, "first");
    Watch(second, "second");
    TKVSprite* piece = NewPiece(40, 20, false);
    home->SetSprite(piece);
    EXPECT_EQ(piece->X(), 30);
    EXPECT_EQ(piece->Y(), 40);
    ShowAndPaint();

    // The press is 20 pixels right of the piece's left edge at 30, hence the drag offset of -20; a
    // move to 360 then puts the piece at 340.
    Send(WM_LBUTTONDOWN, 50, 50);
    EXPECT_TRUE(manager->Dragging());
    EXPECT_EQ(home->Sprite(), nullptr);
    EXPECT_EQ(form->DraggedSprite(), piece);
    EXPECT_EQ(form->DragOffsetX(), -20);
    // The piece's centre is now at (360, 360), inside both ellipses, whose centres are (350, 350)
    // and (370, 370).
    Send(WM_MOUSEMOVE, 360, 360);
    EXPECT_EQ(piece->X(), 340);
    Send(WM_LBUTTONUP, 360, 360);
    EXPECT_EQ(log, (std::vector<std::string> { "home.pickup", "first.dragto", "first.draggedto" }))
        << "of two overlapping free points the first attached wins";
    EXPECT_EQ(first->Sprite(), piece);
    EXPECT_EQ(piece->X(), 330);
    EXPECT_EQ(piece->Y(), 340);
    EXPECT_EQ(form->DraggedSprite(), nullptr);
    log.clear();

    Send(WM_LBUTTONDOWN, 350, 350);
    // No point lies under this place, so the release sends the piece back to first and raises the
    // from events instead of the to events.
    Send(WM_MOUSEMOVE, 600, 50);
    Send(WM_LBUTTONUP, 600, 50);
    EXPECT_EQ(log, (std::vector<std::string> { "first.pickup", "first.dragfrom", "first.draggedfrom" }));
    EXPECT_EQ(first->Sprite(), piece);
    EXPECT_EQ(piece->X(), 330) << "back on its place, aligned again";
}

TEST_F(SnapTest, ClickToPickUpLiftsOnReleaseAndSettlesOnTheNextClick)
{
    TKVSnapPoint* home = NewPoint({ 0, 0, 100, 100 });
    TKVSnapPoint* target = NewPoint({ 200, 0, 100, 100 });
    TKVSprite* piece = NewPiece(40, 20, true);
    home->SetSprite(piece);
    ShowAndPaint();
    Send(WM_LBUTTONDOWN, 50, 50);
    EXPECT_FALSE(manager->Dragging()) << "the press passes to the sprite routing";
    Send(WM_LBUTTONUP, 50, 50);
    EXPECT_TRUE(manager->Dragging());
    Send(WM_MOUSEMOVE, 250, 50);
    Send(WM_LBUTTONDOWN, 250, 50);
    Send(WM_LBUTTONUP, 250, 50);
    EXPECT_FALSE(manager->Dragging());
    EXPECT_EQ(target->Sprite(), piece);
    EXPECT_EQ(form->DraggedSprite(), nullptr);
}

TEST_F(SnapTest, DisabledPointsAndLoosePiecesTakeNoPart)
{
    TKVSnapPoint* home = NewPoint({ 0, 0, 100, 100 });
    TKVSprite* piece = NewPiece(40, 20, false);
    home->SetSprite(piece);
    home->SetEnabled(false);
    TKVSprite* loose = NewPiece(10, 10, false);
    loose->MoveTo(500, 400);
    ShowAndPaint();
    Send(WM_LBUTTONDOWN, 50, 50);
    EXPECT_FALSE(manager->Dragging());
    EXPECT_EQ(form->DraggedSprite(), nullptr) << "the press is consumed without effect";
    Send(WM_LBUTTONDOWN, 505, 405);
    EXPECT_EQ(form->DraggedSprite(), nullptr);
    // The same press that did nothing under a manager must work once it is gone, so the point and
    // the manager are deleted by hand and the pointer is cleared.
    delete home;
    delete manager;
    manager = nullptr;
    Send(WM_LBUTTONDOWN, 505, 405);
    EXPECT_EQ(form->DraggedSprite(), loose) << "without a manager the routing picks it up";
}

}
