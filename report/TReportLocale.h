// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dates and numbers in the report follow the language the program speaks,
// not the system's, so a Dutch page never names its months in English.

#include <QLocale>

class TReportLocale {
public:
    // The locale of the selected program language; the system's without one.
    static QLocale Current();
};
