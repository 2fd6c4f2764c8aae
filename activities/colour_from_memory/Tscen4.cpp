// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/colour_from_memory/Tscen4.h"

#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TKVResourceHelper.h"
#include "desktop/TKVCursors.h"
#include "platform/TTimer.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

namespace {

constexpr int MeterLeft = 10;
constexpr int MeterTop = 302;
constexpr int MeterWidth = 306;
constexpr int MeterLevel = 11;

}

Tscen4::Tscen4(TSession& session, TComponent* owner)
    : Tscen1(session, ScenarioNumber,
        { QStringLiteral("P1scen4.krf"), QStringLiteral("scen40ResourceHelper"), QStringLiteral("scen4de.bmp") }, owner)
{
    KVFrame2->SetBounds(324, 10, KVFrame2->Width(), KVFrame2->Height());
    werksprite2->SetBounds(KVFrame2->Left() + 3, KVFrame2->Top() + 3, 0, 0);

    TKVSprite* model = Model();
    model->SetCursor(crHand);
    model->SetChildDrag(false);
    model->SetAutoMouse(false);
    model->Events.OnClick = [this](TKVSprite*) { werksprite1Click(); };

    m_countdown = std::make_unique<TModelCountdown>(
        *this, QPoint(MeterLeft, MeterTop), MeterWidth, MeterLevel, CountdownInterval);
    m_countdown->OnTick = [this] { CountdownTick(); };
    hulpsprite = m_countdown->hulpsprite;
    RzMeter1 = m_countdown->RzMeter1;
    hulpknoptimer = m_countdown->hulpknoptimer;

    hulpknop->SetResourceHelper(ActivityResourceHelper);
    hulpknop->SetBounds(8, 432, 60, 40);
    hulpknop->SetResourceName(QStringLiteral("hulp.bmp"));
    hulpknop->SetVisible(true);
    hulpknop->SetEnabled(false);
    hulpknop->OnClick = [this](TGraphicControl*) { hulpknopClick(); };

    aantal_gekleurd_label->SetVisible(false);
    oogjes->SetSpriteVisible(false);
    StartFirstExercise();
}

Tscen4::~Tscen4()
{
    // Nothing of the countdown may run while the form goes.
    if (m_countdown)
        m_countdown->StopAndHide();
}

bool Tscen4::GenerateExercise()
{
    Model()->SetVisible(true);
    if (!Tscen1::GenerateExercise())
        return false;
    // The countdown starts only when a picture was really loaded.
    ShowModel();
    return true;
}

void Tscen4::ShowModel()
{
    // Phase 1 makes later calls of SetInputEnabled keep both buttons off. They are also switched
    // off directly below, because a help request arrives while they are enabled.
    m_modelPhase = 1;
    hulpknop->SetEnabled(false);
    antwoordknop->SetEnabled(false);
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    Model()->SetVisible(true);
    m_countdown->Begin(TModelCountdown::phHelp);
}

void Tscen4::CountdownTick()
{
    // Earlier ticks change nothing. A full countdown of 167 steps at 100 milliseconds lasts about
    // 16.7 seconds.
    if (m_countdown->Countdown > 0)
        return;
    m_countdown->StopAndHide();
    Model()->SetVisible(false);
    // The phase must change before SetInputEnabled is called, since that method enables the
    // buttons only in phase 2.
    m_modelPhase = 2;
    // Only a child who may answer gets the buttons; while judging or after
    // the exercise they stay as the cycle left them.
    if (GameState() == gstWaitOnInput)
        SetInputEnabled(true);
}

void Tscen4::HideModel()
{
    // The phase stays 1 here; CountdownTick moves it to 2 when it finds the countdown run out.
    m_countdown->EndDisplay();
    Model()->SetVisible(false);
}

void Tscen4::SetInputEnabled(bool enabled)
{
    // The base call also enables the confirm button, so it has to come first and the lines below
    // take that back while the model is shown. The work picture and pots stay usable, because
    // using them ends the showing.
    Tscen1::SetInputEnabled(enabled);
    const bool modelGone = m_modelPhase == 2;
    Model()->SetEnabled(enabled);
    antwoordknop->SetEnabled(enabled && modelGone);
    hulpknop->SetEnabled(enabled && modelGone);
}

void Tscen4::werksprite1Click()
{
    if (m_modelPhase == 1)
        m_countdown->EndDisplay();
}

void Tscen4::masterverfpotClick(TKVSprite* sender)
{
    if (m_modelPhase == 1)
        m_countdown->EndDisplay();
    // The click that ends the showing still picks the pot.
    Tscen1::masterverfpotClick(sender);
}

void Tscen4::PictureClicked(TKVSprite& picture, QPoint point)
{
    // Painting means the child has started from memory: the model goes at once.
    if (m_modelPhase == 1)
        HideModel();
    Tscen1::PictureClicked(picture, point);
}

void Tscen4::hulpknopClick()
{
    ++HelpCount;
    ShowModel();
}

// Going through the help handler means that a wrong answer raises HelpCount too.
void Tscen4::ExerciseFailed() { hulpknopClick(); }

void Tscen4::JudgeExercise()
{
    // The child sees the model beside its own picture while wrong regions blink.
    Model()->SetVisible(true);
    Tscen1::JudgeExercise();
}

void Tscen4::ExerciseWrong() { Model()->SetVisible(false); }

void Tscen4::InputKeyDown(int& key)
{
    // Space ends the model's display, unless the keyboard's focus is on a
    // pot or a region: then it acts there as a click, which ends it too.
    if (key == VK_SPACE && m_modelPhase == 1 && !Keys().Shown()) {
        m_countdown->EndDisplay();
        key = 0;
        return;
    }
    if (key == VK_F1) {
        PressForKey(hulpknop, key);
        return;
    }
    Tscen1::InputKeyDown(key);
}

void Tscen4::FormKeyDown(int& key, TShiftState shift)
{
    // Esc leaves the activity: the countdown stops before the host closes it.
    if (key == VK_ESCAPE)
        m_countdown->StopAndHide();
    Tscen1::FormKeyDown(key, shift);
}
