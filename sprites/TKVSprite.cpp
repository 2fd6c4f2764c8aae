// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSprite.h"

#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/TGraphicControl.h"
#include "sprites/TKVChecked.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

// Holds a list of elements as one movable image and works out which part of the surface has to be
// repainted when it changes. Changes are made inside a TKVUpdateScope and mark areas as invalid;
// FlushInvalid then rebuilds the bounds from the visible elements and hands the marked areas on.
// Elements use coordinates relative to the sprite's origin, and m_x and m_y are added wherever an
// area goes up to the surface. The sprite owns its elements, while its surface is simply its
// parent, through which it also reaches the sprite control.
TKVSprite::TKVSprite(TKVSpriteSurface* surface) { SetSurface(surface); }

// The copy joins the surface first and then takes over place, flags, cursor and events inside one
// update, with the elements last. The tags are not copied and keep their defaults.
TKVSprite::TKVSprite(const TKVSprite* source, double angle, double blur, const std::optional<TKVRect>& rect)
{
    if (!source)
        return;
    SetSurface(source->Surface());
    TKVUpdateScope update(*this);
    SetVisible(source->Visible());
    MoveTo(source->X(), source->Y());
    m_enabled = source->m_enabled;
    m_autoTransparent = source->m_autoTransparent;
    m_autoMouse = source->m_autoMouse;
    m_childDrag = source->m_childDrag;
    m_transparentClick = source->m_transparentClick;
    m_cursor = source->m_cursor;
    Events = source->Events;
    CopyElements(*source, false, angle, blur, rect);
}

TKVSprite::~TKVSprite()
{
    // The control is reached through the surface, so it has to be told before SetSurface(nullptr)
    // cuts that link. Hide also comes before the cut, while there is still a surface to repaint.
    if (TKVSpriteSurface* surface = Surface())
        if (TKVSpriteControl* control = surface->SpriteControl())
            control->SpriteDestroyed(this);
    try {
        Hide();
    } catch (...) {
        // A failing repaint must not stop the sprite from going away.
    }
    SetSurface(nullptr);
    DestroyElements();
}

void TKVSprite::DestroyElements()
{
    // Nothing is popped here: the loop ends because deleting an element takes it off m_elements.
    // An element destructor that stopped doing so would leave a dangling pointer at the back.
    while (!m_elements.empty())
        delete m_elements.back();
}

// The setters turn a target into a distance, so every move goes through MoveBy: from x 10,
// SetX(25) becomes MoveBy(15, 0).
void TKVSprite::SetX(int32_t value) { MoveBy(KVChecked::Sub(value, m_x), 0); }

void TKVSprite::SetY(int32_t value) { MoveBy(0, KVChecked::Sub(value, m_y)); }

void TKVSprite::MoveTo(int32_t x, int32_t y) { MoveBy(KVChecked::Sub(x, m_x), KVChecked::Sub(y, m_y)); }

void TKVSprite::MoveBy(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    TKVUpdateScope update(*this);
    // Both sums are worked out before any member changes, so an exception from them would leave
    // the sprite where it was.
    const int32_t x = KVChecked::Add(m_x, dx);
    const int32_t y = KVChecked::Add(m_y, dy);
    TKVRect moved = BoundsRect();
    moved.Offset(dx, dy);
    // Only the old place is marked here: the flush adds the new one, and
    // keeps them apart when the sprite jumped far. Of the old place only what
    // was painted needs repainting: what the last flush handed on, and what
    // the pixels cover now in case they were written since.
    Invalidate(m_flushedPaint);
    // Has to run before m_x and m_y change, because PaintedRect adds them to the element
    // positions.
    Invalidate(PaintedRect());
    // The bounds move at once, so ContainsPoint already answers for the new place before the flush
    // recomputes them.
    MutableBoundsRect() = moved;
    m_x = x;
    m_y = y;
}

TKVSpriteElement* TKVSprite::Element(int index) const
{
    return index >= 0 && index < ElementCount() ? m_elements[size_t(index)] : nullptr;
}

void TKVSprite::ShowOnlyElement(int index)
{
    // One update spans hiding and showing, so the step with nothing visible is not flushed on its
    // own.
    TKVUpdateScope update(*this);
    for (TKVSpriteElement* element : m_elements)
        element->Hide();
    if (TKVSpriteElement* element = Element(index))
        element->Show();
}

void TKVSprite::ClearElements()
{
    TKVUpdateScope update(*this);
    DestroyElements();
}

