// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TComponent.h"

#include <algorithm>

// Maintains an ownership tree in which a component points to its owner and the owner lists it.
// SetOwner and RemoveComponent change both ends together, and destruction runs down the tree, each
// child unlinking itself from its parent's list.
TComponent::TComponent(TComponent* owner) { SetOwner(owner); }

TComponent::~TComponent()
{
    ExpireLifeToken();
    // Children go while m_components still exists, since their destructors erase themselves from
    // it.
    DestroyComponents();
    if (m_owner)
        m_owner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent* component : m_components)
        if (component->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return component;
    return nullptr;
}

void TComponent::SetOwner(TComponent* owner)
{
    if (owner == m_owner)
        return;
    // RemoveComponent clears m_owner, so the new owner is stored afterwards.
    if (m_owner)
        m_owner->RemoveComponent(this);
    m_owner = owner;
    if (m_owner)
        m_owner->m_components.push_back(this);
}

void TComponent::DestroyComponents()
{
    // Each deletion unlinks itself from the list, so always take the last one.
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        delete last;
    }
}

void TComponent::RemoveComponent(TComponent* component)
{
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it != m_components.end())
        m_components.erase(it);
    component->m_owner = nullptr;
}
