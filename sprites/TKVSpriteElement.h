// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One picture inside a sprite: a shared sprite bitmap shown at an offset from
// the sprite's origin with an opacity. Copies share the bitmap until one of
// them changes its pixels, which first makes its own copy (MakeUnique).

#include "platform/TKVRefPtr.h"
#include "sprites/TKVFramedElement.h"
#include "sprites/TKVSpriteBitmap.h"

#include <optional>

class TKVSprite;
class TBitmap;
class TStream;
class TKVResourceHelper;

class TKVSpriteElement : public TKVFramedElement {
public:
    TKVSpriteElement() = default;
    explicit TKVSpriteElement(TKVSprite* sprite);
    // A copy of Source (see CopyFrom); no source gives a plain element.
    TKVSpriteElement(
        const TKVSpriteElement* source, double angle, double blur, const std::optional<TKVRect>& rect = std::nullopt);
    TKVSpriteElement(TBitmap& bitmap, bool autoTransparent);
    ~TKVSpriteElement() override;

    // The bitmap shown; an empty one is created on first access.
    TKVSpriteBitmap& Bitmap();
    const TKVRefPtr<TKVSpriteBitmap>& SharedBitmap() const { return m_bitmap; }
    void SetBitmap(TKVRefPtr<TKVSpriteBitmap> bitmap);

    uint8_t Opacity() const { return m_opacity; }
    void SetOpacity(uint8_t value);
    TKVSprite* Sprite() const;
    void SetSprite(TKVSprite* sprite);

    void LoadFromBitmap(TBitmap& bitmap, bool autoTransparent);
    virtual bool LoadFromStream(TStream& stream, bool autoTransparent);
    virtual bool LoadFromFile(const QString& fileName, bool autoTransparent);
    virtual bool LoadFromResource(TKVResourceHelper* resourceHelper, const QString& name, bool autoTransparent);

    // Makes this element a copy of Source, optionally cut to Rect (in the
    // source sprite's space), blurred and rotated by Angle degrees. A cut-out
    // sits at the source element's own offset, not at the rectangle's place.
    void CopyFrom(const TKVSpriteElement& source, const std::optional<TKVRect>& rect, double angle, double blur);

    // The colour at a point relative to the element's top-left.
    TColor GetPixel(int32_t x, int32_t y) const;
    void MakeUnique();
    void ReplaceColor(TColor oldColor, TColor newColor);
    // Flips the picture and mirrors the element's place about the sprite origin.
    void MirrorX();
    // Hides every other element of the sprite and shows this one.
    void ShowOnly();
    void DrawTo(TKVSpriteBitmap& dest, int32_t x, int32_t y) const;

    void ChildInvalidated(TKVFramedElement*) override { }

private:
    template <typename Load> bool LoadWith(Load load);

    TKVRefPtr<TKVSpriteBitmap> m_bitmap;
    uint8_t m_opacity = 255;
};
