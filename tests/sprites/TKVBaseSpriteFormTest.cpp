// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVBaseSpriteForm.h"

#include "platform/TGraphicControl.h"
#include "sprites/TKVEventHandler.h"
#include "sprites/TKVEventManager.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"
#include "tests/common/TouchScreen.h"
#include "tests/platform/FormTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Collects what happened to sprites, in order.
struct Journal {
    // The callbacks set by Watch write here through this journal, so it must live as long as the
    // watched sprites can raise events.
    std::vector<std::string> entries;
    void Watch(TKVSprite* sprite, const std::string& name)
    {
        // A press marked as part of a double click is logged as .down2, so tests can tell it from
        // an ordinary .down.
        sprite->Events.OnMouseDown = [this, name](TKVSprite*, TMouseButton, TShiftState shift, int, int) {
            entries.push_back(name + (shift & ssDouble ? ".down2" : ".down"));
        };
        sprite->Events.OnMouseUp
            = [this, name](TKVSprite*, TMouseButton, TShiftState, int, int) { entries.push_back(name + ".up"); };
        sprite->Events.OnClick = [this, name](TKVSprite*) { entries.push_back(name + ".click"); };
        sprite->Events.OnDblClick = [this, name](TKVSprite*) { entries.push_back(name + ".dblclick"); };
        sprite->Events.OnPickUp = [this, name](TKVSprite*) { entries.push_back(name + ".pickup"); };
        sprite->Events.OnDrop = [this, name](TKVSprite*) { entries.push_back(name + ".drop"); };
        sprite->Events.OnMouseDrag
            = [this, name](TKVSprite*, TShiftState, int, int) { entries.push_back(name + ".drag"); };
        sprite->Events.OnMouseMoveIn = [this, name](TKVSprite*) { entries.push_back(name + ".in"); };
        sprite->Events.OnMouseMoveOut = [this, name](TKVSprite*) { entries.push_back(name + ".out"); };
    }
    // Returns the events and leaves the list empty, so each check sees only what happened since
    // the one before it.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

using Entries = std::vector<std::string>;

class SpriteFormTest : public testing::Test {
protected:
    SpriteFormTest()
    {
        // The fixture owns the form and deletes it; the sprite control is obtained from the form
        // and is not deleted separately.
        form = new TKVSpriteForm();
        control = form->SpriteControl();
        // Green fills every spot without a sprite or control, so the tests read clGreen as
        // "nothing is drawn here".
        control->SetColor(clGreen);
        form->OnPresented = [this](const TKVRect& area) { presented.push_back(area); };
    }
    // The body runs before the members are destroyed, so events raised while the form goes down
    // still find the journal and the list of areas.
    ~SpriteFormTest() override { delete form; }

    // Surface 0 lies behind the form's own painting and surface 1 in front of it. The sprite gets
    // one element filled with a single colour, and the bounds give both its size and its position.
    TKVSprite* NewSprite(int surface, QRect bounds, TColor color, bool enabled = true)
    {
        auto* sprite = new TKVSprite(control->Surface(surface));
        auto bitmap = std::make_unique<TKVSpriteBitmap>();
        bitmap->SetSize(bounds.width(), bounds.height(), color);
        auto* element = new TKVSpriteElement(sprite);
        element->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
        sprite->MoveTo(bounds.left(), bounds.top());
        sprite->SetEnabled(enabled);
        return sprite;
    }

    // A red sprite "a" and a blue one "b" side by side, watched, on the shown form.
    std::pair<TKVSprite*, TKVSprite*> TwoWatchedSprites()
    {
        // Left to their defaults, both sprites are enabled and lifted by a click rather than by
        // the press.
        TKVSprite* a = NewSprite(1, { 100, 100, 40, 40 }, clRed);
        TKVSprite* b = NewSprite(1, { 300, 100, 40, 40 }, clBlue);
        journal.Watch(a, "a");
        journal.Watch(b, "b");
        ShowAndPaint();
        return { a, b };
    }

