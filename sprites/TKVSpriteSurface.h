// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One layer of sprites on a sprite control. Surface 0 is the background layer
// (drawn beneath the form's own painting and never hit-tested), surface 1 and
// up hold the normal sprites. A surface owns its sprites; index 0 is drawn
// first, the last one on top.

#include "sprites/TKVFramedElement.h"

#include <QPoint>
#include <vector>

class TKVComposeTarget;
class TKVSprite;
class TKVSpriteBitmap;
class TKVSpriteControl;

class TKVSpriteSurface : public TKVFramedElement {
public:
    TKVSpriteSurface() = default;
    explicit TKVSpriteSurface(TKVSpriteControl* control);
    ~TKVSpriteSurface() override;

    TKVSpriteControl* SpriteControl() const { return m_control; }
    void SetSpriteControl(TKVSpriteControl* control);

    int SpriteCount() const { return int(m_sprites.size()); }
    TKVSprite* Sprite(int index) const { return m_sprites.at(size_t(index)); }
    int IndexOf(const TKVSprite* sprite) const;

    void AddSprite(TKVSprite* sprite);
    void RemoveSprite(TKVSprite* sprite);

    // Adds the part of Rect that lies on the surface to InvalidRect; true
    // when something was added.
    bool InvalidateClipped(const TKVRect& rect);
    // Draws the visible sprites over the pending area into the work bitmap,
    // whose top-left is (WorkLeft, WorkTop) in form client space, then clears
    // the pending area.
    void Render(TKVSpriteBitmap& workBitmap, int32_t workLeft, int32_t workTop);
    // The topmost sprite at a point in sprite-control space. Transparent
    // pixels let the search continue below unless the sprite takes clicks
    // anywhere in its bounds.
    TKVSprite* SpriteAt(QPoint point, bool enabledOnly) const;

    void ChildInvalidated(TKVFramedElement* child) override;
    void SetBoundsRect(const TKVRect& rect) { MutableBoundsRect() = rect; }
    void ClearInvalidRect() { MutableInvalidRect().Clear(); }

protected:
    void FlushInvalid() override;
    void LockParent() override;
    void UnlockParent() override;

private:
    friend class TKVSprite;
    friend class TKVSpriteBackground;

    // Render onto a compositor target whose top-left is (TargetLeft,
    // TargetTop) in form client space.
    void Render(TKVComposeTarget& target, int32_t targetLeft, int32_t targetTop);

    std::vector<TKVSprite*> m_sprites;
    TKVSpriteControl* m_control = nullptr;
};
