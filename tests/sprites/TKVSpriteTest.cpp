// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSprite.h"

#include "sprites/TKVSortedObjectList.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteSurface.h"

#include <gtest/gtest.h>

namespace {

// A picture whose every pixel tells its own position: 0x00YYYXXX.
TKVRefPtr<TKVSpriteBitmap> Picture(int width, int height)
{
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(width, height, clBlack);
    // The column takes the low 12 bits and the row the bits above, so both must stay below 4096 to
    // remain readable. Pixel (100, 50) becomes 50 << 12 | 100 = 0x032064.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->ScanLine(y)[x] = uint32_t(y << 12 | x);
    return TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap));
}

TKVRefPtr<TKVSpriteBitmap> Filled(int width, int height, TColor color)
{
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(width, height, color);
    return TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap));
}

// The constructor attaches the element to the sprite, so each call adds the next index, and a
// higher index is drawn over a lower one. The offset is relative to the sprite: left 20 on a
// sprite at x 30 ends up at x 50 on the surface.
TKVSpriteElement* AddElement(TKVSprite& sprite, TKVRefPtr<TKVSpriteBitmap> bitmap, int left = 0, int top = 0)
{
    auto* element = new TKVSpriteElement(&sprite);
    element->SetBitmap(std::move(bitmap));
    element->MoveBy(left, top);
    return element;
}

// A surface without a control keeps every flushed area in its InvalidRect.
class SurfaceFixture : public testing::Test {
protected:
    SurfaceFixture() { surface.SetBoundsRect(TKVRect(0, 0, 640, 480)); }

    // Creating, filling and moving the sprite can all dirty the surface, so the invalid area is
    // cleared last and a test sees only its own changes. A test that adds further elements has to
    // clear it again.
    TKVSprite* NewSprite(int width, int height, TColor color, int x = 0, int y = 0)
    {
        auto* sprite = new TKVSprite(&surface);
        AddElement(*sprite, Filled(width, height, color));
        sprite->MoveTo(x, y);
        surface.ClearInvalidRect();
        return sprite;
    }

    // The test framework builds a new fixture for each test, so levels and sprite counts start
    // from an empty surface.
    TKVSpriteSurface surface;
};

// The keys 5, 3, 5, 1 sort to 1, 3, 5, 5. The two fives come from items 0 and 2 and must keep that
// order.
TEST(TKVSortedObjectList, EqualKeysKeepTheOrderTheyWereAddedIn)
{
    struct Item {
        int key;
    };
    Item items[] = { { 5 }, { 3 }, { 5 }, { 1 } };
    TKVSortedObjectList<Item, int> list;
    list.SetKeyOf([](const Item* item) { return item->key; });
    list.SetCompare([](const int& a, const int& b) { return a - b; });
    for (Item& item : items)
        list.Add(&item);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0], &items[3]);
    EXPECT_EQ(list[1], &items[1]);
    EXPECT_EQ(list[2], &items[0]);
    EXPECT_EQ(list[3], &items[2]);
    int index = -1;
    EXPECT_TRUE(list.Find(5, index));
    EXPECT_EQ(index, 2) << "Find gives the lowest index with an equal key";
    // A failed search still sets the index, to the place where the key would belong: 4 comes after
    // 1 and 3, so it gets 2.
    EXPECT_FALSE(list.Find(4, index));
    EXPECT_EQ(index, 2);
    // The insert position lies behind all equal keys, here at the end of the list. This is what
    // keeps equal items in the order of adding.
    EXPECT_TRUE(list.FindInsertPos(5, index));
    EXPECT_EQ(index, 4);
    EXPECT_THROW(list[4], ERangeError);
}

TEST(TKVSortedObjectList, DefaultsKeepInsertionOrderAndANewOrderResorts)
{
    struct Item {
        int key;
    };
    Item items[] = { { 2 }, { 9 }, { 4 }, { 7 }, { 1 } };
    TKVSortedObjectList<Item, int> list;
    list.SetKeyOf([](const Item* item) { return item->key; });
    for (Item& item : items)
        list.Add(&item);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[i], &items[i]);
    // Until now no comparison was set, so items were simply appended. Setting one on a filled list
    // must sort what is already there, and b - a puts the largest key first.
    list.SetCompare([](const int& a, const int& b) { return b - a; });
    const int descending[] = { 9, 7, 4, 2, 1 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[i]->key, descending[i]);
}