    void ShowAndPaint()
    {
        // Showing alone isn't enough: the mouse reaches sprites only after the first paint, which
        // Update carries out. Clearing the list afterwards lets tests count just the areas their
        // own changes cause.
        form->Show();
        form->Update();
        presented.clear();
    }
    QRgb At(int x, int y) { return form->Surface().pixel(x, y); }
    // The keys value says which buttons are held, as in the Windows messages. A move without
    // MK_LBUTTON is a hover, or carries a sprite that was already lifted.
    void Send(uint32_t msg, int x, int y, intptr_t keys = 0) { form->Perform(msg, keys, MakeLParam(x, y)); }
    // Press and release at the same point, so no drag threshold is ever passed.
    void Click(int x, int y)
    {
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Send(WM_LBUTTONUP, x, y);
    }
    QImage RepaintedWhole()
    {
        // The copy has to be taken before the repaint. The caller gets the screen as the partial
        // updates left it, while the form's surface then holds the full repaint to compare with.
        const QImage pieced = form->Surface().copy();
        form->Invalidate();
        form->Update();
        return pieced;
    }

    TKVSpriteForm* form = nullptr;
    TKVSpriteControl* control = nullptr;
    // Areas in the order they were put on the screen, each with exclusive right and bottom edges.
    std::vector<TKVRect> presented;
    Journal journal;
};

TEST_F(SpriteFormTest, LayersStackColourBackgroundFormPaintingAndSprites)
{
    // The squares overlap step by step: red covers 0 to 99, yellow 50 to 149 and blue 80 to 129 in
    // both directions. At 60 yellow must hide red, at 90 blue must hide both, and at 140 only
    // yellow is left.
    NewSprite(0, { 0, 0, 100, 100 }, clRed);
    new ColourControl(form, clYellow, { 50, 50, 100, 100 });
    NewSprite(1, { 80, 80, 50, 50 }, clBlue);
    ShowAndPaint();
    const struct {
        int x;
        int y;
        TColor color;
    } probes[] = {
        { 10, 10, clRed }, // background sprite
        { 60, 60, clYellow }, // the form's painting over it
        { 90, 90, clBlue }, // a normal sprite over both
        { 140, 140, clYellow }, // the painting beside the sprite
        { 300, 300, clGreen }, // the sprite control's colour beneath everything
        { 639, 479, clGreen },
    };
    for (const auto& probe : probes)
        EXPECT_EQ(At(probe.x, probe.y), ColorToQRgb(probe.color)) << probe.x << "," << probe.y;
}

TEST_F(SpriteFormTest, PiecewiseUpdatesMatchAWholeRepaint)
{
    // A demonstration form: a full-size background picture, controls, and
    // pieces that are dragged, recoloured, hidden and blended.
    TKVSprite* picture = NewSprite(0, { 0, 0, 640, 480 }, clWhite);
    // Every seventh row gets a pattern that changes with x and y, so a piece copied from the wrong
    // place shows up as different pixels. A plain white picture would hide such an error.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; ++x)
            picture->Element(0)->Bitmap().ScanLine(y)[x] = uint32_t(x * 0x010203 + y);
    new ColourControl(form, clNavy, { 100, 100, 120, 40 });
    new ColourControl(form, clTeal, { 400, 300, 60, 60 });
    TKVSprite* a = NewSprite(1, { 10, 10, 75, 70 }, clRed);
    TKVSprite* b = NewSprite(1, { 300, 200, 75, 70 }, clBlue);
    // One transparent pixel inside the red piece makes the picture below it show through while the
    // piece moves.
    a->Element(0)->Bitmap().ScanLine(5)[5] = TransparentPixel;
    // This piece is lifted by the press itself, so the sequence below covers both ways of
    // dragging.
    b->SetChildDrag(false);
    ShowAndPaint();

    Click(20, 20); // lift A
    for (int step = 1; step <= 12; ++step)
        Send(WM_MOUSEMOVE, 20 + step * 17, 20 + step * 11);
    Click(20 + 12 * 17, 20 + 12 * 11); // put it down over the navy block
    Send(WM_LBUTTONDOWN, 310, 210, MK_LBUTTON);
    for (int step = 1; step <= 9; ++step)
        Send(WM_MOUSEMOVE, 310 + step * 13, 210 - step * 9, MK_LBUTTON);
    Send(WM_LBUTTONUP, 310 + 9 * 13, 210 - 9 * 9);
    b->ReplaceColor(clBlue, clFuchsia);
    a->SetOpacity(140);
    b->Mirror(true);
    // Puts the half-transparent red piece over the whole teal control, so the blend depends on
    // what was painted underneath.
    a->MoveTo(395, 290);
    // Uncovers columns 0 to 2 on the left, which is where the last check looks for the control's
    // colour.
    picture->MoveBy(3, 0);
    // Shows that the changes really were painted piece by piece; without that the comparison would
    // prove nothing.
    ASSERT_FALSE(presented.empty());

    const QImage pieced = RepaintedWhole();
    EXPECT_TRUE(pieced == form->Surface()) << "piecewise composition differs from a whole repaint";
    EXPECT_EQ(At(1, 1), ColorToQRgb(clGreen)) << "the control colour shows where the picture moved away";
}

TEST_F(SpriteFormTest, AFarJumpRepaintsTwoAreasAndANearMoveOne)
{
    TKVSprite* sprite = NewSprite(1, { 0, 0, 10, 10 }, clRed);
    ShowAndPaint();
    // Outside an update a move paints at once, with no call to Update. The old and new places are
    // far apart and are presented one after the other, the old one first.
    sprite->MoveTo(500, 400);
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[0], TKVRect(0, 0, 10, 10));
    EXPECT_EQ(presented[1], TKVRect(500, 400, 510, 410));
    presented.clear();
    sprite->MoveBy(3, 2);
    ASSERT_EQ(presented.size(), 1u);
    // The old area 500,400 to 510,410 and the new one 503,402 to 513,412 overlap, so they are
    // joined into a single rectangle.
    EXPECT_EQ(presented[0], TKVRect(500, 400, 513, 412));
}

