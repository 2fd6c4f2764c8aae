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

    void WndProc(TMessage& message) override;
};
