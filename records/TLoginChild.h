// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The child the record keeps exercises under when nobody is asked who plays:
// one named after the user the program runs as, made on first use.

#include "records/TChild.h"

#include <QString>

class TRecordStore;

class TLoginChild {
public:
    // The login name of the user the program runs as.
    static QString LoginName();
    // The store's child of that name, added when there is none yet. A child
    // with no id when the store cannot keep children.
    static TChild FindOrAdd(TRecordStore& store, const QString& name = LoginName());
};