// A 30x30 bitmap, transparent but for a block of colour.
TKVRefPtr<TKVSpriteBitmap> ShapedBitmap(QRect block, TColor color)
{
    // The inclusive loops are right for QRect, whose bottom() and right() name the last row and
    // column inside the block.
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(30, 30, clTransparentPixel);
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
            bitmap->ScanLine(y)[x] = TKVSpriteBitmap::ColorToPixel(color);
    return TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap));
}

TEST_F(SpriteFormTest, AMovedShapedSpriteRepaintsOnlyWhereItsPixelsWereAndAre)
{
    auto* sprite = new TKVSprite(control->Surface(1));
    (new TKVSpriteElement(sprite))->SetBitmap(ShapedBitmap({ 8, 6, 14, 14 }, clRed));
    sprite->MoveTo(100, 100);
    ShowAndPaint();
    sprite->MoveBy(3, 2);
    ASSERT_EQ(presented.size(), 1u);
    // The red block lay at 108,106 to 122,120 and moves to 111,108 to 125,122; the area is the
    // union of the two. Going by the full 30x30 bitmaps would have given 100,100 to 133,132.
    EXPECT_EQ(presented[0], TKVRect(108, 106, 125, 122));
}

TEST_F(SpriteFormTest, AShapedSpriteWhoseImageChangesAsItMovesLeavesNothingBehind)
{
    // Each change takes the red block away from where it was drawn; the
    // pieced-together screen must equal a whole repaint.
    const auto writePixels = [](TKVSprite* sprite) {
        // Clears the whole bitmap and sets one blue pixel outside the old red block. The visible
        // shape thus changes without SetBitmap, and the screen still shows the former one.
        TKVSpriteBitmap& bitmap = sprite->Element(0)->Bitmap();
        bitmap.SetSize(30, 30, clTransparentPixel);
        bitmap.ScanLine(27)[2] = TKVSpriteBitmap::ColorToPixel(clBlue);
    };
    const struct {
        const char* name;
        std::function<void(TKVSprite*)> change;
    } cases[] = {
        { "pixels written, then moved in one update",
            [&](TKVSprite* sprite) {
                // The scope holds the painting back until the block ends, so the area to clear
                // must come from what was last drawn and not from the bitmap's present pixels.
                TKVUpdateScope update(*sprite);
                writePixels(sprite);
                sprite->MoveBy(4, 2);
            } },
        { "moved, then pixels written in one update",
            [&](TKVSprite* sprite) {
                // The same two changes in the opposite order, since the old shape must be
                // remembered whichever comes first.
                TKVUpdateScope update(*sprite);
                sprite->MoveBy(4, 2);
                writePixels(sprite);
            } },
        { "pixels written outside any update, then moved",
            [&](TKVSprite* sprite) {
                writePixels(sprite);
                sprite->MoveBy(4, 2);
            } },
        { "pixels written, the whole form repainted, then moved",
            [&](TKVSprite* sprite) {
                // The full repaint already shows the new pixels, so the move that follows has to
                // start from these and not from the red block.
                writePixels(sprite);
                form->Invalidate();
                form->Update();
                sprite->MoveBy(4, 2);
            } },
        { "a new bitmap set, then moved in one update",
            [](TKVSprite* sprite) {
                TKVUpdateScope update(*sprite);
                // Here the bitmap object itself is exchanged, so a shape remembered for the old
                // one no longer fits.
                sprite->Element(0)->SetBitmap(ShapedBitmap({ 0, 25, 3, 3 }, clBlue));
                sprite->MoveBy(-4, 1);
            } },
        { "a second element shown, the first hidden, then moved",
            [](TKVSprite* sprite) {
                TKVUpdateScope update(*sprite);
                (new TKVSpriteElement(sprite))->SetBitmap(ShapedBitmap({ 25, 0, 4, 4 }, clBlue));
                // Makes the new element the only visible one; the first element's red must vanish
                // although its bitmap didn't change.
                sprite->Element(1)->ShowOnly();
                sprite->MoveBy(2, -3);
            } },
    };
    ShowAndPaint();
    for (const auto& testCase : cases) {
        // Every case works on its own sprite, which is deleted and painted over at the end, so the
        // next case starts from an empty green area.
        auto* sprite = new TKVSprite(control->Surface(1));
        (new TKVSpriteElement(sprite))->SetBitmap(ShapedBitmap({ 8, 6, 14, 14 }, clRed));
        sprite->MoveTo(200, 150);
        form->Update();
        // The block at 8,6 of a sprite at 200,150 covers 208,156 to 221,169, so this point is red
        // at first. After each change it lies outside all blue pixels and must be green.
        ASSERT_EQ(At(215, 160), ColorToQRgb(clRed)) << testCase.name;

        testCase.change(sprite);
        const QImage pieced = RepaintedWhole();
        EXPECT_TRUE(pieced == form->Surface()) << testCase.name;
        // Looks at the screen before the full repaint, so a leftover from the partial update can't
        // be covered up.
        EXPECT_EQ(pieced.pixel(215, 160), ColorToQRgb(clGreen)) << testCase.name;
        delete sprite;
        form->Update();
    }
}

