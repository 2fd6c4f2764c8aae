// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A positioned, clickable and draggable object on a surface, made of sprite
// elements drawn in list order. It carries the behaviour flags and mouse
// events that the sprite form's mouse routing uses, and free tags for the
// activities.

#include "platform/TMessages.h"
#include "sprites/TKVFramedElement.h"
#include "sprites/TKVSpriteBitmap.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TBitmap;
class TComponent;
class TStream;
class TKVResourceHelper;
class TKVSpriteElement;
class TKVSpriteSurface;
class TKVSprite;

using TKVSpriteMouseEvent
    = std::function<void(TKVSprite* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKVSpriteMouseMoveEvent = std::function<void(TKVSprite* sender, TShiftState shift, int x, int y)>;
using TKVSpriteNotifyEvent = std::function<void(TKVSprite* sender)>;

// The ten event handlers, copied together when a sprite is copied.
struct TKVSpriteEvents {
    TKVSpriteMouseEvent OnMouseDown;
    TKVSpriteMouseMoveEvent OnMouseDrag;
    TKVSpriteMouseEvent OnMouseUp;
    TKVSpriteNotifyEvent OnClick;
    TKVSpriteNotifyEvent OnDblClick;
    TKVSpriteNotifyEvent OnPickUp;
    TKVSpriteNotifyEvent OnDrop;
    TKVSpriteNotifyEvent OnMouseMoveIn;
    TKVSpriteNotifyEvent OnMouseMoveOut;
    TKVSpriteMouseMoveEvent OnMouseMove;
};

class TKVSprite : public TKVFramedElement {
public:
    TKVSprite() = default;
    explicit TKVSprite(TKVSpriteSurface* surface);
    // A copy of Source on the source's surface with its place, flags, cursor
    // and events, and copies of its elements; no source gives a plain sprite.
    TKVSprite(const TKVSprite* source, double angle, double blur, const std::optional<TKVRect>& rect = std::nullopt);
    ~TKVSprite() override;

    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    void SetX(int32_t value);
    void SetY(int32_t value);
    void MoveTo(int32_t x, int32_t y);
    void MoveBy(int32_t dx, int32_t dy) override;

    int ElementCount() const { return int(m_elements.size()); }
    // Nothing (null) for an index beyond the elements: a frame whose picture
    // was missing from its archive was never loaded.
    TKVSpriteElement* Element(int index) const;
    // Shows element Index alone; when it was never loaded the sprite shows
    // nothing, so a damaged archive leaves a blank where the frame would be.
    void ShowOnlyElement(int index);
    void ClearElements();
    void CopyElements(const TKVSprite& source, bool clear, double angle, double blur,
        const std::optional<TKVRect>& rect = std::nullopt);
    void AddBitmap(TBitmap& bitmap, bool clear);
    // Shows a control's picture as this sprite's image (a sprite creator's
    // sprite is copied instead).
    void AddControlImage(TComponent* control, bool clear);

    // Failed loads leave the elements as they were, apart from the clearing.
    virtual bool LoadFromStream(TStream& stream, bool clear);
    virtual bool LoadFromFile(const QString& fileName, bool clear);
    virtual bool LoadFromResource(TKVResourceHelper* resourceHelper, const QString& name, bool clear);

    TKVSpriteSurface* Surface() const;
    void SetSurface(TKVSpriteSurface* surface);
    int Level() const;
    void SetLevel(int index);
    void BringToFront();
    bool Background() const;
    void SetBackground(bool value);

    // The colour at a point relative to the sprite origin: the topmost
    // visible element with an opaque pixel there wins.
    TColor GetPixel(int32_t x, int32_t y) const;
    bool ContainsPoint(int32_t x, int32_t y) const;

    uint8_t Opacity() const { return m_opacity; }
    void SetOpacity(uint8_t value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    int16_t Cursor() const { return m_cursor; }
    void SetCursor(int16_t value);
    bool AutoTransparent() const { return m_autoTransparent; }
    void SetAutoTransparent(bool value) { m_autoTransparent = value; }
    bool AutoMouse() const { return m_autoMouse; }
    void SetAutoMouse(bool value) { m_autoMouse = value; }
    bool ChildDrag() const { return m_childDrag; }
    void SetChildDrag(bool value) { m_childDrag = value; }
    bool TransparentClick() const { return m_transparentClick; }
    void SetTransparentClick(bool value) { m_transparentClick = value; }

    void ReplaceColor(TColor oldColor, TColor newColor);
    // KeepPlace keeps the sprite's left edge where it is on the screen;
    // otherwise the elements flip to the other side of the origin.
    void Mirror(bool keepPlace);
    void DrawTo(TKVSpriteBitmap& dest, int32_t x, int32_t y) const;
    // The sprite's image in a 32-bit platform bitmap of its size; transparent
    // pixels hold TransparentPixel.
    std::unique_ptr<TBitmap> ToBitmap() const;

    // Mouse dispatch used by the form's routing; each calls its handler if set.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseDrag(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    virtual void PickUp();
    virtual void Drop();
    virtual void MouseMoveIn();
    virtual void MouseMoveOut();
    virtual void MouseMove(TShiftState shift, int x, int y);

    TKVSpriteEvents Events;

    intptr_t Tag = 0;
    intptr_t Tag1 = 0;
    intptr_t Tag2 = 0;
    QString TagString0;
    QString TagString1;
    QString TagString2;
    bool TagBool0 = false;
    bool TagBool1 = false;
    bool TagBool2 = false;
    TComponent* TagComponent = nullptr;

    void ChildInvalidated(TKVFramedElement* child) override;

protected:
    void FlushInvalid() override;

private:
    friend class TKVSpriteElement;
    friend class TKVSpriteSurface;

    TKVSpriteElement* AttachNewElement();
    void DestroyElements();
    // Lets the form re-evaluate hover and cursor at the pointer right away.
    void PointerStateChanged();
    // The part of the bounds the visible elements' opaque pixels cover, at
    // the sprite's place: all a composition of it changes on the screen.
    TKVRect PaintedRect() const;

    int32_t m_x = 0;
    int32_t m_y = 0;
    // The painted rectangle as the last flush handed it on.
    TKVRect m_flushedPaint;
    std::vector<TKVSpriteElement*> m_elements;
    uint8_t m_opacity = 255;
    bool m_enabled = false;
    bool m_autoTransparent = true;
    bool m_autoMouse = true;
    bool m_childDrag = true;
    bool m_transparentClick = true;
    int16_t m_cursor = 0;
};
