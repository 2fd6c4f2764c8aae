// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The record's tables, version by version. Each step's statements bring a
// database of the version before it to its version; the same SQL runs on
// SQLite and on PostgreSQL. A step is only ever added, never changed, since
// databases of every earlier version are out there.

#include <QStringList>

class TRecordSchema {
public:
    // The version this program writes; a database of a later one is left alone.
    static int CurrentVersion();
    // The statements from Version - 1 to Version (1 to CurrentVersion).
    static QStringList StepTo(int version);
};