TEST_F(SpriteFormTest, AnOuterUpdateShowsTheChangesOnceAtItsEnd)
{
    TKVSprite* sprite = NewSprite(1, { 40, 40, 20, 20 }, clRed);
    ShowAndPaint();
    // Painting waits until the matching EndUpdate, so the brief hiding never becomes visible.
    sprite->BeginUpdate();
    sprite->Hide();
    sprite->Show();
    sprite->MoveBy(1, 0);
    EXPECT_TRUE(presented.empty());
    sprite->EndUpdate();
    ASSERT_EQ(presented.size(), 1u);
    // The old columns 40 to 59 and the new ones 41 to 60 join into one area ending at 61. Column
    // 60 is newly red and column 40 is uncovered.
    EXPECT_EQ(presented[0], TKVRect(40, 40, 61, 60));
    EXPECT_EQ(At(60, 45), ColorToQRgb(clRed));
    EXPECT_EQ(At(40, 45), ColorToQRgb(clGreen));
}

TEST_F(SpriteFormTest, TheShowEventWaitsForTheFirstPaintAndSoDoesTheMouse)
{
    TKVSprite* sprite = NewSprite(1, { 0, 0, 50, 50 }, clRed);
    journal.Watch(sprite, "s");
    int shown = 0;
    form->OnShow = [&](TForm*) { ++shown; };
    form->Show();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(form->MouseActive());
    // Sent between Show and the first paint, so it must not reach the sprite.
    Click(10, 10);
    EXPECT_TRUE(journal.Take().empty()) << "clicks before the first paint are not routed";
    // The first paint raises the show event and opens the way for the mouse; the same click now
    // arrives.
    form->Update();
    EXPECT_EQ(shown, 1);
    Click(10, 10);
    EXPECT_EQ(journal.Take(), (Entries { "s.down", "s.up", "s.click", "s.pickup" }));
    form->Hide();
    // Hiding also ends the state in which the mouse is routed, so the click above leaves no lifted
    // sprite behind.
    EXPECT_EQ(form->DraggedSprite(), nullptr) << "hiding abandons the drag";
    EXPECT_FALSE(form->MouseActive());
}

