// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteCreator.h"

#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"

#include <gtest/gtest.h>

namespace {

// Follows one creator from its construction on a form to its deletion: its sprite starts on
// surface 1, takes its position from SetBounds and changes to surface 0 when it becomes
// background. A second creator then serves as the source for AddControlImage.
TEST(TKVSpriteCreator, MakesASpriteOnTheFormAndKeepsOnlyTheFileName)
{
    TKVSpriteForm form;
    auto* creator = new TKVSpriteCreator(&form);
    ASSERT_NE(creator->Sprite(), nullptr);
    EXPECT_EQ(creator->Sprite()->Surface(), form.SpriteControl()->Surface(1));
    EXPECT_EQ(form.SpriteControl()->Name(), QStringLiteral("TheSpriteControl"));
    creator->SetResourceName(QStringLiteral("C:\\pictures\\verfpot.bmp"));
    EXPECT_EQ(creator->ResourceName(), QStringLiteral("verfpot.bmp"));
    creator->SetResourceName(QStringLiteral("/data/pots/rood.bmp"));
    EXPECT_EQ(creator->ResourceName(), QStringLiteral("rood.bmp"));
    EXPECT_EQ(creator->Sprite()->ElementCount(), 0) << "a name the helper cannot deliver keeps an empty sprite";

    creator->SetBounds(30, 40, 100, 100);
    EXPECT_EQ(creator->Sprite()->X(), 30);
    EXPECT_EQ(creator->Width(), 0) << "at run time the creator covers no area";
    creator->SetBackground(true);
    EXPECT_EQ(creator->Sprite()->Surface(), form.SpriteControl()->Surface(0));

    // The sprite pointer has to be fetched before the delete, since the creator cannot be asked
    // for it afterwards. Index 0 shows that the sprite is still listed on surface 0.
    TKVSprite* sprite = creator->Sprite();
    delete creator;
    EXPECT_EQ(form.SpriteControl()->Surface(0)->IndexOf(sprite), 0) << "the sprite outlives its creator";

    TKVSprite copy;
    auto* other = new TKVSpriteCreator(&form);
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(4, 3, clRed);
    (new TKVSpriteElement(other->Sprite()))->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
    copy.AddControlImage(other, true);
    EXPECT_EQ(copy.Width(), 4);
    // In a picture of 4 by 3, (3, 2) is the last pixel, so the far corner was copied too.
    EXPECT_EQ(copy.GetPixel(3, 2), clRed);
}

}
