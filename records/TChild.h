// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A child the record knows: a name and a symbol a child who cannot read
// recognises on the picker.

#include <QString>

struct TChild {
    // Stable across machines, so every machine's rows meet on the server.
    QString Id;
    QString Name;
    // Index into the picker's set of symbols.
    int Symbol = 0;

    bool operator==(const TChild&) const = default;
};
