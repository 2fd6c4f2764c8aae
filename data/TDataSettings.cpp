// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TDataSettings.h"

// Builds, once on the first call, the descriptor of a class that adds no fields: its table only
// redeclares three properties by name, each with false.
const TKVClass& TDataSettings::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TDataSettings>(
        QStringLiteral("TDataSettings"), &TKVCollSettings::StaticClass(), [] { return Create<TDataSettings>(); },
        TKVPropertyTable<TDataSettings>()
            .Redeclare(QStringLiteral("CurrentItem"), false)
            .Redeclare(QStringLiteral("UseRandomItems"), false)
            .Redeclare(QStringLiteral("ApplyExcludes"), false));
    return cls;
}
