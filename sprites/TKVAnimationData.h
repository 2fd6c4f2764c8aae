// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The description of a frame animation as its sequence file holds it: the
// frames in playing order and the speed factor that scales their times, with
// descriptive values (sizes, colour, position) that are kept but do not change
// how it plays. In its files the element "AnimationData" inside the frame list
// stands for a nested description.

#include "data/TKVStringList.h"
#include "data/TKVXmlPersistent.h"
#include "platform/TColor.h"

#include <QString>
#include <cstdint>
#include <memory>

class TKVFrameBitmap;

enum TAnimationScreenSize { anNone, anSize640, anSize800, anSize1024, anSizeCustom };

class TKVAnimationData : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVAnimationData)

public:
    // The element and list name of the frames, and the root of sequence files.
    static inline const QString FramesName = QStringLiteral("AnimationData");
    static inline const QString RootName = QStringLiteral("Data");

    // Makes the description and frame classes known to the XML reader by
    // name; safe to call more than once.
    static void RegisterClasses();

    std::unique_ptr<TKVStringObjectList> AnimationData;
    int FrameWidth = 100;
    int FrameHeight = 100;
    int NumberOffFrames = 5;
    bool BackgroundBitmap = true;
    QString BackgroundBitmapFilename;
    TAnimationScreenSize AnimationScreenSize = anSize640;
    int AnimationScreenWidth = 150;
    int AnimationScreenHeigth = 150;
    TColor AnimationScreenColor = 0xC0C0C0;
    int AnimationSpeedFactor = 100;
    int AnimationXPos = 0;
    int AnimationYPos = 0;
    bool MirrorAnimation = false;

    // Every property back to its starting value and no frames.
    void setdefaults();
    // Reads a sequence document (root "Data" without a prefix) in place of
    // the frames held; other properties the document leaves out keep their
    // values. XML, property and list errors propagate.
    void LoadSequence(const QByteArray& document);

    int FrameCount() const { return AnimationData ? AnimationData->Count() : 0; }
    // Frame Index, or nullptr when the list holds a nested description
    // there; an index outside the list raises the list's index error.
    TKVFrameBitmap* Frame(int index) const;
    // The time of frame Index in milliseconds with the speed factor applied,
    // rounded to the nearest millisecond (ties to even) and limited to the
    // 32-bit range; 0 for a nested description.
    int ScaledTime(int index) const;
    // The sum of the scaled times of all frames; ERangeError beyond the
    // 32-bit range.
    int GetTotalAnimationTime() const;

    const TKVClass* ItemClass(const QString& elementName) const override;
    QString GetSaveName(const QString& propName, const TKVClass* cls) const override;

protected:
    TKVAnimationData();
};
