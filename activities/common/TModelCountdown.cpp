#include "activities/common/TModelCountdown.h"

#include "activities/common/TScenFormQuilo.h"
#include "controls/TKVMeter.h"
#include "platform/TTimer.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

namespace {

// Off the visible area: only the sprite shows the meter.
constexpr int MeterParkX = 900;

}

TModelCountdown::TModelCountdown(TScenFormQuilo& form, int left, int top, int level, int interval)
    : m_form(form)
{
    m_meter = new TKVMeter(&form);
    m_meter->SetName(QStringLiteral("RzMeter1"));
    m_meter->SetBounds(MeterParkX, top, m_meter->Width(), m_meter->Height());

    m_sprite = new TKVSpriteCreator(&form);
    m_sprite->SetName(QStringLiteral("hulpsprite"));
    m_sprite->SetBounds(left, top, 0, 0);
    m_sprite->SetLevel(level);
    m_sprite->SetSpriteEnabled(false);
    m_sprite->Sprite()->SetAutoTransparent(false);
    m_sprite->SetSpriteVisible(false);

    m_timer = new TTimer(&form);
    m_timer->SetName(QStringLiteral("hulpknoptimer"));
    m_timer->SetEnabled(false);
    m_timer->SetInterval(interval);
    m_timer->SetOnTimer([this](TTimer*) { Tick(); });
}

bool TModelCountdown::Running() const { return m_timer->Enabled(); }

void TModelCountdown::Start()
{
    m_countdown = Full;
    TKVUpdateScope update(*m_form.TheSpriteControl->Surface(1));
    ShowValue(TKVMeter::Max);
    m_sprite->SetSpriteVisible(true);
    m_timer->SetEnabled(true);
}

void TModelCountdown::Stop()
{
    m_timer->SetEnabled(false);
    m_sprite->SetSpriteVisible(false);
}

void TModelCountdown::Tick()
{
    m_countdown -= Step;
    ShowValue(std::max(m_countdown, 0) / 100);
    if (OnTick)
        OnTick();
}

void TModelCountdown::ShowValue(int value)
{
    m_meter->SetValue(value);
    TKVUpdateScope update(*m_form.TheSpriteControl->Surface(1));
    m_sprite->Sprite()->AddControlImage(m_meter, true);
}
