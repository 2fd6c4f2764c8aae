// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A non-visual helper that may look at a sprite form's keyboard and mouse
// messages before the form does. Handlers join the event manager on their
// owner, which asks them in ascending priority.

#include "platform/TComponent.h"
#include "platform/TMessages.h"

class TKVEventManager;

class TKVEventHandler : public TComponent {
public:
    // Joins the owner's event manager when it has one.
    explicit TKVEventHandler(TComponent* owner = nullptr);
    ~TKVEventHandler() override;

    TKVEventManager* Manager() const { return m_manager; }
    void SetManager(TKVEventManager* manager);
    int Priority() const { return m_priority; }
    // Re-sorts the handler among its manager's handlers.
    void SetPriority(int value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value) { m_enabled = value; }

    // True when the message is consumed and must go no further.
    virtual bool HandleMessage(TMessage& message) = 0;

private:
    friend class TKVEventManager;

    TKVEventManager* m_manager = nullptr;
    int m_priority = 0;
    bool m_enabled = true;
};
