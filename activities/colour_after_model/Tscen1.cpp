// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/colour_after_model/Tscen1.h"

#include "activities/common/TScenPicture.h"
#include "controls/TKVFrame.h"
#include "controls/TKVSpeedButton.h"
#include "data/TQuiloFiles.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

// Shows a coloured model beside a work picture and checks the child's colouring point by point. An
// exercise loads one picture into both sprites and colours only the model. Judging compares the
// two at each colour point; a wrong one fills its region with the blink colour and leaves the rest
// to the sequencer, whose BlinkState step ends in BlinkEnded, which restores the colour and judges
// on. One judgement thus spans several calls and keeps its place in the members.
Tscen1::Tscen1(TSession& session, TComponent* owner)
    : Tscen1(session, ScenarioNumber,
        { QStringLiteral("P1Scen1.krf"), QStringLiteral("Scen10ResourceHelper"), QStringLiteral("scen1de.bmp") }, owner)
{
    StartFirstExercise();
}

// Builds the parts but starts no exercise: while a base constructor runs, virtual calls such as
// GenerateExercise do not yet reach the derived class.
Tscen1::Tscen1(TSession& session, int scenario, const TLayout& layout, TComponent* owner)
    : TColouringForm(session, scenario, layout, owner)
{
    CreateComponents();
    beertje->SetSpriteVisible(false);
    KVGameStateSequencer->Items().Add(QStringLiteral("BlinkWrongRegion"), BlinkState, BlinkMilliseconds,
        [this](TKVGameStateSequencer*, const QString&) { BlinkEnded(); });
}

void Tscen1::CreateComponents()
{
    KVFrame1 = NewFrame(QStringLiteral("KVFrame1"), QRect(10, 10, 306, 286));
    KVFrame2 = NewFrame(QStringLiteral("KVFrame2"), QRect(324, 9, 306, 286));
    werksprite1 = NewPicture(QStringLiteral("werksprite1"), *KVFrame1, 6);
    werksprite1->SetSpriteEnabled(false);
    werksprite2 = NewPaintedPicture(QStringLiteral("werksprite2"), *KVFrame2, 7);
    CreatePots();
    aantalkleurpunten_label = NewCountLabel(QStringLiteral("aantalkleurpunten_label"), QPoint(11, 300));
    aantal_gekleurd_label = NewCountLabel(QStringLiteral("aantal_gekleurd_label"), QPoint(563, 300));
    CreateZoom(QPoint(523, 351), Above(*KVFrame2));
    CreateConfirmButton(ActivityResourceHelper);
}

TKVSprite* Tscen1::Model() const { return werksprite1->Sprite(); }
TKVSprite* Tscen1::WorkPicture() const { return werksprite2->Sprite(); }

QPoint Tscen1::ModelPicturePoint(int x, int y) const { return TScenPicture::FormPoint(*Model(), x, y, false); }

QPoint Tscen1::WorkPicturePoint(int x, int y) const
{
    return TScenPicture::FormPoint(*WorkPicture(), x, y, MirrorOn());
}

bool Tscen1::GenerateExercise()
{
    PrepareExercise();
    antwoordknop->SetVisible(true);
    if (!ChooseLoadablePicture([this](const QString& name) { return LoadPicture(name); }))
        return false;
    ResetCounts(0);
    Pots().ShowSelection();
    return true;
}

bool Tscen1::LoadPicture(const QString& name)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    if (!LoadPictures(name, { Model(), WorkPicture() }))
        return false;
    // Only the work picture is mirrored; the model and the colour points keep the coordinates of
    // the file.
    if (MirrorOn())
        WorkPicture()->Mirror(true);
    if (ColorPointCount > 0)
        ColourFromPoints(Model(), ColorPointCount, ColorPoints);
    return true;
}

void Tscen1::JudgeExercise()
{
    m_nextPoint = 0;
    m_correct = 0;
    m_blinkCount = 0;
    JudgeOnwards();
}

void Tscen1::JudgeOnwards()
{
    TKVSprite& work = *WorkPicture();
    const TKVSpriteBitmap* workImage = TScenPicture::Image(work);
    const int width = workImage ? workImage->Width() : PictureWidth;
    const int count = std::clamp(ColorPointCount, 0, TQuiloFile::MaxPoints);
    while (m_nextPoint < count) {
        // The index moves on before the check, so that after a blink the judging resumes at the
        // next point and does not blink this one again without end.
        const TQuiloPoint point = ColorPoints[size_t(m_nextPoint++)];
        // In a mirrored picture 300 wide, the model's column 10 lies at 300 - 1 - 10 = 289.
        const int workX = MirrorOn() ? width - 1 - point.X : point.X;
        // Read before the region is filled below: it is both the colour judged and the one
        // BlinkEnded puts back.
        m_blinkingColor = TScenPicture::PixelAt(work, workX, point.Y);
        if (TScenPicture::PixelAt(*Model(), point.X, point.Y) == m_blinkingColor) {
            ++m_correct;
            continue;
        }
        ++m_blinkCount;
        m_blinking = TScenPicture::RegionAt(work, workX, point.Y);
        {
            TKVUpdateScope update(*TheSpriteControl->Surface(1));
            TScenPicture::FillRegion(work, m_blinking, BlinkColor);
        }
        PlayActionSound(QStringLiteral("keyclik.wav"));
        // The cycle takes the judging up again once the region has blinked.
        KVGameStateSequencer->JumpToGameState(BlinkState);
        return;
    }
    // Reached only when no point is left; with 12 points and one wrong, 11 == 12 fails.
    ShowJudgement(m_correct == count);
}

// The colour goes back before the judging goes on, because a later point may lie in the same
// region and is read from the work picture.
void Tscen1::BlinkEnded()
{
    {
        TKVUpdateScope update(*TheSpriteControl->Surface(1));
        TScenPicture::FillRegion(*WorkPicture(), m_blinking, m_blinkingColor);
    }
    JudgeOnwards();
}
