// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVAnimationData.h"

#include "platform/Exception.h"
#include "platform/TStream.h"
#include "sprites/TKVFrameBitmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Scaled times are worked out in extended precision and rounded with the
// default rounding mode, which takes ties to the even neighbour.
int64_t ScaledMilliseconds(int time, int speedFactor)
{
    // Multiplying in floating point keeps the product of two large ints from overflowing. With a
    // factor of 50, a time of 25 gives 12.5 and becomes 12, while 75 gives 37.5 and becomes 38.
    return int64_t(std::nearbyint(static_cast<long double>(time) * speedFactor / 100.0L));
}

}

const TKVClass& TKVAnimationData::StaticClass()
{
    // Built once on first use; GetSaveName compares against its address, so there must be one
    // instance. The property names are the spelling used in the sequence files: correcting
    // "NumberOffFrames" or "AnimationScreenHeigth" here would stop existing files from matching.
    // The enumeration names stand in the order of TAnimationScreenSize and must change together
    // with it.
    static const TKVClass cls = TKVClass::Make<TKVAnimationData>(
        QStringLiteral("TKVAnimationData"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVAnimationData>(); },
        TKVPropertyTable<TKVAnimationData>()
            .Object(FramesName, &TKVAnimationData::AnimationData)
            .Integer(QStringLiteral("FrameWidth"), &TKVAnimationData::FrameWidth)
            .Integer(QStringLiteral("FrameHeight"), &TKVAnimationData::FrameHeight)
            .Integer(QStringLiteral("NumberOffFrames"), &TKVAnimationData::NumberOffFrames)
            .Boolean(QStringLiteral("BackgroundBitmap"), &TKVAnimationData::BackgroundBitmap)
            .String(QStringLiteral("BackgroundBitmapFilename"), &TKVAnimationData::BackgroundBitmapFilename)
            .Enumeration(QStringLiteral("AnimationScreenSize"), &TKVAnimationData::AnimationScreenSize,
                { QStringLiteral("anNone"), QStringLiteral("anSize640"), QStringLiteral("anSize800"),
                    QStringLiteral("anSize1024"), QStringLiteral("anSizeCustom") })
            .Integer(QStringLiteral("AnimationScreenWidth"), &TKVAnimationData::AnimationScreenWidth)
            .Integer(QStringLiteral("AnimationScreenHeigth"), &TKVAnimationData::AnimationScreenHeigth)
            .Integer(QStringLiteral("AnimationScreenColor"), &TKVAnimationData::AnimationScreenColor)
            .Integer(QStringLiteral("AnimationSpeedFactor"), &TKVAnimationData::AnimationSpeedFactor)
            .Integer(QStringLiteral("AnimationXPos"), &TKVAnimationData::AnimationXPos)
            .Integer(QStringLiteral("AnimationYPos"), &TKVAnimationData::AnimationYPos)
            .Boolean(QStringLiteral("MirrorAnimation"), &TKVAnimationData::MirrorAnimation));
    return cls;
}

void TKVAnimationData::RegisterClasses()
{
    TKVClass::Register(StaticClass());
    TKVClass::Register(TKVFrameBitmap::StaticClass());
}

TKVAnimationData::TKVAnimationData() { setdefaults(); }

void TKVAnimationData::setdefaults()
{
    // The constructor calls this while the list pointer is still null, hence the test. An existing
    // list is emptied but kept. The values below repeat the member initialisers in the header, so
    // change both together.
    if (AnimationData)
        AnimationData->Clear();
    FrameWidth = 100;
    FrameHeight = 100;
    NumberOffFrames = 5;
    BackgroundBitmap = true;
    BackgroundBitmapFilename.clear();
    AnimationScreenSize = anSize640;
    AnimationScreenWidth = 150;
    AnimationScreenHeigth = 150;
    AnimationScreenColor = 0xC0C0C0;
    AnimationSpeedFactor = 100;
    AnimationXPos = 0;
    AnimationYPos = 0;
    MirrorAnimation = false;
}

void TKVAnimationData::LoadSequence(const QByteArray& document)
{
    // Registration comes before reading because the reader finds classes by name. The old frames
    // are cleared before parsing, so a document that fails to load does not bring them back. A
    // speed factor changed after an earlier load also survives if the new document does not set
    // one.
    RegisterClasses();
    if (AnimationData)
        AnimationData->Clear();
    TMemoryStream stream(document);
    LoadFromXmlStream(stream, QString(), RootName);
}

TKVFrameBitmap* TKVAnimationData::Frame(int index) const
{
    // Without a list every index is out of range, so the same kind of error is raised as for a bad
    // index. Callers must still test the result for null, since a nested description fails the
    // cast.
    if (!AnimationData)
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return dynamic_cast<TKVFrameBitmap*>(AnimationData->Object(index));
}

int TKVAnimationData::ScaledTime(int index) const
{
    const TKVFrameBitmap* frame = Frame(index);
    // The limit is applied while the value is still 64 bits wide: a time of 2000000000 at factor
    // 200 gives 4000000000, which becomes 2147483647 instead of wrapping to a negative number.
    if (!frame)
        return 0;
    // A frame that would stay longer than a timer can count stays for good.
    return int(std::clamp<int64_t>(ScaledMilliseconds(frame->AnimationTime, AnimationSpeedFactor),
        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Adds times that are already rounded, so the total matches the frames as played one by one: three
// frames of 25 at factor 50 give 12 + 12 + 12 = 36, not 37.5 rounded. Unlike ScaledTime it raises
// an error instead of limiting the value, and does so as soon as a partial sum leaves the range.
// No frames give 0.
int TKVAnimationData::GetTotalAnimationTime() const
{
    int64_t total = 0;
    for (int i = 0; i < FrameCount(); ++i) {
        const TKVFrameBitmap* frame = Frame(i);
        if (!frame)
            continue;
        // Checked after every term, the sum stays far inside 64 bits.
        total += ScaledMilliseconds(frame->AnimationTime, AnimationSpeedFactor);
        if (total < std::numeric_limits<int32_t>::min() || total > std::numeric_limits<int32_t>::max())
            throw ERangeError(QStringLiteral("Range check error"));
    }
    return int(total);
}

const TKVClass* TKVAnimationData::ItemClass(const QString& elementName) const
{
    // Maps the short element name to this class when reading; GetSaveName does the reverse when
    // writing. The two must agree, or a saved nested description could not be read back.
    if (elementName == FramesName)
        return &StaticClass();
    return TKVXmlPersistent::ItemClass(elementName);
}

QString TKVAnimationData::GetSaveName(const QString& propName, const TKVClass* cls) const
{
    // Only an object without a property name, such as an item in the frame list, gets the short
    // name; one saved under a property keeps the base class's naming.
    if (propName.isEmpty() && cls == &StaticClass())
        return FramesName;
    return TKVXmlPersistent::GetSaveName(propName, cls);
}