TEST_F(SpriteFormTest, ClickToPickUpMovesWithTheGrabOffsetAndSwapsPieces)
{
    auto [a, b] = TwoWatchedSprites();

    // The sprite is grabbed 10,20 from its corner. With the pointer at 210,125 its corner is
    // therefore at 200,105.
    Click(110, 120);
    EXPECT_EQ(journal.Take(), (Entries { "a.down", "a.up", "a.click", "a.pickup" }));
    EXPECT_EQ(form->DraggedSprite(), a);
    Send(WM_MOUSEMOVE, 210, 125);
    EXPECT_EQ(a->X(), 200);
    EXPECT_EQ(a->Y(), 105);
    Send(WM_MOUSEMOVE, 305, 105);
    Click(305, 105);
    // One click hands the drag over: the carried piece is dropped before the clicked one is
    // lifted, so at most one sprite is dragged at any time.
    EXPECT_EQ(journal.Take(), (Entries { "b.in", "b.down", "b.up", "b.click", "a.drop", "b.pickup" }));
    EXPECT_EQ(form->DraggedSprite(), b);
    Click(305, 105);
    EXPECT_EQ(journal.Take(), (Entries { "b.down", "b.up", "b.click", "b.drop" }));
    EXPECT_EQ(form->DraggedSprite(), nullptr);
}

TEST_F(SpriteFormTest, AClickToLiftSpriteIsAlsoDraggedByAPressThatMoves)
{
    TKVSprite* a = NewSprite(1, { 100, 100, 40, 40 }, clRed);
    journal.Watch(a, "a");
    ShowAndPaint();
    // Hover comes and goes as the pointer leads the sprite; only the presses
    // and the drag matter here.
    auto pressEvents = [&] {
        // Reading the events also empties the journal, so the hover entries left out here are gone
        // for later checks as well.
        Entries kept;
        for (const std::string& entry : journal.Take())
            if (!entry.ends_with(".in") && !entry.ends_with(".out"))
                kept.push_back(entry);
        return kept;
    };
    // Past the threshold the press lifts the sprite where it began, as its
    // click would, and the sprite follows with its grab offset.
    Send(WM_LBUTTONDOWN, 110, 120, MK_LBUTTON);
    // Two pixels each way stay under the drag threshold; five pixels to the right, in the next
    // move, pass it.
    Send(WM_MOUSEMOVE, 112, 122, MK_LBUTTON);
    EXPECT_EQ(form->DraggedSprite(), nullptr) << "a jitter is no drag";
    Send(WM_MOUSEMOVE, 115, 120, MK_LBUTTON);
    // The lift raises the same events as a click, including an up while the button is still held.
    // The real release later adds a second up and the drop, but no second click.
    EXPECT_EQ(pressEvents(), (Entries { "a.down", "a.up", "a.click", "a.pickup" }));
    EXPECT_EQ(form->DraggedSprite(), a);
    // The offset is taken from the press at 110,120, not from where the threshold was passed: 115
    // - 10 and 120 - 20 give 105,100.
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(105, 100));
    Send(WM_MOUSEMOVE, 210, 125, MK_LBUTTON);
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(200, 105));
    Send(WM_LBUTTONUP, 210, 125);
    EXPECT_EQ(pressEvents(), (Entries { "a.up", "a.drop" }));
    EXPECT_EQ(form->DraggedSprite(), nullptr);
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(200, 105)) << "dropped where the button was let go";

    // A press with a jitter under the threshold is still the click that
    // lifts; afterwards a move with no button held only carries the sprite.
    Send(WM_LBUTTONDOWN, 210, 125, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 212, 128, MK_LBUTTON);
    Send(WM_LBUTTONUP, 212, 128);
    // This time the release lifts the sprite, at 212,128 with its corner at 200,105, so the offset
    // is 12,23. The move to 260,160 then puts it at 248,137.
    EXPECT_EQ(pressEvents(), (Entries { "a.down", "a.up", "a.click", "a.pickup" }));
    Send(WM_MOUSEMOVE, 260, 160);
    EXPECT_EQ(form->DraggedSprite(), a);
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(248, 137));
    Click(260, 160);
    EXPECT_EQ(pressEvents(), (Entries { "a.down", "a.up", "a.click", "a.drop" }));
    Send(WM_MOUSEMOVE, 300, 200);
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(248, 137)) << "a move with no button lifts nothing";
}

