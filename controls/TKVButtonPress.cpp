// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKVButtonPress.h"

#include "controls/TKVSpeedButton.h"
#include "platform/TTimer.h"

#include <utility>

// Runs a one-shot press on a timer: Press holds the button down and starts the timer, and its tick
// calls Release, which lets the button up. The timer's enabled state doubles as the pending flag.
TKVButtonPress::TKVButtonPress(TComponent* owner, int holdGroup)
    : TComponent(owner)
    , m_holdGroup(holdGroup)
{
    m_timer = new TTimer(this);
    m_timer->SetEnabled(false);
    m_timer->SetInterval(50);
    m_timer->OnTimer = [this](TTimer*) { Release(); };
}

bool TKVButtonPress::Pending() const { return m_timer->Enabled(); }

void TKVButtonPress::Press(TKVSpeedButton* button, int milliseconds)
{
    if (!button || Pending())
        return;
    m_button = button;
    button->HoldDown(m_holdGroup);
    m_timer->SetInterval(milliseconds);
    m_timer->SetEnabled(true);
}

void TKVButtonPress::Release()
{
    // Stopped before the click, so that a click handler may call Press again.
    m_timer->SetEnabled(false);
    // The click may close the form, and this with it: nothing is touched after it.
    if (TKVSpeedButton* button = std::exchange(m_button, nullptr))
        button->ReleaseHeld();
}
