// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TPictureLoader.h"

#include "activities/common/TScenPicture.h"
#include "platform/Exception.h"
#include "platform/TStream.h"

// Loads one picture into each given sprite and fetches its colour points, turning a thrown
// Exception into the same false as a bitmap that will not load.
bool TPictureLoader::Load(TQuiloFiles& files, const QString& name, std::initializer_list<TKVSprite*> sprites,
    int& pointCount, TQuiloFile::TPoints& points)
{
    int count = 0;
    TQuiloFile::TPoints read {};
    try {
        // A failure halfway leaves the earlier sprites with the new picture.
        for (TKVSprite* sprite : sprites) {
            TStream* stream = files.GetPictureStream(name);
            if (!sprite || !stream || !TScenPicture::Load(*sprite, *stream))
                return false;
        }
        files.GetPicturePoints(name, count, read);
    } catch (const Exception&) {
        return false;
    }
    pointCount = count;
    points = read;
    return true;
}
