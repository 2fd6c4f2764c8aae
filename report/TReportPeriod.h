// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The days a report covers, whole days in local time, and the record query
// that asks for them.

#include "records/TRecordStore.h"

#include <QDate>
#include <QString>
#include <optional>

struct TReportPeriod {
    enum class TPreset { rpToday, rpThisWeek, rpThisMonth, rpEverything };

    // The first and last day, both included; an invalid day leaves that end open.
    QDate First;
    QDate Last;

    // The preset's days as seen on Today; a week starts on Monday.
    static TReportPeriod Preset(TPreset preset, QDate today);
    // The exercises of the child (the whole class without one) that ended
    // from the first moment of First up to, not including, the first moment
    // of the day after Last.
    TRecordQuery Query(const std::optional<QString>& childId) const;
    // "2 Jan 2027 – 8 Jan 2027", or the one open end the teacher reads as "everything".
    QString Text() const;

    bool operator==(const TReportPeriod&) const = default;
};
