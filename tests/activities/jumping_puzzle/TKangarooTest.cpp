// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/jumping_puzzle/TKangaroo.h"

#include "platform/TBitmap.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteSurface.h"

#include <gtest/gtest.h>

namespace {

// A 4x2 kangaroo: a black column on its left edge (so a turn shows), the
// rest white.
class TKangarooTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.SetBoundsRect(TKVRect(0, 0, 640, 480));
        sprite = new TKVSprite(&surface);
        sprite->SetAutoTransparent(false);
        TBitmap bitmap(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                bitmap.ScanLine(y)[x] = x == 0 ? 0x925500 : 0xFFFFFF; // the brown coat on the left
        sprite->AddBitmap(bitmap, true);
    }

    TColor Left() const { return sprite->GetPixel(0, 0); }
    TColor Right() const { return sprite->GetPixel(3, 0); }

    // The surface owns its sprites.
    TKVSpriteSurface surface;
    TKVSprite* sprite = nullptr;
};

}

TEST_F(TKangarooTest, TurnsOnlyWhenItFacesTheOtherWay)
{
    TKangaroo kangaroo(*sprite);
    // Made facing play: mirrored once, the black edge is now on the right.
    EXPECT_TRUE(kangaroo.FacingPlay());
    EXPECT_EQ(Right(), TKangaroo::Coat);
    kangaroo.TurnToPlay();
    EXPECT_EQ(Right(), TKangaroo::Coat);
    kangaroo.TurnToHelp();
    EXPECT_FALSE(kangaroo.FacingPlay());
    EXPECT_EQ(Left(), TKangaroo::Coat);
    kangaroo.TurnToHelp();
    EXPECT_EQ(Left(), TKangaroo::Coat);
    kangaroo.TurnToPlay();
    EXPECT_TRUE(kangaroo.FacingPlay());
    EXPECT_EQ(Right(), TKangaroo::Coat);
}

TEST_F(TKangarooTest, ColoursThroughRightWrongAndPlay)
{
    TKangaroo kangaroo(*sprite);
    // Help shown, then a wrong answer: it turns to play and goes red.
    kangaroo.TurnToHelp();
    kangaroo.ShowWrong();
    EXPECT_TRUE(kangaroo.FacingPlay());
    EXPECT_EQ(Right(), TKangaroo::Red);
    EXPECT_EQ(Left(), clWhite);
    // Play resumes: black again, facing play.
    kangaroo.TurnToHelp();
    kangaroo.Restore();
    EXPECT_TRUE(kangaroo.FacingPlay());
    EXPECT_EQ(Right(), TKangaroo::Coat);
    // A right answer: green, and green goes back to black for the next exercise.
    kangaroo.ShowRight();
    EXPECT_EQ(Right(), TKangaroo::Green);
    kangaroo.Restore();
    EXPECT_EQ(Right(), TKangaroo::Coat);
    EXPECT_EQ(Left(), clWhite);
}