TEST_F(SpriteFormTest, PressDragReleaseDropsOnlyOverASprite)
{
    TKVSprite* a = NewSprite(1, { 100, 100, 40, 40 }, clRed);
    // With this off, the press lifts the sprite and the release drops it, without a second click.
    a->SetChildDrag(false);
    journal.Watch(a, "a");
    ShowAndPaint();
    Send(WM_LBUTTONDOWN, 110, 110, MK_LBUTTON);
    EXPECT_EQ(journal.Take(), (Entries { "a.down", "a.pickup" }));
    // Grabbed 10,10 from the corner, so the pointer at 150,160 puts it at 140,150.
    Send(WM_MOUSEMOVE, 150, 160, MK_LBUTTON);
    EXPECT_EQ(a->X(), 140);
    EXPECT_EQ(a->Y(), 150);
    Send(WM_LBUTTONUP, 150, 160);
    EXPECT_EQ(journal.Take(), (Entries { "a.up", "a.click", "a.drop" }));

    // Without AutoMouse the sprite stays and gets drag events; a release over
    // no sprite leaves it picked up.
    a->SetAutoMouse(false);
    Send(WM_LBUTTONDOWN, 150, 160, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 400, 400, MK_LBUTTON);
    Send(WM_LBUTTONUP, 400, 400);
    // The release is over an empty spot, so the sprite gets neither an up nor a drop and remains
    // the dragged one, although it never moved.
    EXPECT_EQ(journal.Take(), (Entries { "a.down", "a.pickup", "a.drag" }));
    EXPECT_EQ(a->X(), 140);
    EXPECT_EQ(form->DraggedSprite(), a);
}

TEST_F(SpriteFormTest, DisabledSpritesAndEmptySpotsLeaveClicksToTheForm)
{
    TKVSprite* a = NewSprite(1, { 0, 0, 50, 50 }, clRed, false);
    journal.Watch(a, "a");
    int formDowns = 0;
    form->OnMouseDown = [&](TForm*, TMouseButton, TShiftState, int, int) { ++formDowns; };
    ShowAndPaint();
    // A disabled sprite is passed over as if it weren't there, so the press goes to the form's own
    // handler.
    Click(10, 10);
    EXPECT_EQ(formDowns, 1);
    EXPECT_TRUE(journal.Take().empty());
    a->SetEnabled(true);
    // Once enabled the sprite takes the press and the form's count stays at 1; a press on an empty
    // spot raises it to 2.
    Click(10, 10);
    EXPECT_EQ(formDowns, 1);
    Click(300, 300);
    EXPECT_EQ(formDowns, 2);
}

TEST_F(SpriteFormTest, ADoubleClickIsAMarkedPressAndADoubleClickEvent)
{
    TKVSprite* a = NewSprite(1, { 0, 0, 50, 50 }, clRed);
    journal.Watch(a, "a");
    ShowAndPaint();
    // The message is sent alone, without the first click and without a release. That is why there
    // is no up or click and the sprite still counts as pressed.
    Send(WM_LBUTTONDBLCLK, 10, 10, MK_LBUTTON);
    EXPECT_EQ(journal.Take(), (Entries { "a.down2", "a.dblclick" }));
    EXPECT_EQ(form->PressedSprite(), a);
}

TEST_F(SpriteFormTest, HoverFollowsThePointerAndShowsTheSpriteCursor)
{
    TKVSprite* a = NewSprite(1, { 0, 0, 50, 50 }, clRed);
    a->SetCursor(100);
    journal.Watch(a, "a");
    ShowAndPaint();
    Send(WM_MOUSEMOVE, 10, 10);
    EXPECT_EQ(form->HoverSprite(), a);
    // A result of 1 tells the system that the cursor has been set, so it doesn't put the default
    // one back.
    EXPECT_EQ(form->Perform(WM_SETCURSOR, 0, HTCLIENT), 1) << "a sprite cursor handles the message";
    Send(WM_MOUSEMOVE, 200, 10);
    EXPECT_EQ(form->HoverSprite(), nullptr);
    EXPECT_EQ(journal.Take(), (Entries { "a.in", "a.out" }));
    Send(WM_MOUSEMOVE, 10, 10);
    journal.Take();
    // No mouse message follows: changing the sprite must itself raise the out event and clear the
    // hover.
    a->SetEnabled(false);
    EXPECT_EQ(form->HoverSprite(), nullptr) << "disabling re-evaluates the hover at once";
    EXPECT_EQ(journal.Take(), (Entries { "a.out" }));
}

