// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVEventManager.h"

#include "sprites/TKVEventHandler.h"

// Holds handlers sorted by priority and offers keyboard and mouse messages to them until one
// consumes the message. Handlers join through AddHandler and leave through RemoveHandler, which
// also set and clear their m_manager so that list and pointer agree.
TKVEventManager::TKVEventManager(TComponent* owner)
    : TComponent(owner)
{
    m_handlers.SetKeyOf([](const TKVEventHandler* handler) { return handler->Priority(); });
    m_handlers.SetCompare([](const int& first, const int& second) {
        return first < second ? -1 : first > second ? 1 : 0;
    });
    if (!owner)
        return;
    for (TComponent* component : owner->Components())
        if (auto* handler = dynamic_cast<TKVEventHandler*>(component); handler && !handler->Manager())
            handler->SetManager(this);
}

TKVEventManager::~TKVEventManager()
{
    // SetManager(nullptr) takes the handler out of the list through RemoveHandler, so the count
    // falls on each round and the handlers keep no pointer to this manager.
    while (m_handlers.Count() > 0)
        m_handlers.Items(m_handlers.Count() - 1)->SetManager(nullptr);
}

void TKVEventManager::AddHandler(TKVEventHandler* handler)
{
    if (!handler || m_handlers.IndexOf(handler) >= 0)
        return;
    m_handlers.Add(handler);
    handler->m_manager = this;
}

void TKVEventManager::RemoveHandler(TKVEventHandler* handler)
{
    if (m_handlers.Extract(handler) && handler->m_manager == this)
        handler->m_manager = nullptr;
}

bool TKVEventManager::OfferMessage(TMessage& message)
{
    const bool keyboard = message.Msg >= 0x0100 && message.Msg <= 0x0109;
    const bool mouse = message.Msg >= 0x0200 && message.Msg <= 0x020A;
    if (!keyboard && !mouse)
        return false;
    // A handler may leave or join while handling; walk a snapshot.
    std::vector<TKVEventHandler*> handlers;
    for (int i = 0; i < m_handlers.Count(); ++i)
        handlers.push_back(m_handlers.Items(i));
    // Membership is asked again just before the call, so a handler that an earlier one removed is
    // skipped; one that joined meanwhile waits for the next message.
    for (TKVEventHandler* handler : handlers)
        if (m_handlers.IndexOf(handler) >= 0 && handler->Enabled() && handler->HandleMessage(message))
            return true;
    return false;
}
