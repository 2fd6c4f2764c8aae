// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one sprite control of a sprite form: it owns the surfaces (at least
// two: 0 the background layer, 1 the normal layer) and the composition
// bitmap, and carries the lock that serialises sprite changes with painting.
// It has no look of its own at run time.

#include "platform/TGraphicControl.h"
#include "sprites/TKVSpriteBackground.h"

#include <QRecursiveMutex>
#include <functional>
#include <memory>
#include <vector>

class TForm;
class TKVResourceHelper;
class TKVSprite;
class TKVSpriteSurface;

class TKVSpriteControl : public TGraphicControl {
public:
    // The owner must be a form or sit on one: sizes and painting come from it.
    explicit TKVSpriteControl(TComponent* owner);
    ~TKVSpriteControl() override;

    TForm* Form() const { return m_form; }
    TKVSpriteBackground* SpriteBackground() const { return m_background.get(); }

    int SurfaceCount() const { return int(m_surfaces.size()); }
    TKVSpriteSurface* Surface(int index) const { return m_surfaces.at(size_t(index)); }
    // Adds surfaces until there are at least Count.
    void EnsureSurfaces(int count);

    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }
    void SetOrigin(int32_t x, int32_t y);
    void SetSize(int width, int height);
    void UpdateSize();

    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }
    bool Destroying() const { return m_destroying; }

    // The resource helper the form's sprites load from: the assigned one,
    // else the first on the form, else a new one made on the form.
    TKVResourceHelper* ResourceHelper();
    void SetResourceHelper(TKVResourceHelper* helper) { m_resourceHelper = helper; }

    // A sprite's Enabled or Cursor changed: hover and cursor are re-evaluated
    // at the pointer at once.
    void PointerStateChanged();
    // The form forgets a sprite that is going away.
    void SpriteDestroyed(TKVSprite* sprite);

    void Paint(TCanvas& canvas) override;

    // Composes the sprites' changes into Target (the form's surface, in form
    // client space) and returns the rectangle that changed.
    TKVRect Compose(QImage& target) { return m_background->Compose(target); }
    // Set by the form that shows the sprites: called when changes wait to be
    // composed, which that form does at once with Compose, showing the
    // result before the change that caused it returns.
    std::function<void()> OnCompositionWaiting;

private:
    friend class TKVSpriteBackground;
    friend class TKVSpriteSurface;
    void CompositionWaiting();
    void RegisterSurface(TKVSpriteSurface* surface);
    void UnregisterSurface(TKVSpriteSurface* surface);

    TForm* m_form = nullptr;
    std::unique_ptr<TKVSpriteBackground> m_background;
    std::vector<TKVSpriteSurface*> m_surfaces;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    QRecursiveMutex m_lock;
    bool m_destroying = false;
    TKVResourceHelper* m_resourceHelper = nullptr;
};