TEST(TKVSortedObjectList, AnOwningListDeletesWhatItRemoves)
{
    // The counter is shared and declared outside the inner block, so it can still be read after
    // the list and its items are gone.
    auto counter = std::make_shared<int>(0);
    struct Counted {
        std::shared_ptr<int> deaths;
        ~Counted() { ++*deaths; }
    };
    {
        // The argument true makes the list the owner. Remove deletes the first item, and the
        // list's own destructor deletes the second at the end of the block, which brings the count
        // from 1 to 2.
        TKVSortedObjectList<Counted> list(true);
        auto* first = new Counted { counter };
        list.Add(first);
        list.Add(new Counted { counter });
        list.Remove(first);
        EXPECT_EQ(*counter, 1);
    }
    EXPECT_EQ(*counter, 2);
}

TEST_F(SurfaceFixture, HitTestingSkipsDisabledAndSeesThroughTransparentPixels)
{
    TKVSprite* bottom = NewSprite(50, 50, clRed);
    TKVSprite* top = NewSprite(50, 50, clBlue);
    // Both sprites lie at (0, 0), so surface and bitmap coordinates are the same here. Only the
    // upper sprite gets the hole, which lets a click at (10, 10) reach the lower one.
    top->Element(0)->Bitmap().ScanLine(10)[10] = TransparentPixel;

    EXPECT_EQ(surface.SpriteAt({ 10, 10 }, true), nullptr) << "new sprites are not enabled";
    EXPECT_EQ(surface.SpriteAt({ 10, 10 }, false), top);
    bottom->SetEnabled(true);
    top->SetEnabled(true);
    EXPECT_EQ(surface.SpriteAt({ 10, 10 }, true), top) << "TransparentClick hits anywhere in the bounds";
    top->SetTransparentClick(false);
    EXPECT_EQ(surface.SpriteAt({ 10, 10 }, true), bottom);
    EXPECT_EQ(surface.SpriteAt({ 11, 10 }, true), top);
    // The right edge is exclusive: a sprite 50 wide covers x 0 to 49.
    EXPECT_EQ(surface.SpriteAt({ 50, 10 }, true), nullptr);
    top->Hide();
    EXPECT_EQ(surface.SpriteAt({ 11, 10 }, true), bottom);
}

// Starting from a, b, c, the order becomes c, a, b, then a, b, c because 99 is limited to the top
// level, and then b, c, a. After SetLevel(-1), a is still at 2. A sprite without a surface has
// level -1, and setting its level changes nothing.
TEST_F(SurfaceFixture, LevelsAreTheStackingOrder)
{
    TKVSprite* a = NewSprite(10, 10, clRed);
    TKVSprite* b = NewSprite(10, 10, clRed);
    TKVSprite* c = NewSprite(10, 10, clRed);
    c->SetLevel(0);
    EXPECT_EQ(surface.Sprite(0), c);
    EXPECT_EQ(a->Level(), 1);
    c->SetLevel(99);
    EXPECT_EQ(surface.Sprite(2), c);
    a->BringToFront();
    EXPECT_EQ(surface.Sprite(0), b);
    EXPECT_EQ(surface.Sprite(2), a);
    a->SetLevel(-1);
    EXPECT_EQ(a->Level(), 2);
    TKVSprite loose;
    EXPECT_EQ(loose.Level(), -1);
    loose.SetLevel(0);
    EXPECT_EQ(loose.Level(), -1);
}

TEST_F(SurfaceFixture, CuttingAPieceTakesTheRectangleToTheElementOrigin)
{
    TKVSprite picture(&surface);
    AddElement(picture, Picture(300, 280));
    // The value differs from the piece's opacity, so the check below would notice if the source's
    // opacity were carried over.
    picture.Element(0)->SetOpacity(100);
    TKVSprite piece(&surface);
    piece.CopyElements(picture, true, 0, 0, TKVRect(100, 50, 200, 150));
    ASSERT_EQ(piece.ElementCount(), 1);
    TKVSpriteElement* element = piece.Element(0);
    EXPECT_EQ(element->BoundsRect(), TKVRect(0, 0, 100, 100));
    // Each pixel of the source encodes its position, so a cut that is off by one row or column
    // fails. With exclusive right and bottom edges, the last pixel (99, 99) comes from (199, 149).
    EXPECT_EQ(element->Bitmap().ScanLine(0)[0], picture.Element(0)->Bitmap().ScanLine(50)[100]);
    EXPECT_EQ(element->Bitmap().ScanLine(99)[99], picture.Element(0)->Bitmap().ScanLine(149)[199]);
    EXPECT_EQ(element->Opacity(), piece.Opacity()) << "attaching gives the element its sprite's opacity";
    EXPECT_EQ(piece.BoundsRect(), TKVRect(0, 0, 100, 100));
}

