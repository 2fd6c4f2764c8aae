// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The smallest activity the shared layers can be built on: its exercise is
// the chosen picture and every answer is right.

#include "activities/common/TScenFormQuilo.h"
#include "activities/common/TScenPicture.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"

#include <memory>

class SharedLayerForm : public TScenFormQuilo {
public:
    explicit SharedLayerForm(TSession& session)
        : TScenFormQuilo(session, 1)
    {
        StartFirstExercise();
    }

    // A sprite of its own showing a Width x Height image in Color.
    TKVSprite* NewSprite(int width, int height, TColor color) { return NewSprite(Image(width, height, color)); }
    TKVSprite* NewSprite(std::unique_ptr<TKVSpriteBitmap> image)
    {
        auto* creator = new TKVSpriteCreator(this);
        TScenPicture::SetImage(*creator->Sprite(), std::move(image));
        creator->Sprite()->SetAutoTransparent(false);
        return creator->Sprite();
    }
    static std::unique_ptr<TKVSpriteBitmap> Image(int width, int height, TColor color)
    {
        auto image = std::make_unique<TKVSpriteBitmap>();
        image->SetSize(width, height, color);
        return image;
    }

protected:
    bool GenerateExercise() override
    {
        ChooseExercisePicture();
        return true;
    }
    void JudgeExercise() override { ShowJudgement(true); }
    void SetInputEnabled(bool) override { }
};
