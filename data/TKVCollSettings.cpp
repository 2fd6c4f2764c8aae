// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVCollSettings.h"

const TKVClass& TKVCollSettings::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVCollSettings>(
        QStringLiteral("TKVCollSettings"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVCollSettings>(); },
        TKVPropertyTable<TKVCollSettings>()
            .Object(QStringLiteral("ExcludedItems"), &TKVCollSettings::ExcludedItems)
            .String(QStringLiteral("CurrentItem"), &TKVCollSettings::CurrentItem)
            .Boolean(QStringLiteral("UseRandomItems"), &TKVCollSettings::UseRandomItems)
            .Boolean(QStringLiteral("ApplyExcludes"), &TKVCollSettings::ApplyExcludes));
    return cls;
}

bool TKVCollSettings::IsExcluded(const QString& name) const
{
    // The list can be absent, because its property setter accepts nullptr; then no name is
    // excluded.
    return ExcludedItems && ExcludedItems->IndexOf(name) >= 0;
}