TEST_F(SurfaceFixture, CopiesShareTheBitmapUntilOneIsRecoloured)
{
    TKVSprite* source = NewSprite(20, 10, clRed, 5, 6);
    source->SetEnabled(true);
    source->Events.OnClick = [](TKVSprite*) {};
    source->Tag = 42;
    TKVSprite copy(source, 0, 0);
    EXPECT_EQ(copy.Surface(), &surface);
    EXPECT_EQ(copy.X(), 5);
    EXPECT_TRUE(copy.Enabled());
    EXPECT_TRUE(bool(copy.Events.OnClick));
    EXPECT_EQ(copy.Tag, 0) << "tags are not copied";
    ASSERT_EQ(copy.ElementCount(), 1);
    EXPECT_EQ(copy.Element(0)->SharedBitmap().Get(), source->Element(0)->SharedBitmap().Get());
    // One reference belongs to the source's element and one to the copy's.
    EXPECT_EQ(source->Element(0)->Bitmap().RefCount(), 2);

    // Recolouring must first give the copy a bitmap of its own, otherwise the source would turn
    // lime as well. The source's count then drops back to 1.
    copy.ReplaceColor(clRed, clLime);
    EXPECT_EQ(copy.GetPixel(0, 0), clLime);
    EXPECT_EQ(source->GetPixel(0, 0), clRed);
    EXPECT_EQ(source->Element(0)->Bitmap().RefCount(), 1);
}

TEST_F(SurfaceFixture, RotatedAndBlurredCopiesGetTheirOwnPictures)
{
    TKVSprite* source = NewSprite(20, 10, clRed);
    TKVSprite turned(source, 90, 0);
    // The turn is about the sprite's origin and takes (x, y) to (y, -x). The 20 by 10 area
    // therefore becomes 10 wide and 20 high, and lies above the origin.
    EXPECT_EQ(turned.Element(0)->BoundsRect(), TKVRect(0, -20, 10, 0));
    EXPECT_EQ(turned.GetPixel(0, -20), clRed);
    EXPECT_EQ(source->Element(0)->Bitmap().RefCount(), 1);
    TKVSprite blurred(source, 0, 1.5);
    EXPECT_EQ(blurred.Width(), 20);
    EXPECT_NE(blurred.Element(0)->SharedBitmap().Get(), source->Element(0)->SharedBitmap().Get());
}

TEST_F(SurfaceFixture, GetPixelTakesTheTopmostOpaqueElement)
{
    TKVSprite sprite(&surface);
    AddElement(sprite, Filled(10, 10, clRed));
    AddElement(sprite, Filled(10, 10, clBlue), 5, 0);
    // The upper element starts at x 5, so column 1 of its bitmap is x 6 of the sprite. Both
    // elements overlap from 5 to 9, only the upper one covers 10 to 14, and 15 is outside.
    sprite.Element(1)->Bitmap().ScanLine(0)[1] = TransparentPixel;
    EXPECT_EQ(sprite.GetPixel(4, 0), clRed);
    EXPECT_EQ(sprite.GetPixel(5, 0), clBlue);
    EXPECT_EQ(sprite.GetPixel(6, 0), clRed) << "a transparent pixel of the upper element shows the lower";
    EXPECT_EQ(sprite.GetPixel(14, 0), clBlue);
    EXPECT_EQ(sprite.GetPixel(15, 0), clTransparentPixel);
    sprite.Element(1)->Hide();
    EXPECT_EQ(sprite.GetPixel(5, 0), clRed);
}

TEST_F(SurfaceFixture, MirrorKeepsOrMovesTheLeftEdge)
{
    TKVSprite* sprite = NewSprite(80, 10, clRed);
    // Scan lines hold blue in the low byte, so this one marked pixel reads back as clBlue and
    // shows where column 0 went.
    sprite->Element(0)->Bitmap().ScanLine(0)[0] = 0x000000FF;
    sprite->Mirror(true);
    EXPECT_EQ(sprite->BoundsRect().Left, 0);
    EXPECT_EQ(sprite->GetPixel(79, 0), clBlue);
    // Without keeping the left edge, the mirror axis is the sprite's origin: the area 0 to 80
    // becomes -80 to 0, and the marked pixel goes from 79 to -80.
    sprite->Mirror(false);
    EXPECT_EQ(sprite->BoundsRect().Left, -80);
    EXPECT_EQ(sprite->GetPixel(-80, 0), clBlue);
}