void TKVSprite::CopyElements(
    const TKVSprite& source, bool clear, double angle, double blur, const std::optional<TKVRect>& rect)
{
    TKVUpdateScope update(*this);
    if (clear) {
        InvalidateBounds();
        DestroyElements();
    }
    // Copy from a snapshot of the source's list: the source may be this sprite.
    const std::vector<TKVSpriteElement*> sources = source.m_elements;
    for (const TKVSpriteElement* element : sources) {
        auto copy = std::make_unique<TKVSpriteElement>(element, angle, blur, rect);
        // The unique_ptr owns the copy until it is attached, so an exception up to that point
        // frees it. After that the sprite's list owns it and the pointer must let go.
        copy->SetSprite(this);
        copy.release();
    }
}

void TKVSprite::AddBitmap(TBitmap& bitmap, bool clear)
{
    TKVUpdateScope update(*this);
    // The element is built before anything is cleared, so if that throws the old elements are
    // still there. The Load methods clear first.
    auto element = std::make_unique<TKVSpriteElement>(bitmap, m_autoTransparent);
    if (clear) {
        InvalidateBounds();
        DestroyElements();
    }
    element->SetSprite(this);
    element.release();
}

void TKVSprite::AddControlImage(TComponent* control, bool clear)
{
    if (auto* creator = dynamic_cast<TKVSpriteCreator*>(control)) {
        if (creator->Sprite())
            CopyElements(*creator->Sprite(), false, 0, 0);
        return;
    }
    auto* graphic = dynamic_cast<TGraphicControl*>(control);
    if (!graphic)
        return;
    // The control paints onto a transparent bitmap, so only what it draws
    // becomes part of the sprite.
    TBitmap bitmap(graphic->Width(), graphic->Height());
    // An empty bitmap has no pixels to fill or paint, but it still goes on to AddBitmap. The
    // canvas ends with this block, before the pixels are read.
    if (!bitmap.Empty()) {
        bitmap.Image().fill(TransparentPixel);
        TCanvas canvas(&bitmap.Image());
        graphic->Paint(canvas);
    }
    AddBitmap(bitmap, clear);
}

// The returned element is already in the sprite's list. Callers wrap it in a unique_ptr only to be
// able to delete it again when loading fails.
TKVSpriteElement* TKVSprite::AttachNewElement()
{
    auto element = std::make_unique<TKVSpriteElement>();
    element->SetSprite(this);
    return element.release();
}

bool TKVSprite::LoadFromStream(TStream& stream, bool clear)
{
    TKVUpdateScope update(*this);
    if (clear) {
        InvalidateBounds();
        DestroyElements();
    }
    // On failure the unique_ptr deletes the element, which also takes it off the list; on success
    // release leaves it to the sprite. It is declared after the update scope and so destroyed
    // before it, which means the flush no longer sees a failed element.
    std::unique_ptr<TKVSpriteElement> element(AttachNewElement());
    if (!element->LoadFromStream(stream, m_autoTransparent))
        return false;
    element.release();
    return true;
}

bool TKVSprite::LoadFromFile(const QString& fileName, bool clear)
{
    TKVUpdateScope update(*this);
    if (clear) {
        InvalidateBounds();
        DestroyElements();
    }
    // The check comes after the clearing, so an empty name with clear set empties the sprite and
    // still returns false.
    if (fileName.isEmpty())
        return false;
    std::unique_ptr<TKVSpriteElement> element(AttachNewElement());
    if (!element->LoadFromFile(fileName, m_autoTransparent))
        return false;
    element.release();
    return true;
}

bool TKVSprite::LoadFromResource(TKVResourceHelper* resourceHelper, const QString& name, bool clear)
{
    TKVUpdateScope update(*this);
    if (clear) {
        InvalidateBounds();
        DestroyElements();
    }
    if (name.isEmpty())
        return false;
    std::unique_ptr<TKVSpriteElement> element(AttachNewElement());
    if (!element->LoadFromResource(resourceHelper, name, m_autoTransparent))
        return false;
    element.release();
    return true;
}

// The cast is unchecked: a sprite's parent must be a TKVSpriteSurface or null.
TKVSpriteSurface* TKVSprite::Surface() const { return static_cast<TKVSpriteSurface*>(Parent()); }

// Leaves the old surface before joining the new one. Parent is not set here, so RemoveSprite and
// AddSprite have to keep it in step with their lists.
void TKVSprite::SetSurface(TKVSpriteSurface* surface)
{
    TKVSpriteSurface* old = Surface();
    if (surface == old)
        return;
    if (old)
        old->RemoveSprite(this);
    if (surface)
        surface->AddSprite(this);
}

int TKVSprite::Level() const
{
    const TKVSpriteSurface* surface = Surface();
    return surface ? surface->IndexOf(this) : -1;
}

