// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The composition bitmap of a sprite form and its compositor. Its own pixels
// hold the form's painting (TransparentPixel where nothing was painted); a
// change rebuilds exactly the dirty rectangle from the control's colour, the
// background surface, that painting and the normal surfaces, into the image
// it is given; the form that asked shows the rectangle it returns.

#include "platform/TBitmap.h"
#include "sprites/TKVPaintedRows.h"
#include "sprites/TKVRect.h"
#include "sprites/TKVSpriteBitmap.h"

class TKVComposeTarget;
class TKVSpriteControl;

class TKVSpriteBackground : public TBitmap {
public:
    explicit TKVSpriteBackground(TKVSpriteControl* control);

    TKVSpriteControl* SpriteControl() const { return m_control; }
    TKVSpriteBitmap& WorkBitmap() { return m_work; }
    const TKVRect& Rect() const { return m_rect; }
    const TKVRect& DirtyRect() const { return m_dirty; }
    uint8_t Opacity() const { return m_opacity; }
    void SetOpacity(uint8_t value) { m_opacity = value; }
    bool CompositionEnabled() const { return m_compositionEnabled; }
    void SetCompositionEnabled(bool value) { m_compositionEnabled = value; }
    int UpdateLock() const { return m_updateLock; }
    bool Pending() const { return m_pending; }

    // Resizes to the form's client size; every pixel starts unpainted.
    void SetSize(int width, int height);

    // While locked, changes only mark themselves pending and are composed
    // when the last EndUpdate comes.
    void BeginUpdate() { ++m_updateLock; }
    void EndUpdate();
    void AddDirty(const TKVRect& rect) { m_dirty.Union(rect); }
    // Unless locked, tells the control that the dirty rectangle waits to be
    // composed, which its form does at once.
    void Changed();
    // Composes the dirty rectangle into Target (the form's 32-bit surface,
    // made opaque as it is written) and returns the part of Target that
    // changed; empty when nothing was composed.
    TKVRect Compose(QImage& target);

private:
    void ComposeInto(TKVComposeTarget& target, const TKVRect& area);

    TKVSpriteControl* m_control;
    TKVSpriteBitmap m_work;
    TKVPaintedRows m_paintedRows;
    TKVRect m_rect;
    TKVRect m_dirty;
    int m_updateLock = 0;
    bool m_pending = false;
    bool m_compositionEnabled = false;
    uint8_t m_opacity = 255;
};

// Locks a composition bitmap for the scope; a composition error while no
// other exception is in flight still reaches the caller.
class TKVBackgroundUpdate {
public:
    explicit TKVBackgroundUpdate(TKVSpriteBackground* background);
    TKVBackgroundUpdate(const TKVBackgroundUpdate&) = delete;
    TKVBackgroundUpdate& operator=(const TKVBackgroundUpdate&) = delete;
    ~TKVBackgroundUpdate() noexcept(false);

private:
    TKVSpriteBackground* m_background;
    int m_exceptions;
};
