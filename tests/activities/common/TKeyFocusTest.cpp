// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TKeyFocus.h"

#include "activities/common/TScenPicture.h"
#include "controls/TKVFocusFrame.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteForm.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the focus ring as a sprite on a bare form: where it lies, which pixels it paints and
// which sprites it covers. ShowAround takes the rectangle to mark, and the sprite grows by one
// ring width on each side of it. The tests keep a reference to that sprite while the ring is
// shown, moved and hidden, so the ring has to reuse one sprite throughout. Each ShowAround also
// has to lift it above the others again.
TEST(TKeyFocusTest, RingsLieRoundTheMarkedRectangleAndLeaveItsInsideClear)
{
    auto form = std::make_unique<TKVSpriteForm>();
    TKeyFocus focus(*form, 20);
    EXPECT_FALSE(focus.Visible());

    const QRect marked(100, 80, 50, 40);
    focus.ShowAround(marked);
    ASSERT_TRUE(focus.Visible());
    EXPECT_EQ(focus.Around(), marked);
    const TKVSprite& sprite = *focus.Sprite()->Sprite();
    constexpr int ring = TKVFocusFrame::RingWidth;
    EXPECT_EQ(sprite.Left(), marked.left() - ring);
    EXPECT_EQ(sprite.Top(), marked.top() - ring);
    EXPECT_EQ(sprite.Width(), marked.width() + 2 * ring);
    EXPECT_FALSE(sprite.Enabled()) << "a click goes to what the ring marks";

    const TKVSpriteBitmap& image = *TScenPicture::Image(sprite);
    // Half way down the image a row crosses only the left and right bands. Read from x = 0 it
    // gives outer, middle and outer colour, and is clear from x = ring on, where the marked
    // rectangle begins.
    const int middle = image.Height() / 2;
    EXPECT_EQ(image.GetPixel(0, middle), TKVFocusFrame::OuterColor);
    EXPECT_EQ(image.GetPixel(TKVFocusFrame::OuterWidth, middle), TKVFocusFrame::MiddleColor);
    EXPECT_EQ(image.GetPixel(ring - 1, middle), TKVFocusFrame::OuterColor);
    EXPECT_EQ(image.GetPixel(ring, middle), clTransparentPixel);
    EXPECT_EQ(image.GetPixel(image.Width() - 1, middle), TKVFocusFrame::OuterColor);

    focus.ShowAround(marked.translated(30, 0));
    EXPECT_EQ(sprite.Left(), marked.left() + 30 - ring);
    focus.Hide();
    EXPECT_FALSE(focus.Visible());
    EXPECT_TRUE(focus.Around().isEmpty());
}

// An activity makes its pictures after its keys: the ring still shows over
// the region it marks, whatever level the picture was given.
TEST(TKeyFocusTest, RingShowsOverSpritesMadeAfterIt)
{
    auto form = std::make_unique<TKVSpriteForm>();
    TKeyFocus focus(*form, 20);
    auto* picture = new TKVSpriteCreator(form.get());
    picture->SetLevel(6);
    const TKVSprite& ring = *focus.Sprite()->Sprite();
    // Makes sure the picture starts out above the ring; otherwise the comparison after ShowAround
    // would prove nothing.
    ASSERT_GT(picture->Sprite()->Level(), ring.Level());
    focus.ShowAround(QRect(10, 10, 40, 30));
    EXPECT_GT(ring.Level(), picture->Sprite()->Level());
    // Puts the picture on top once more, so a ring raised only when first shown would now be
    // covered.
    picture->Sprite()->BringToFront();
    focus.ShowAround(QRect(60, 10, 40, 30));
    EXPECT_GT(ring.Level(), picture->Sprite()->Level()) << "also when the ring moves on";
}

} // namespace