// The sprite is taken out before it is put back, so index is its final position: in A B C D,
// moving A to 2 gives B C A D. An index past the end puts it last, a negative one is ignored.
void TKVSprite::SetLevel(int index)
{
    TKVSpriteSurface* surface = Surface();
    if (!surface || index < 0 || index == Level())
        return;
    TKVUpdateScope update(*this);
    auto& list = surface->m_sprites;
    list.erase(std::find(list.begin(), list.end(), this));
    if (size_t(index) < list.size())
        list.insert(list.begin() + index, this);
    else
        list.push_back(this);
    InvalidateBounds();
}

void TKVSprite::BringToFront()
{
    if (TKVSpriteSurface* surface = Surface())
        SetLevel(surface->SpriteCount() - 1);
}

bool TKVSprite::Background() const
{
    const TKVSpriteSurface* surface = Surface();
    const TKVSpriteControl* control = surface ? surface->SpriteControl() : nullptr;
    return control && control->SurfaceCount() > 0 && control->Surface(0) == surface;
}

// Surface 0 is the background and surface 1 the normal place, so two surfaces are needed. A sprite
// on surface 3 stays there when value is false, but after a trip to the background it comes back
// to surface 1.
void TKVSprite::SetBackground(bool value)
{
    TKVSpriteSurface* surface = Surface();
    TKVSpriteControl* control = surface ? surface->SpriteControl() : nullptr;
    if (!control || value == Background() || control->SurfaceCount() < 2)
        return;
    SetSurface(control->Surface(value ? 0 : 1));
}

TColor TKVSprite::GetPixel(int32_t x, int32_t y) const
{
    // Elements are drawn in list order, so walking backwards meets the topmost one first.
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        const TKVSpriteElement* element = *it;
        if (!element->Visible())
            continue;
        // Each element has its own origin: for x 12 and an element at Left 5, its column 7 is
        // read.
        const TColor color = element->GetPixel(KVChecked::Sub(x, element->Left()), KVChecked::Sub(y, element->Top()));
        if (color != clTransparentPixel)
            return color;
    }
    return clTransparentPixel;
}

// Tests the box only, so transparent pixels count as well. The point is in the coordinates of the
// bounds, not relative to the origin as in GetPixel: with the sprite at X 100, point 112 here is
// column 12 there.
bool TKVSprite::ContainsPoint(int32_t x, int32_t y) const { return Visible() && BoundsRect().Contains(x, y); }

void TKVSprite::SetOpacity(uint8_t value)
{
    TKVUpdateScope update(*this);
    m_opacity = value;
    // Overwrites any opacity the elements had of their own.
    for (TKVSpriteElement* element : m_elements)
        element->SetOpacity(value);
}

void TKVSprite::SetEnabled(bool value)
{
    m_enabled = value;
    PointerStateChanged();
}

void TKVSprite::SetCursor(int16_t value)
{
    if (value == m_cursor)
        return;
    m_cursor = value;
    PointerStateChanged();
}

void TKVSprite::PointerStateChanged()
{
    if (TKVSpriteSurface* surface = Surface())
        if (TKVSpriteControl* control = surface->SpriteControl())
            control->PointerStateChanged();
}

void TKVSprite::ReplaceColor(TColor oldColor, TColor newColor)
{
    TKVUpdateScope update(*this);
    for (TKVSpriteElement* element : m_elements)
        element->ReplaceColor(oldColor, newColor);
}

void TKVSprite::Mirror(bool keepPlace)
{
    if (!keepPlace) {
        TKVUpdateScope update(*this);
        for (TKVSpriteElement* element : m_elements)
            element->MirrorX();
        return;
    }
    TKVSpriteSurface* surface = Surface();
    if (!surface)
        return;
    // Only the surface is held here, not the sprite. Each MirrorX must flush the sprite so that
    // BoundsRect is up to date when the shift is computed; an open update on the sprite would
    // leave the old bounds and give a shift of 0. Holding the surface keeps the half-finished
    // state from being passed on.
    TKVUpdateScope surfaceUpdate(*surface);
    const int32_t oldLeft = BoundsRect().Left;
    for (TKVSpriteElement* element : m_elements)
        element->MirrorX();
    // If flipping took the left edge from 100 to 60, the shift is 40, and every element moves
    // right by that much while X stays the same.
    const int32_t shift = KVChecked::Sub(oldLeft, BoundsRect().Left);
    TKVUpdateScope update(*this);
    for (TKVSpriteElement* element : m_elements)
        element->MoveBy(shift, 0);
}

