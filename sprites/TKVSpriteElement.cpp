// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteElement.h"

#include "sprites/TKVChecked.h"
#include "sprites/TKVSprite.h"

#include <algorithm>

// Keeps a sprite's picture, its bounds and its opacity in step with what must be repainted.
// Loading and copying both end in SetBitmap, which swaps the shared bitmap and resizes the bounds,
// while SetSprite moves the element between the sprites' lists. Changes run inside a
// TKVUpdateScope and invalidate the affected area, and pixel edits call MakeUnique first so that
// other holders of the bitmap keep their picture.
TKVSpriteElement::TKVSpriteElement(TKVSprite* sprite) { SetSprite(sprite); }

TKVSpriteElement::TKVSpriteElement(
    const TKVSpriteElement* source, double angle, double blur, const std::optional<TKVRect>& rect)
{
    if (source)
        CopyFrom(*source, rect, angle, blur);
}

TKVSpriteElement::TKVSpriteElement(TBitmap& bitmap, bool autoTransparent) { LoadFromBitmap(bitmap, autoTransparent); }

TKVSpriteElement::~TKVSpriteElement()
{
    try {
        if (Visible())
            Hide();
    } catch (...) {
        // A failing repaint must not stop the element from going away.
    }
    // Takes the element off its sprite's list, so no pointer to it stays behind there.
    SetSprite(nullptr);
}

TKVSpriteBitmap& TKVSpriteElement::Bitmap()
{
    if (!m_bitmap)
        m_bitmap = TKVRefPtr<TKVSpriteBitmap>(std::make_unique<TKVSpriteBitmap>());
    return *m_bitmap;
}

void TKVSpriteElement::SetBitmap(TKVRefPtr<TKVSpriteBitmap> bitmap)
{
    if (bitmap == m_bitmap)
        return;
    TKVUpdateScope update(*this);
    // Marks the old area before the bounds change; the call at the end marks the new one. Both are
    // needed when the sizes differ.
    InvalidateBounds();
    m_bitmap = std::move(bitmap);
    TKVRect& bounds = MutableBoundsRect();
    // Left and Top stay and only the size follows the bitmap: at (30, 40) a 100 by 50 bitmap gives
    // right 130 and bottom 90. Without a bitmap the bounds are cleared.
    if (m_bitmap)
        bounds = TKVRect(bounds.Left, bounds.Top, KVChecked::Add(bounds.Left, m_bitmap->Width()),
            KVChecked::Add(bounds.Top, m_bitmap->Height()));
    else
        bounds.Clear();
    InvalidateBounds();
}

void TKVSpriteElement::SetOpacity(uint8_t value)
{
    if (value == m_opacity)
        return;
    TKVUpdateScope update(*this);
    m_opacity = value;
    InvalidateBounds();
}

TKVSprite* TKVSpriteElement::Sprite() const { return static_cast<TKVSprite*>(Parent()); }

void TKVSpriteElement::SetSprite(TKVSprite* sprite)
{
    TKVSprite* old = Sprite();
    if (sprite == old)
        return;
    std::optional<TKVUpdateScope> oldUpdate;
    if (old) {
        oldUpdate.emplace(*old);
        auto& list = old->m_elements;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (Visible()) {
            // The element's area leaves the sprite with it and must be repainted.
            TKVRect area = BoundsRect();
            // Element bounds are relative to the sprite, so its place is added: an element at (5,
            // 5) in a sprite at (100, 50) is marked at (105, 55).
            area.Offset(old->X(), old->Y());
            old->Invalidate(area);
        }
    }
    std::optional<TKVUpdateScope> newUpdate;
    if (sprite) {
        newUpdate.emplace(*sprite);
        sprite->m_elements.push_back(this);
        // Joining a sprite replaces the element's own opacity with the sprite's.
        m_opacity = sprite->Opacity();
    }
    // The old sprite's scope closes before the parent changes; the new sprite's stays open until
    // the method returns.
    oldUpdate.reset();
    SetParentNode(sprite);
}

template <typename Load> bool TKVSpriteElement::LoadWith(Load load)
{
    TKVUpdateScope update(*this);
    // Loads into a fresh bitmap, so a failed load leaves the current picture in place and other
    // elements sharing it are never touched.
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    if (!load(*bitmap))
        return false;
    SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
    return true;
}

void TKVSpriteElement::LoadFromBitmap(TBitmap& bitmap, bool autoTransparent)
{
    SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::make_unique<TKVSpriteBitmap>(bitmap, autoTransparent)));
}

bool TKVSpriteElement::LoadFromStream(TStream& stream, bool autoTransparent)
{
    return LoadWith([&](TKVSpriteBitmap& bitmap) { return bitmap.LoadFromStream(stream, autoTransparent); });
}

