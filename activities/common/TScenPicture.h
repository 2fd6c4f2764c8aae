// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colouring on a picture sprite: the regions of a line drawing are the areas
// bounded by black, found by a border flood fill on the sprite's own image.
// Filling changes that image in place (copied first when it is shared) and
// marks only the region's rectangle for composition, so a click redraws as
// little as possible. Callers bracket a series of fills in one update.

#include "platform/TColor.h"
#include "sprites/TKVFloodFill.h"

#include <QPoint>
#include <functional>
#include <memory>

class TKVSprite;
class TKVSpriteBitmap;
class TStream;

class TScenPicture {
public:
    // The colour that bounds every region.
    static constexpr TColor BorderColor = TColor(0x000000);

    // The image of a picture sprite (its first element), or nullptr when the
    // sprite shows nothing.
    static const TKVSpriteBitmap* Image(const TKVSprite& sprite);
    // Where the image's top-left pixel is in form client space.
    static QPoint ImageOrigin(const TKVSprite& sprite);
    // Where the picture's point (X, Y) shows in form client space; a
    // mirrored picture shows its column X at the width - 1 - X.
    static QPoint FormPoint(const TKVSprite& sprite, int x, int y, bool mirrored);
    // The colour at a point of the picture, or clTransparentPixel outside it.
    static TColor PixelAt(const TKVSprite& sprite, int x, int y);
    // The region containing a point; empty on a black pixel or outside.
    static TFloodRegion RegionAt(const TKVSprite& sprite, int x, int y);
    // Paints a region found on this sprite's image in Color.
    static void FillRegion(TKVSprite& sprite, const TFloodRegion& region, TColor color);
    // Paints a region with Pattern repeated from the image's top-left corner,
    // as a patterned brush fills it.
    static void FillRegion(TKVSprite& sprite, const TFloodRegion& region, const TKVSpriteBitmap& pattern);
    // Finds the region at a point and paints it; returns what was painted.
    static TFloodRegion FillAt(TKVSprite& sprite, int x, int y, TColor color);
    // Replaces the sprite's image with the bitmap read from Stream, opaque.
    // False (the sprite unchanged) when the stream holds no readable bitmap.
    [[nodiscard]] static bool Load(TKVSprite& sprite, TStream& stream);
    // Makes Image the sprite's only picture.
    static void SetImage(TKVSprite& sprite, std::unique_ptr<TKVSpriteBitmap> image);
    // Whether a form point lies on the sprite's rectangle, its right and
    // bottom edges included (where the keys may paint).
    static bool ContainsWithEdges(const TKVSprite& sprite, QPoint point);

private:
    // Runs Paint on the sprite's own copy of its image and shows the region again.
    static void ChangeRegion(
        TKVSprite& sprite, const TFloodRegion& region, const std::function<void(TKVSpriteBitmap&)>& paint);
};
