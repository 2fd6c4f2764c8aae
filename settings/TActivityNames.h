// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The eight activities' names as the main menu's help gives them, so the
// teacher finds the same words wherever an activity is named.

#include <QString>

class TActivityNames {
public:
    static constexpr int Count = 8;
    // The name of activity N (1 to Count) in the current language; the
    // number alone for any other N.
    static QString Name(int n);
};
