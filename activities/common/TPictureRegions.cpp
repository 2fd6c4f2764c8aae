// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TPictureRegions.h"

#include "activities/common/TScenPicture.h"
#include "data/TRegionMap.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"

#include <algorithm>

std::vector<TChoosableRegion> TPictureRegions::Find(TKVSprite& picture)
{
    std::vector<TChoosableRegion> found;
    const TKVSpriteBitmap* image = TScenPicture::Image(picture);
    if (!image || image->Empty())
        return found;
    const TRegionMap map(image->AsImage());
    const QPoint origin = TScenPicture::ImageOrigin(picture);
    const QSize size(image->Width(), image->Height());
    for (const TRegion& region : map.Regions()) {
        // The same rule the pictures' own colour points follow: what a
        // child's click could not hit is left out.
        if (!TRegionMap::IsHittable(region))
            continue;
        found.push_back({ &picture, region.Interior, Mark(region, size).translated(origin), Surrounds(region, size) });
    }
    return found;
}

bool TPictureRegions::Surrounds(const TRegion& region, QSize picture)
{
    return region.Bounds.width() * HugeDenominator > picture.width() * HugeNumerator
        && region.Bounds.height() * HugeDenominator > picture.height() * HugeNumerator;
}

QRect TPictureRegions::Mark(const TRegion& region, QSize picture)
{
    if (!Surrounds(region, picture))
        return region.Bounds;
    QRect square(0, 0, PointMarkSize, PointMarkSize);
    square.moveCenter(region.Interior);
    // Kept on the picture, so the ring never reaches past its frame.
    square.moveLeft(std::clamp(square.left(), 0, std::max(0, picture.width() - PointMarkSize)));
    square.moveTop(std::clamp(square.top(), 0, std::max(0, picture.height() - PointMarkSize)));
    return square;
}
