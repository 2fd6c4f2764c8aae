// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TActionParams.h"

// Builds the descriptors of the two activity parameter classes, each with a name, a parent, a
// creator and a table tying property names to fields. TActionParams names TKVActionParams as its
// parent, so its table lists only the fields it adds.
const TKVClass& TKVActionParams::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVActionParams>(
        QStringLiteral("TKVActionParams"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVActionParams>(); },
        TKVPropertyTable<TKVActionParams>().Range(
            QStringLiteral("Scenario"), &TKVActionParams::Scenario, 0, MaxScenario));
    return cls;
}

const TKVClass& TActionParams::StaticClass()
{
    // The local static is built on the first call; later calls return the same object.
    static const TKVClass cls = TKVClass::Make<TActionParams>(
        QStringLiteral("TActionParams"), &TKVActionParams::StaticClass(), [] { return Create<TActionParams>(); },
        TKVPropertyTable<TActionParams>()
            .Integer(QStringLiteral("Niveau"), &TActionParams::Niveau)
            .Boolean(QStringLiteral("data_checked"), &TActionParams::data_checked)
            .String(QStringLiteral("CurrPictureName"), &TActionParams::CurrPictureName));
    return cls;
}
