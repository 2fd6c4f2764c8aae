// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The common base of sprite elements, sprites and surfaces: bounds,
// visibility and the update protocol. Changes collect in InvalidRect and are
// handed to the parent when the outermost update on the node ends, so that
// exactly the changed area is composed again.

#include "sprites/TKVRect.h"

#include <exception>

class TKVFramedElement {
public:
    TKVFramedElement() = default;
    TKVFramedElement(const TKVFramedElement&) = delete;
    TKVFramedElement& operator=(const TKVFramedElement&) = delete;
    virtual ~TKVFramedElement() = default;

    bool Visible() const { return m_visible; }
    const TKVRect& BoundsRect() const { return m_boundsRect; }
    const TKVRect& InvalidRect() const { return m_invalidRect; }
    int UpdateCount() const { return m_updateCount; }
    TKVFramedElement* Parent() const { return m_parent; }

    // The first BeginUpdate below a sprite control takes the control's lock,
    // the matching last EndUpdate flushes and releases it.
    void BeginUpdate();
    void EndUpdate();

    void SetVisible(bool value);
    virtual void Show() { SetVisible(true); }
    virtual void Hide() { SetVisible(false); }

    void Invalidate(const TKVRect& rect) { m_invalidRect.Union(rect); }
    void InvalidateBounds() { Invalidate(m_boundsRect); }

    int32_t Left() const { return m_boundsRect.Left; }
    int32_t Top() const { return m_boundsRect.Top; }
    int32_t Width() const { return m_boundsRect.Width(); }
    int32_t Height() const { return m_boundsRect.Height(); }

    virtual void MoveBy(int32_t dx, int32_t dy);

    // Called by a child whose outermost update ended with a pending area.
    virtual void ChildInvalidated(TKVFramedElement* child) = 0;

protected:
    virtual void FlushInvalid();
    virtual void LockParent();
    virtual void UnlockParent();

    void SetParentNode(TKVFramedElement* parent) { m_parent = parent; }
    TKVRect& MutableBoundsRect() { return m_boundsRect; }
    TKVRect& MutableInvalidRect() { return m_invalidRect; }

private:
    bool m_visible = true;
    TKVRect m_boundsRect;
    TKVRect m_invalidRect;
    int m_updateCount = 0;
    TKVFramedElement* m_parent = nullptr;
};

// Brackets a change with BeginUpdate/EndUpdate. When the change itself throws,
// the closing flush still runs but cannot replace the exception in flight.
class TKVUpdateScope {
public:
    explicit TKVUpdateScope(TKVFramedElement& node)
        : m_node(node)
        , m_exceptions(std::uncaught_exceptions())
    {
        m_node.BeginUpdate();
    }
    TKVUpdateScope(const TKVUpdateScope&) = delete;
    TKVUpdateScope& operator=(const TKVUpdateScope&) = delete;
    ~TKVUpdateScope() noexcept(false)
    {
        if (std::uncaught_exceptions() == m_exceptions) {
            m_node.EndUpdate();
            return;
        }
        try {
            m_node.EndUpdate();
        } catch (...) {
        }
    }

private:
    TKVFramedElement& m_node;
    int m_exceptions;
};
