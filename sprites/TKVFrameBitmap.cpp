// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVFrameBitmap.h"

// Describes the frame class for persistence, once, on the first call: its parent class, a factory
// and the three properties, each bound by name to its member.
const TKVClass& TKVFrameBitmap::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVFrameBitmap>(
        QStringLiteral("TKVFrameBitmap"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVFrameBitmap>(); },
        TKVPropertyTable<TKVFrameBitmap>()
            .Integer(QStringLiteral("Number"), &TKVFrameBitmap::Number)
            .String(QStringLiteral("Filename"), &TKVFrameBitmap::Filename)
            .Integer(QStringLiteral("AnimationTime"), &TKVFrameBitmap::AnimationTime));
    return cls;
}
