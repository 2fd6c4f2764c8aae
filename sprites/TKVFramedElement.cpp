// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVFramedElement.h"

void TKVFramedElement::BeginUpdate()
{
    if (m_updateCount == 0)
        LockParent();
    ++m_updateCount;
}

void TKVFramedElement::EndUpdate()
{
    if (m_updateCount < 1)
        return;
    if (--m_updateCount > 0)
        return;
    // The parent's lock is released even when composing the flushed area fails.
    struct Unlock {
        TKVFramedElement* node;
        ~Unlock() { node->UnlockParent(); }
    } unlock { this };
    FlushInvalid();
}

void TKVFramedElement::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    TKVUpdateScope update(*this);
    m_visible = value;
    // The pending area is kept: a node moved and then hidden in one update
    // must still have its old place repainted.
    InvalidateBounds();
}

void TKVFramedElement::MoveBy(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    TKVUpdateScope update(*this);
    InvalidateBounds();
    m_boundsRect.Offset(dx, dy);
    InvalidateBounds();
}

void TKVFramedElement::FlushInvalid()
{
    if (m_invalidRect.IsValid() && m_parent) {
        m_parent->ChildInvalidated(this);
        m_invalidRect.Clear();
    }
}

void TKVFramedElement::LockParent()
{
    if (m_parent)
        m_parent->LockParent();
}

void TKVFramedElement::UnlockParent()
{
    if (m_parent)
        m_parent->UnlockParent();
}
