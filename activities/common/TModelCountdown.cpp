// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TModelCountdown.h"

#include "activities/common/TScenFormQuilo.h"
#include "controls/TKVMeter.h"
#include "platform/TTimer.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

namespace {

// Runs a meter down on a timer and shows it through a sprite that takes the meter's picture. Begin
// fills the countdown and shows the meter, then goes through Resume, which sets the phase and
// switches the timer on. Each tick lowers the countdown, redraws or hides the sprite and calls
// OnTick last, so the handler sees the new value. A tick does not stop the timer at the end; that
// takes Stop or StopAndHide.
constexpr int MeterHeight = 13;
// The meter is drawn off the visible area; only its picture is seen.
constexpr QPoint MeterPlace(700, 460);

}

TModelCountdown::TModelCountdown(TScenFormQuilo& form, QPoint place, int width, int level, int interval)
    : m_form(form)
{
    RzMeter1 = new TKVMeter(&form);
    RzMeter1->SetName(QStringLiteral("RzMeter1"));
    RzMeter1->SetBounds(MeterPlace.x(), MeterPlace.y(), width, MeterHeight);

    hulpsprite = new TKVSpriteCreator(&form);
    hulpsprite->SetName(QStringLiteral("hulpsprite"));
    hulpsprite->SetBounds(place.x(), place.y(), 0, 0);
    hulpsprite->SetLevel(level);
    hulpsprite->SetSpriteEnabled(false);
    hulpsprite->Sprite()->SetAutoTransparent(false);
    hulpsprite->SetSpriteVisible(false);

    hulpknoptimer = new TTimer(&form);
    hulpknoptimer->SetName(QStringLiteral("hulpknoptimer"));
    hulpknoptimer->SetEnabled(false);
    hulpknoptimer->SetInterval(interval);
    // The handler keeps this object's address, so the object must stay in place while the timer
    // can fire.
    hulpknoptimer->SetOnTimer([this](TTimer*) { Tick(); });
}

void TModelCountdown::Begin(TPhase phase)
{
    Countdown = Full;
    ShowMeter(Full / 100);
    Resume(phase);
}

void TModelCountdown::Resume(TPhase phase)
{
    Phase = phase;
    hulpknoptimer->SetEnabled(true);
}

void TModelCountdown::Stop() { hulpknoptimer->SetEnabled(false); }

void TModelCountdown::StopAndHide()
{
    Stop();
    HideMeter();
}

bool TModelCountdown::Running() const { return hulpknoptimer->Enabled(); }

void TModelCountdown::HideMeter() { hulpsprite->SetSpriteVisible(false); }

void TModelCountdown::ShowMeter(int value)
{
    TKVUpdateScope update(*m_form.TheSpriteControl->Surface(1));
    RzMeter1->SetValue(value);
    hulpsprite->Sprite()->AddControlImage(RzMeter1, true);
    hulpsprite->SetSpriteVisible(true);
}

// From 5000 the 166th tick leaves 20 and shows 0; the 167th leaves -10 and hides the meter.
void TModelCountdown::Tick()
{
    Countdown -= Step;
    if (Countdown >= 0)
        ShowMeter(Countdown / 100);
    else
        HideMeter();
    if (OnTick)
        OnTick();
}
