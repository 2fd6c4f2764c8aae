// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The selection state of a collection as a small persistent object: the names
// of the excluded items, the current item, and whether items are used at
// random and exclusions applied.

#include "data/TKVStringList.h"
#include "data/TKVXmlPersistent.h"

class TKVCollSettings : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVCollSettings)

public:
    std::unique_ptr<TKVStringList> ExcludedItems;
    QString CurrentItem;
    bool UseRandomItems = false;
    bool ApplyExcludes = false;

    // Name occurs in ExcludedItems (without regard to letter case).
    bool IsExcluded(const QString& name) const;

protected:
    TKVCollSettings() = default;
};