TEST_F(SurfaceFixture, AChangeInvalidatesTheOldAndNewPlace)
{
    TKVSprite* sprite = NewSprite(10, 10, clRed, 20, 20);
    sprite->MoveTo(25, 22);
    // This is the union of the old place (20, 20, 30, 30) and the new one (25, 22, 35, 32).
    EXPECT_EQ(surface.InvalidRect(), TKVRect(20, 20, 35, 32));
    surface.ClearInvalidRect();
    // Moved and hidden in one update: the old place must still be repainted.
    sprite->BeginUpdate();
    sprite->MoveTo(100, 100);
    sprite->Hide();
    sprite->EndUpdate();
    EXPECT_TRUE(surface.InvalidRect().Intersects(TKVRect(25, 22, 35, 32)));
}

TEST_F(SurfaceFixture, DestroyingAnElementOrSpriteRepaintsItsPlace)
{
    TKVSprite* sprite = NewSprite(10, 10, clRed, 30, 40);
    AddElement(*sprite, Filled(5, 5, clBlue), 20, 0);
    // AddElement dirtied the surface after NewSprite had cleared it.
    surface.ClearInvalidRect();
    delete sprite->Element(1);
    EXPECT_EQ(sprite->ElementCount(), 1);
    EXPECT_TRUE(surface.InvalidRect().Intersects(TKVRect(50, 40, 55, 45)));
    surface.ClearInvalidRect();
    delete sprite;
    EXPECT_EQ(surface.SpriteCount(), 0);
    // The exact rectangle also shows that the deleted element no longer counts in the sprite's
    // bounds, which would otherwise reach to x 55.
    EXPECT_EQ(surface.InvalidRect(), TKVRect(30, 40, 40, 50));
}

TEST_F(SurfaceFixture, AnElementMovedToAnotherSpriteLeavesItsOldAreaDirty)
{
    TKVSprite* first = NewSprite(10, 10, clRed, 0, 0);
    TKVSprite* second = NewSprite(10, 10, clRed, 200, 0);
    TKVSpriteElement* extra = AddElement(*first, Filled(10, 10, clBlue), 50, 0);
    // Gives the first sprite an opacity other than the second's, so that the element's change of
    // opacity can be seen.
    first->SetOpacity(77);
    surface.ClearInvalidRect();
    extra->SetSprite(second);
    EXPECT_EQ(first->BoundsRect(), TKVRect(0, 0, 10, 10));
    // The element keeps its offset of 50 in the new sprite and covers 250 to 260, which stretches
    // the bounds from 210 to 260.
    EXPECT_EQ(second->BoundsRect(), TKVRect(200, 0, 260, 10));
    EXPECT_EQ(extra->Opacity(), 255) << "the element takes its new sprite's opacity";
    EXPECT_TRUE(surface.InvalidRect().Intersects(TKVRect(50, 0, 60, 10)));
}

// A direction arrow of four frames whose archive held only the first two: a
// frame never loaded is nothing, and showing it shows nothing.
TEST_F(SurfaceFixture, AFrameThatWasNeverLoadedShowsNothing)
{
    // Both frames fill the same area, so the colour alone tells which one is shown. Going from
    // frame 1 back to 0 also checks that a hidden frame becomes visible again.
    TKVSprite* arrow = NewSprite(10, 10, clRed);
    AddElement(*arrow, Filled(10, 10, clBlue));
    const struct {
        int Frame;
        TColor Shown; // clBlack: nothing drawn
    } cases[] = { { 1, clBlue }, { 0, clRed }, { 3, clBlack }, { 2, clBlack }, { -1, clBlack } };
    for (const auto& shown : cases) {
        SCOPED_TRACE(shown.Frame);
        EXPECT_EQ(arrow->Element(shown.Frame) != nullptr, shown.Frame == 0 || shown.Frame == 1);
        ASSERT_NO_THROW(arrow->ShowOnlyElement(shown.Frame));
        TKVSpriteBitmap screen;
        screen.SetSize(10, 10, clBlack);
        arrow->DrawTo(screen, 0, 0);
        // Scan lines hold pixels rather than TColor values, so the expected colour is converted
        // first. The screen starts black and stays so when no frame is drawn.
        EXPECT_EQ(screen.ScanLine(5)[5], TKVSpriteBitmap::ColorToPixel(shown.Shown));
        EXPECT_EQ(arrow->GetPixel(5, 5) != clTransparentPixel, shown.Shown != clBlack);
    }
}

TEST(TKVSprite, CoordinatesNearTheLimitsRaise)
{
    TKVSprite sprite;
    // The position 2147483646 is itself accepted, but adding 5 would pass the 32-bit limit. The
    // move must raise before it stores anything, so X keeps its old value.
    sprite.MoveTo(std::numeric_limits<int32_t>::max() - 1, 0);
    EXPECT_THROW(sprite.MoveBy(5, 0), EIntOverflow);
    EXPECT_EQ(sprite.X(), std::numeric_limits<int32_t>::max() - 1);
}

}
