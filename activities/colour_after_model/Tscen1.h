// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Activity 1, colouring after a model: the model on the left is coloured
// region by region, the work picture on the right starts white. The child
// picks a paint pot, fills regions of the work picture and confirms; every
// colour point is then checked, and wrong regions blink one after the other.

#include "activities/common/TColouringForm.h"
#include "platform/TFloodFill.h"

#include <QPoint>

class TKVFrame;
class TKVSprite;
class TKVSpriteCreator;

class Tscen1 : public TColouringForm {
public:
    static constexpr int ScenarioNumber = 1;
    static constexpr int PictureWidth = 300;
    // The colour of a blinking wrong region (0x00BBGGRR), and for how long.
    static constexpr TColor BlinkColor = TColor(0x000055);
    static constexpr TColor White = TColor(0xFFFFFF);
    static constexpr int BlinkMilliseconds = 400;
    // The step of the cycle in which a wrong region blinks.
    static constexpr TGameState BlinkState = gstUserDef1;

    explicit Tscen1(TSession& session, TComponent* owner = nullptr);

    TKVFrame* KVFrame1 = nullptr;
    TKVFrame* KVFrame2 = nullptr;
    TKVSpriteCreator* werksprite1 = nullptr;
    TKVSpriteCreator* werksprite2 = nullptr;

    // The form point over the work picture's pixel (X, Y) of the picture as
    // the model shows it: with mirroring on, that pixel sits at 299 - X.
    QPoint WorkPicturePoint(int x, int y) const;
    // The form point over the model's pixel (X, Y).
    QPoint ModelPicturePoint(int x, int y) const;
    TKVSprite* Model() const;
    TKVSprite* WorkPicture() const;
    // Wrong regions blinked by the last judgement, in order.
    int BlinkCount() const { return m_blinkCount; }

protected:
    // For an activity built on this one: its number, its archive, its
    // resource helper's name and its background. It starts its first
    // exercise itself, once its own parts exist.
    Tscen1(TSession& session, int scenario, const TLayout& layout, TComponent* owner);

    bool GenerateExercise() override;
    void JudgeExercise() override;

private:
    void CreateComponents();
    bool LoadPicture(const QString& name);
    // Judges the colour points from the next one on; a wrong one blinks, and
    // the judging goes on when the blink has ended (BlinkEnded).
    void JudgeOnwards();
    void BlinkEnded();

    int m_blinkCount = 0;
    int m_nextPoint = 0;
    int m_correct = 0;
    // The region that blinks and the colour it gets back.
    TFloodRegion m_blinking;
    TColor m_blinkingColor = 0;
};
