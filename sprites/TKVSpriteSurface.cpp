// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteSurface.h"

#include "sprites/TKVChecked.h"
#include "sprites/TKVComposeTarget.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBackground.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"

#include <algorithm>

// Holds one layer's sprites in drawing order and carries their changes to the screen. Sprite
// changes arrive through ChildInvalidated, AddSprite or RemoveSprite and are clipped to the
// surface; FlushInvalid hands the pending area to the background in form client space, and Render
// later draws the sprites and clears that area. Locking goes through the sprite control, so a
// surface without one neither locks nor flushes.
TKVSpriteSurface::TKVSpriteSurface(TKVSpriteControl* control) { SetSpriteControl(control); }

TKVSpriteSurface::~TKVSpriteSurface()
{
    try {
        Hide();
    } catch (...) {
        // A failing repaint must not stop the surface from going away.
    }
    // The loop ends only because a sprite's destructor takes it off m_sprites.
    while (!m_sprites.empty())
        delete m_sprites.back();
    SetSpriteControl(nullptr);
}

void TKVSpriteSurface::SetSpriteControl(TKVSpriteControl* control)
{
    if (control == m_control)
        return;
    if (m_control)
        m_control->UnregisterSurface(this);
    m_control = control;
    if (m_control) {
        m_control->RegisterSurface(this);
        // Must come after registering, since the control resizes only the surfaces in its list.
        m_control->UpdateSize();
    }
}

int TKVSpriteSurface::IndexOf(const TKVSprite* sprite) const
{
    const auto it = std::find(m_sprites.begin(), m_sprites.end(), sprite);
    return it == m_sprites.end() ? -1 : int(it - m_sprites.begin());
}

void TKVSpriteSurface::AddSprite(TKVSprite* sprite)
{
    if (!sprite || sprite->Surface() == this)
        return;
    // A sprite sits in one surface's list at a time; staying in two would have it deleted twice.
    if (TKVSpriteSurface* old = sprite->Surface())
        old->RemoveSprite(sprite);
    TKVUpdateScope update(*this);
    m_sprites.push_back(sprite);
    sprite->SetParentNode(this);
    if (sprite->Visible())
        InvalidateClipped(sprite->BoundsRect());
}

void TKVSpriteSurface::RemoveSprite(TKVSprite* sprite)
{
    const auto it = std::find(m_sprites.begin(), m_sprites.end(), sprite);
    if (it == m_sprites.end())
        return;
    TKVUpdateScope update(*this);
    m_sprites.erase(it);
    // The sprite is detached but not deleted, so from here on the caller is responsible for it.
    sprite->SetParentNode(nullptr);
    if (sprite->Visible())
        InvalidateClipped(sprite->BoundsRect());
}

bool TKVSpriteSurface::InvalidateClipped(const TKVRect& rect)
{
    if (!BoundsRect().Intersects(rect))
        return false;
    // Keeps only the overlap: a surface from (0, 0) to (100, 100) and a rectangle from (90, 90) to
    // (120, 120) leave (90, 90) to (100, 100).
    TKVRect clipped = BoundsRect();
    if (!clipped.Intersect(rect))
        return false;
    Invalidate(clipped);
    return true;
}

void TKVSpriteSurface::Render(TKVSpriteBitmap& workBitmap, int32_t workLeft, int32_t workTop)
{
    TKVComposeTarget target(workBitmap);
    Render(target, workLeft, workTop);
}

void TKVSpriteSurface::Render(TKVComposeTarget& target, int32_t targetLeft, int32_t targetTop)
{
    // A hidden surface draws nothing, so that hiding it (as its destruction
    // does) really removes its sprites from the screen.
    if (InvalidRect().IsValid() && Visible() && m_control) {
        const int32_t originX = m_control->OriginX();
        const int32_t originY = m_control->OriginY();
        TKVRect area = InvalidRect();
        area.Offset(originX, originY);
        // The area only decides whether to draw at all; the loop below does not test single
        // sprites against it.
        if (area.Intersect(m_control->SpriteBackground()->Rect()) && area.IsValid()) {
            // Combines both shifts from sprite space to target pixels. With origin 10 and target
            // left 50, dx is -40, so a sprite at X 60 with an element at Left 5 is drawn at 25.
            const int32_t dx = KVChecked::Sub(originX, targetLeft);
            const int32_t dy = KVChecked::Sub(originY, targetTop);
            // Each sprite as its own drawing does it: its visible elements in
            // order, each at its offset from the sprite's place.
            for (const TKVSprite* sprite : m_sprites) {
                if (!sprite->Visible())
                    continue;
                const int32_t x = KVChecked::Add(sprite->X(), dx);
                const int32_t y = KVChecked::Add(sprite->Y(), dy);
                for (int i = 0; i < sprite->ElementCount(); ++i) {
                    const TKVSpriteElement* element = sprite->Element(i);
                    if (element->Visible() && element->SharedBitmap())
                        target.DrawBitmap(*element->SharedBitmap(), KVChecked::Add(x, element->Left()),
                            KVChecked::Add(y, element->Top()), element->Opacity());
                }
            }
        }
    }
    // Also runs when nothing was drawn, so a hidden surface does not keep an old area pending.
    ClearInvalidRect();
}

TKVSprite* TKVSpriteSurface::SpriteAt(QPoint point, bool enabledOnly) const
{
    // Walks backwards because the last sprite is drawn on top. With enabledOnly, disabled sprites
    // are passed over and those beneath can be hit.
    for (auto it = m_sprites.rbegin(); it != m_sprites.rend(); ++it) {
        TKVSprite* sprite = *it;
        if (enabledOnly && !sprite->Enabled())
            continue;
        if (!sprite->ContainsPoint(point.x(), point.y()))
            continue;
        if (sprite->TransparentClick())
            return sprite;
        // The pixel is looked up relative to the sprite's own place.
        if (sprite->GetPixel(point.x() - sprite->X(), point.y() - sprite->Y()) != clTransparentPixel)
            return sprite;
    }
    return nullptr;
}

void TKVSpriteSurface::ChildInvalidated(TKVFramedElement* child)
{
    if (!Visible())
        return;
    TKVUpdateScope update(*this);
    InvalidateClipped(child->InvalidRect());
}

void TKVSpriteSurface::FlushInvalid()
{
    // Destroying is checked before the background is asked for, as the control releases that
    // before its surfaces. The pending area is left in place here because Render needs it.
    if (!InvalidRect().IsValid() || !m_control || m_control->Destroying())
        return;
    TKVSpriteBackground* background = m_control->SpriteBackground();
    if (!background)
        return;
    TKVBackgroundUpdate lock(background);
    TKVRect area = InvalidRect();
    area.Offset(m_control->OriginX(), m_control->OriginY());
    background->AddDirty(area);
    background->Changed();
}

void TKVSpriteSurface::LockParent()
{
    // The control's mutex is recursive, so a thread already holding it may lock again, provided
    // each lock is matched by an unlock.
    if (m_control)
        m_control->Lock();
}

void TKVSpriteSurface::UnlockParent()
{
    if (m_control)
        m_control->Unlock();
}
