// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report's table as texts, one row per activity and the total below, so
// the dialog and the printed page show the same words.

#include "report/TReportFigures.h"

#include <QString>
#include <QStringList>
#include <vector>

class TReportTable {
public:
    static QStringList Header();
    // The activities in menu order, then the total.
    static std::vector<QStringList> Rows(const TReportFigures& figures);
    // "1:05" for 65 s; a dash when there is no time.
    static QString Duration(const std::optional<int64_t>& milliseconds);
};