// The sprite's own X and Y are not added: x and y say where its origin lies in dest.
void TKVSprite::DrawTo(TKVSpriteBitmap& dest, int32_t x, int32_t y) const
{
    if (!Visible())
        return;
    for (const TKVSpriteElement* element : m_elements)
        element->DrawTo(dest, x, y);
}

// Composes the elements in a sprite bitmap and then copies that into the platform bitmap. Unlike
// DrawTo it does not ask whether the sprite is visible, so a hidden sprite still gives its image.
std::unique_ptr<TBitmap> TKVSprite::ToBitmap() const
{
    auto bitmap = std::make_unique<TBitmap>(std::max(Width(), 0), std::max(Height(), 0));
    TKVSpriteBitmap image;
    image.SetSize(Width(), Height(), clTransparentPixel);
    for (const TKVSpriteElement* element : m_elements)
        element->DrawTo(image, 0, 0);
    image.DrawToBitmap(*bitmap, 0, 0, false);
    return bitmap;
}

void TKVSprite::ChildInvalidated(TKVFramedElement* child)
{
    TKVUpdateScope update(*this);
    TKVRect area = child->InvalidRect();
    // The child reports its area relative to the sprite's origin; for a sprite at X 100, a left
    // edge of 5 becomes 105.
    area.Offset(m_x, m_y);
    Invalidate(area);
}

TKVRect TKVSprite::PaintedRect() const
{
    TKVRect painted;
    for (const TKVSpriteElement* element : m_elements) {
        if (!element->Visible() || !element->SharedBitmap())
            continue;
        TKVRect area = element->SharedBitmap()->OpaqueRows().Bounds();
        // Opaque bounds are relative to the bitmap, so both origins are added: column 3 in an
        // element at Left 5 of a sprite at X 100 lies at 108.
        area.Offset(KVChecked::Add(m_x, element->Left()), KVChecked::Add(m_y, element->Top()));
        painted.Union(area);
    }
    return painted;
}

// Rebuilds the bounds from the visible elements, so hiding or removing one shrinks them. The
// painted box is remembered in m_flushedPaint, which lets the next MoveBy mark what this flush put
// on the screen.
void TKVSprite::FlushInvalid()
{
    TKVRect bounds;
    for (const TKVSpriteElement* element : m_elements) {
        if (!element->Visible())
            continue;
        TKVRect area = element->BoundsRect();
        area.Offset(m_x, m_y);
        bounds.Union(area);
    }
    MutableBoundsRect() = bounds;
    // Transparent pixels change nothing on the screen, so a shaped sprite
    // hands on only the box of its opaque ones.
    m_flushedPaint = PaintedRect();
    // A sprite that jumped far away repaints its old and new places apart
    // rather than everything in between.
    if (InvalidRect().IsValid() && !InvalidRect().Intersects(m_flushedPaint))
        TKVFramedElement::FlushInvalid();
    // A sprite 40 wide that moved from 0 to 10 has overlapping places, which go on together as 0
    // to 50. After a jump to 500 the old place has already gone on alone, and only 500 to 540
    // follows.
    Invalidate(m_flushedPaint);
    TKVFramedElement::FlushInvalid();
}

// The mouse methods below share this pattern. Calling an empty std::function throws, hence the
// test before each call. An override that should still reach the handlers in Events must call the
// base method.
void TKVSprite::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (Events.OnMouseDown)
        Events.OnMouseDown(this, button, shift, x, y);
}

void TKVSprite::MouseDrag(TShiftState shift, int x, int y)
{
    if (Events.OnMouseDrag)
        Events.OnMouseDrag(this, shift, x, y);
}

void TKVSprite::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (Events.OnMouseUp)
        Events.OnMouseUp(this, button, shift, x, y);
}

void TKVSprite::Click()
{
    if (Events.OnClick)
        Events.OnClick(this);
}

void TKVSprite::DblClick()
{
    if (Events.OnDblClick)
        Events.OnDblClick(this);
}

void TKVSprite::PickUp()
{
    if (Events.OnPickUp)
        Events.OnPickUp(this);
}

void TKVSprite::Drop()
{
    if (Events.OnDrop)
        Events.OnDrop(this);
}

void TKVSprite::MouseMoveIn()
{
    if (Events.OnMouseMoveIn)
        Events.OnMouseMoveIn(this);
}

void TKVSprite::MouseMoveOut()
{
    if (Events.OnMouseMoveOut)
        Events.OnMouseMoveOut(this);
}

// Takes the same arguments as MouseDrag but has its own handler, so setting one does not set the
// other.
void TKVSprite::MouseMove(TShiftState shift, int x, int y)
{
    if (Events.OnMouseMove)
        Events.OnMouseMove(this, shift, x, y);
}