// A tap lifts a click-to-lift sprite and the next tap puts it down where
// the finger is; the finger leaves no hover behind.
TEST_F(SpriteFormTest, TapsLiftAndDropAndLeaveNoHover)
{
    TKVSprite* a = NewSprite(1, { 100, 100, 40, 40 }, clRed);
    journal.Watch(a, "a");
    ShowAndPaint();
    // The in and out around the lift belong to the finger, which has no position once it leaves
    // the screen. Keeping the hover would leave the sprite marked under a pointer that is gone.
    TouchTap(*form, { 110, 120 });
    EXPECT_EQ(journal.Take(), (Entries { "a.in", "a.down", "a.up", "a.click", "a.pickup", "a.out" }));
    EXPECT_EQ(form->DraggedSprite(), a);
    EXPECT_EQ(form->HoverSprite(), nullptr);
    EXPECT_TRUE(form->PointerIsTouch());
    TouchTap(*form, { 300, 200 });
    EXPECT_EQ(journal.Take(), (Entries { "a.down", "a.up", "a.click", "a.drop" }));
    // The first tap was 10,20 from the corner, so the second at 300,200 leaves the sprite at
    // 290,180.
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(290, 180)) << "put down with the offset it was lifted by";
    EXPECT_EQ(form->DraggedSprite(), nullptr);
    Send(WM_MOUSEMOVE, 10, 10);
    EXPECT_FALSE(form->PointerIsTouch()) << "the mouse is no finger";
}

// Two children touch two pieces at once: the first finger drags its piece,
// the second lifts nothing, and neither its moves nor its lifting move or
// drop the piece the first one holds.
TEST_F(SpriteFormTest, TheSecondFingerNeitherLiftsNorMovesNorDrops)
{
    auto [a, b] = TwoWatchedSprites();
    TFingers fingers(*form);
    // The first finger holds the left piece 10,10 from its corner and moves 20 to the right, far
    // enough to lift it. The second rests on the other piece by then.
    fingers.Press(0, { 110, 110 }).Press(1, { 310, 110 }).Move(0, { 130, 110 });
    EXPECT_EQ(form->DraggedSprite(), a);
    fingers.Move(1, { 400, 300 }).Move(1, { 410, 310 });
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(120, 100)) << "the second finger does not carry the piece";
    // Lifting a finger normally drops the carried piece; here it must not, because this finger
    // didn't lift it.
    fingers.Release(1, { 410, 310 });
    EXPECT_EQ(form->DraggedSprite(), a) << "nor does its lifting drop it";
    fingers.Move(0, { 210, 210 }).Release(0, { 210, 210 });
    EXPECT_EQ(form->DraggedSprite(), nullptr);
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(200, 200));
    // The second piece must get no event at all, not even a press or a hover.
    for (const std::string& entry : journal.Take())
        EXPECT_FALSE(entry.starts_with("b.")) << entry;
    EXPECT_EQ(QPoint(b->X(), b->Y()), QPoint(300, 100));
}

TEST_F(SpriteFormTest, MovingTheControlResetsTheOriginAndRepaintsAll)
{
    NewSprite(1, { 0, 0, 10, 10 }, clRed);
    ShowAndPaint();
    control->SetLeft(5);
    form->Invalidate();
    form->Update();
    // Sprites are placed relative to the control, so the red square at 0 to 9 now appears at 5 to
    // 14 on the form.
    EXPECT_EQ(control->OriginX(), 5);
    // Lets any repaint requested during the first one take place before the pixels are read.
    form->Update();
    EXPECT_EQ(At(5, 0), ColorToQRgb(clRed));
    EXPECT_EQ(At(14, 0), ColorToQRgb(clRed));
    EXPECT_EQ(At(15, 0), ColorToQRgb(clGreen));
}

