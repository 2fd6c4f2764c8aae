// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The animated press of a speed button by the program, as a key that stands
// for the button makes it: the button shows pressed for a moment, then comes
// up and clicks. A form has one; a press while another is pending is
// ignored, so a key held down cannot click twice.

#include "platform/TComponent.h"

class TKVSpeedButton;
class TTimer;

class TKVButtonPress : public TComponent {
public:
    // HoldGroup: the group a button is held in while it shows pressed.
    TKVButtonPress(TComponent* owner, int holdGroup);

    // Holds Button down for Milliseconds, then lets it up and clicks it.
    void Press(TKVSpeedButton* button, int milliseconds);
    bool Pending() const;
    // The button being held, or nullptr.
    TKVSpeedButton* PushedButton() const { return m_button; }
    // The timer that ends the press.
    TTimer* Timer() const { return m_timer; }

private:
    void Release();

    int m_holdGroup = 0;
    TTimer* m_timer = nullptr;
    TKVSpeedButton* m_button = nullptr;
};
