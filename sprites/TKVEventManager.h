// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chain of event handlers of a sprite form: keyboard and mouse messages
// are offered to the enabled handlers in ascending priority (equal priorities
// in the order they joined) until one consumes them.

#include "platform/TComponent.h"
#include "platform/TMessages.h"
#include "sprites/TKVSortedObjectList.h"

class TKVEventHandler;

class TKVEventManager : public TComponent {
public:
    // Takes in the owner's handlers that have no manager yet.
    explicit TKVEventManager(TComponent* owner = nullptr);
    ~TKVEventManager() override;

    void AddHandler(TKVEventHandler* handler);
    void RemoveHandler(TKVEventHandler* handler);
    int HandlerCount() const { return m_handlers.Count(); }
    TKVEventHandler* Handlers(int index) const { return m_handlers.Items(index); }

    // Only keyboard (0x0100..0x0109) and mouse (0x0200..0x020A) messages are
    // offered; true when a handler consumed the message.
    bool OfferMessage(TMessage& message);

private:
    TKVSortedObjectList<TKVEventHandler, int> m_handlers;
};