TEST_F(SpriteFormTest, CompositionOpacityBlendsOverSilver)
{
    ShowAndPaint();
    control->SpriteBackground()->SetOpacity(128);
    form->Invalidate();
    form->Update();
    const TKVMulTable& mul = MulTable();
    // The weights 128 and 127 add up to 255. The green channel mixes 0x80 with silver's 0xC0,
    // while red and blue get only the silver part. Using the same table keeps the rounding equal.
    const int green = mul[128][0x80] + mul[127][0xC0];
    const int other = mul[127][0xC0];
    EXPECT_EQ(At(0, 0), qRgb(other, green, other));
}

TEST_F(SpriteFormTest, DestroyedSpritesAreForgotten)
{
    TKVSprite* a = NewSprite(1, { 0, 0, 50, 50 }, clRed);
    ShowAndPaint();
    Click(10, 10);
    ASSERT_EQ(form->DraggedSprite(), a);
    // Deleted while it is being carried: the form must drop its pointers to it, or the next move
    // would use a destroyed object. The place it covered is also repainted without a call to
    // Update.
    delete a;
    EXPECT_EQ(form->DraggedSprite(), nullptr);
    EXPECT_EQ(form->HoverSprite(), nullptr);
    Send(WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(At(5, 5), ColorToQRgb(clGreen));
}

class Recorder : public TKVEventHandler {
public:
    // The log belongs to the test and is shared by its recorders, so the order of entries shows
    // who was asked first. A value of 0 for consumes matches no message sent here.
    Recorder(TComponent* owner, std::string name, std::vector<std::string>& log, uint32_t consumes)
        : TKVEventHandler(owner)
        , m_name(std::move(name))
        , m_log(log)
        , m_consumes(consumes)
    {
    }
    bool HandleMessage(TMessage& message) override
    {
        m_log.push_back(m_name + ":" + std::to_string(message.Msg));
        // Returning true uses the message up: neither later handlers nor the sprites get it.
        return message.Msg == m_consumes;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    uint32_t m_consumes;
};

TEST_F(SpriteFormTest, HandlersSeeKeyboardAndMouseFirstInPriorityOrder)
{
    std::vector<std::string> log;
    auto* first = new Recorder(form, "first", log, WM_LBUTTONDOWN);
    auto* second = new Recorder(form, "second", log, 0);
    TKVSprite* a = NewSprite(1, { 0, 0, 50, 50 }, clRed);
    journal.Watch(a, "a");
    ShowAndPaint();
    // Nothing registers the handlers explicitly; creating them with the form as owner is enough
    // for the manager to know them.
    EXPECT_EQ(form->EventManager()->HandlerCount(), 2);
    EXPECT_EQ(form->EventManager()->Name(), QStringLiteral("TheEventManager"));
    EXPECT_TRUE(log.empty()) << "paint messages are never offered";

    Send(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    // 513 is WM_LBUTTONDOWN. The second handler has no entry because the first consumed the
    // message before it was asked.
    EXPECT_EQ(log, (Entries { "first:513" }));
    EXPECT_TRUE(journal.Take().empty()) << "a consumed message never reaches the sprites";
    log.clear();
    // Lower values are asked first, so -1 moves this handler ahead of the one created before it.
    // 256 is WM_KEYDOWN and 257 is WM_KEYUP.
    second->SetPriority(-1);
    form->Perform(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(log, (Entries { "second:256", "first:256" }));
    log.clear();
    second->SetEnabled(false);
    form->Perform(WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(log, (Entries { "first:257" }));
    delete first;
    // The remaining handler is disabled and still counted: disabling skips it for messages but
    // doesn't remove it, while deleting does.
    EXPECT_EQ(form->EventManager()->HandlerCount(), 1);
}

// A manager that the form's code frees is never used again: the next message
// gets a new manager, which takes the handlers over.
TEST_F(SpriteFormTest, AFreedEventManagerIsReplacedByANewOne)
{
    std::vector<std::string> log;
    new Recorder(form, "only", log, 0);
    ShowAndPaint();
    // Puts the first manager to use before it is freed, so the next message can't simply be its
    // first.
    form->Perform(WM_KEYDOWN, VK_SPACE, 0);
    delete form->EventManager();
    log.clear();
    form->Perform(WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(log, (Entries { "only:257" }));
    // The handler is known to the new manager once and not twice, so a message reaches it a single
    // time.
    EXPECT_EQ(form->EventManager()->HandlerCount(), 1);
}

}
