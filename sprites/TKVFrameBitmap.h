// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One frame of an animation sequence: the archive entry that holds its
// picture, how long it stays (before the sequence's speed factor applies) and
// the number reported to the frame events, whose text is its key in the list.

#include "data/TKVXmlPersistent.h"

#include <QString>

class TKVFrameBitmap : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVFrameBitmap)

public:
    int Number = 0;
    QString Filename;
    int AnimationTime = 0;

    QString GetItemKey() const override { return QString::number(Number); }

protected:
    TKVFrameBitmap() = default;
};