bool TKVSpriteElement::LoadFromFile(const QString& fileName, bool autoTransparent)
{
    return LoadWith([&](TKVSpriteBitmap& bitmap) { return bitmap.LoadFromFile(fileName, autoTransparent); });
}

bool TKVSpriteElement::LoadFromResource(TKVResourceHelper* resourceHelper, const QString& name, bool autoTransparent)
{
    return LoadWith(
        [&](TKVSpriteBitmap& bitmap) { return bitmap.LoadFromResource(resourceHelper, name, autoTransparent); });
}

void TKVSpriteElement::CopyFrom(
    const TKVSpriteElement& source, const std::optional<TKVRect>& rect, double angle, double blur)
{
    int32_t dx = 0;
    int32_t dy = 0;
    TKVRefPtr<TKVSpriteBitmap> bitmap;
    if (rect && rect->IsValid()) {
        TKVRect cut = *rect;
        // Turns the rectangle from sprite space into bitmap space. With the source at (10, 20), a
        // rectangle from (30, 40) to (50, 60) becomes (20, 20) to (40, 40).
        cut.Offset(KVChecked::Neg(source.Left()), KVChecked::Neg(source.Top()));
        // Only the shift in dx and dy is used from this call; the picture itself is rotated
        // further down.
        if (angle != 0)
            cut.RotatedBoundsDegrees(angle, dx, dy);
        dx = KVChecked::Add(dx, source.Left());
        dy = KVChecked::Add(dy, source.Top());
        auto piece = std::make_unique<TKVSpriteBitmap>();
        piece->SetSize(cut.Width(), cut.Height(), clTransparentPixel);
        // Drawn at full opacity because the source's opacity is copied separately at the end.
        // Without a source bitmap the piece stays fully transparent.
        if (source.m_bitmap)
            source.m_bitmap->DrawTo(*piece, KVChecked::Neg(cut.Left), KVChecked::Neg(cut.Top), 255);
        if (blur > 0)
            piece = piece->Blur(blur);
        bitmap = TKVRefPtr<TKVSpriteBitmap>(std::move(piece));
    } else {
        if (angle != 0)
            source.BoundsRect().RotatedBoundsDegrees(angle, dx, dy);
        dx = KVChecked::Add(dx, source.Left());
        dy = KVChecked::Add(dy, source.Top());
        // With neither blur nor angle the copy shares the source's bitmap; either one produces a
        // new bitmap.
        bitmap = source.m_bitmap;
        if (blur > 0 && bitmap)
            bitmap = TKVRefPtr<TKVSpriteBitmap>(bitmap->Blur(blur));
    }
    if (angle != 0 && bitmap)
        bitmap = TKVRefPtr<TKVSpriteBitmap>(bitmap->RotateDegrees(angle));

    TKVUpdateScope update(*this);
    SetBitmap(std::move(bitmap));
    // SetBitmap keeps this element's place, so the shift adds to it: an element at (0, 0) lands on
    // the source's offset when there is no rotation.
    MoveBy(dx, dy);
    SetOpacity(source.Opacity());
}

TColor TKVSpriteElement::GetPixel(int32_t x, int32_t y) const
{
    return m_bitmap ? m_bitmap->GetPixel(x, y) : clTransparentPixel;
}

void TKVSpriteElement::MakeUnique()
{
    // A count of one means that no one else holds the bitmap, so it can be edited in place.
    if (m_bitmap && m_bitmap->RefCount() > 1)
        SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::make_unique<TKVSpriteBitmap>(*m_bitmap)));
}

void TKVSpriteElement::ReplaceColor(TColor oldColor, TColor newColor)
{
    if (oldColor == newColor)
        return;
    TKVUpdateScope update(*this);
    MakeUnique();
    Bitmap().ReplaceColor(oldColor, newColor);
    InvalidateBounds();
}

void TKVSpriteElement::MirrorX()
{
    TKVUpdateScope update(*this);
    InvalidateBounds();
    MakeUnique();
    Bitmap().MirrorX();
    MutableBoundsRect().MirrorX();
    InvalidateBounds();
}

void TKVSpriteElement::ShowOnly()
{
    TKVSprite* sprite = Sprite();
    if (!sprite) {
        Show();
        return;
    }
    // One scope on the sprite spans the hiding and the showing, so they count as a single update.
    TKVUpdateScope update(*sprite);
    for (int i = 0; i < sprite->ElementCount(); ++i)
        sprite->Element(i)->Hide();
    Show();
}

void TKVSpriteElement::DrawTo(TKVSpriteBitmap& dest, int32_t x, int32_t y) const
{
    if (Visible() && m_bitmap)
        m_bitmap->DrawTo(dest, KVChecked::Add(x, Left()), KVChecked::Add(y, Top()), m_opacity);
}
