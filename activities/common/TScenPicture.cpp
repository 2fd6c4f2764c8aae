// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TScenPicture.h"

#include "platform/Exception.h"
#include "platform/TKVRefPtr.h"
#include "platform/TStream.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteElement.h"

#include <algorithm>

namespace {

// Finds, paints and replaces the picture that a sprite carries in its first element. A point is
// turned into a region by a flood fill on the image, and both ways of filling a region go through
// ChangeRegion, which gives the sprite its own bitmap before painting and then invalidates the
// region's rectangle. Loading reads a new bitmap first and hands it to SetImage only when that
// succeeded. No state is kept between calls, so a region fits only the image it was found on.
TKVSpriteElement* ImageElement(const TKVSprite& sprite)
{
    return sprite.ElementCount() > 0 ? sprite.Element(0) : nullptr;
}

} // namespace

const TKVSpriteBitmap* TScenPicture::Image(const TKVSprite& sprite)
{
    TKVSpriteElement* element = ImageElement(sprite);
    if (!element || !element->SharedBitmap())
        return nullptr;
    return element->SharedBitmap().Get();
}

TColor TScenPicture::PixelAt(const TKVSprite& sprite, int x, int y)
{
    const TKVSpriteBitmap* image = Image(sprite);
    return image ? image->GetPixel(x, y) : clTransparentPixel;
}

TFloodRegion TScenPicture::RegionAt(const TKVSprite& sprite, int x, int y)
{
    const TKVSpriteBitmap* image = Image(sprite);
    if (!image)
        return {};
    return TKVFloodFill::FindBorder(*image, x, y, BorderColor);
}

void TScenPicture::ChangeRegion(
    TKVSprite& sprite, const TFloodRegion& region, const std::function<void(TKVSpriteBitmap&)>& paint)
{
    TKVSpriteElement* element = ImageElement(sprite);
    if (!element || region.Empty())
        return;
    // The scope lasts until the function returns, so the painting and the invalidation fall within
    // one update of the element.
    TKVUpdateScope update(*element);
    // A model and its work copy may share one bitmap; the fill must only
    // change this sprite's picture.
    element->MakeUnique();
    paint(element->Bitmap());
    // The region counts from the image's corner and the element from the sprite's. With the
    // element at Left 5, a region that starts at column 10 is invalidated from 15.
    TKVRect changed = TKVRect::FromQRect(region.Bounds);
    changed.Offset(element->Left(), element->Top());
    element->Invalidate(changed);
}

void TScenPicture::FillRegion(TKVSprite& sprite, const TFloodRegion& region, TColor color)
{
    ChangeRegion(sprite, region, [&](TKVSpriteBitmap& image) { TKVFloodFill::Paint(image, region, color); });
}

void TScenPicture::FillRegion(TKVSprite& sprite, const TFloodRegion& region, const TKVSpriteBitmap& pattern)
{
    if (pattern.Empty())
        return;
    ChangeRegion(sprite, region, [&](TKVSpriteBitmap& image) {
        for (const TFloodSpan& span : region.Spans)
            image.TileRow(span.Y, span.Left, span.Right, pattern);
    });
}

TFloodRegion TScenPicture::FillAt(TKVSprite& sprite, int x, int y, TColor color)
{
    // On a border pixel or outside the image the region is empty; ChangeRegion then does nothing
    // and the caller gets the empty region back.
    TFloodRegion region = RegionAt(sprite, x, y);
    FillRegion(sprite, region, color);
    return region;
}

bool TScenPicture::Load(TKVSprite& sprite, TStream& stream)
{
    // Read into a bitmap apart from the sprite, so that a failed read, an exception or an empty
    // result leaves the shown picture alone.
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    try {
        if (!bitmap->LoadFromStream(stream, false) || bitmap->Empty())
            return false;
    } catch (const Exception&) {
        return false;
    }
    SetImage(sprite, std::move(bitmap));
    return true;
}

void TScenPicture::SetImage(TKVSprite& sprite, std::unique_ptr<TKVSpriteBitmap> image)
{
    TKVUpdateScope update(sprite);
    // A single element is kept and only its bitmap changes, so its place on the sprite stays. With
    // none or several, they make way for one new element.
    if (sprite.ElementCount() == 1) {
        sprite.Element(0)->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(image)));
        return;
    }
    // Must come before the elements are cleared, while the sprite still has the extent they gave
    // it.
    sprite.InvalidateBounds();
    sprite.ClearElements();
    auto* element = new TKVSpriteElement(&sprite);
    element->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(image)));
}

QPoint TScenPicture::ImageOrigin(const TKVSprite& sprite)
{
    TKVSpriteElement* element = ImageElement(sprite);
    const int left = element ? element->Left() : 0;
    const int top = element ? element->Top() : 0;
    return QPoint(sprite.X() + left, sprite.Y() + top);
}

QPoint TScenPicture::FormPoint(const TKVSprite& sprite, int x, int y, bool mirrored)
{
    // Before a picture is loaded, the pictures' usual width stands in.
    constexpr int UsualWidth = 300;
    const TKVSpriteBitmap* image = Image(sprite);
    const int width = image ? image->Width() : UsualWidth;
    // In a mirrored picture 300 wide, column 0 shows at 299 and column 10 at 289.
    return ImageOrigin(sprite) + QPoint(mirrored ? width - 1 - x : x, y);
}

bool TScenPicture::ContainsWithEdges(const TKVSprite& sprite, QPoint point)
{
    const TKVRect bounds = sprite.BoundsRect();
    return point.x() >= bounds.Left && point.x() <= bounds.Right && point.y() >= bounds.Top
        && point.y() <= bounds.Bottom;
}
