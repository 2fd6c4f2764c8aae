// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVEventHandler.h"

#include "sprites/TKVEventManager.h"

// Keeps the handler's link to its manager and the manager's list in step by sending construction,
// destruction and re-sorting through SetManager.
TKVEventHandler::TKVEventHandler(TComponent* owner)
    : TComponent(owner)
{
    if (owner)
        if (auto* manager = owner->FindComponentOfType<TKVEventManager>())
            SetManager(manager);
}

TKVEventHandler::~TKVEventHandler() { SetManager(nullptr); }

void TKVEventHandler::SetManager(TKVEventManager* manager)
{
    if (manager == m_manager)
        return;
    if (m_manager)
        m_manager->RemoveHandler(this);
    m_manager = manager;
    if (m_manager)
        m_manager->AddHandler(this);
}

void TKVEventHandler::SetPriority(int value)
{
    if (value == m_priority)
        return;
    // The place in the list comes from the priority, so the handler leaves under the old value and
    // rejoins under the new.
    TKVEventManager* manager = m_manager;
    SetManager(nullptr);
    m_priority = value;
    SetManager(manager);
}
