// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sprite form with an event manager: keyboard and mouse messages go to the
// manager's handlers (such as the snap manager) first, and only those no
// handler consumed reach the sprite routing and the form's own handlers.

#include "sprites/TKVBaseSpriteForm.h"

class TKVEventManager;

class TKVSpriteForm : public TKVBaseSpriteForm {
public:
    explicit TKVSpriteForm(TComponent* owner = nullptr);

    // The first event manager the form owns, or a new one named
    // "TheEventManager".
    TKVEventManager* EventManager();

    // Confines the pointer to the client area, moved in by Left and Top and
    // shortened by Right and Bottom, so that a sprite of that size following
    // the pointer stays inside; an empty rectangle confines nothing.
    void ClipTheCursor(int left, int top, int bottom, int right);

    void WndProc(TMessage& message) override;

private:
    TKVEventManager* m_eventManager = nullptr;
    std::weak_ptr<const bool> m_eventManagerLife;
};
