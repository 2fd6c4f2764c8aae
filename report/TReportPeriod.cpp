// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportPeriod.h"

#include "report/TReportLocale.h"
#include "settings/TProgramDictionaries.h"

// Turns a preset into a first and last day, and those days into a record query or a text for the
// reader. An invalid day means an open end throughout, so rpEverything is simply a period with
// both days invalid.
TReportPeriod TReportPeriod::Preset(TPreset preset, QDate today)
{
    switch (preset) {
    case TPreset::rpToday:
        return { today, today };
    case TPreset::rpThisWeek: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday goes back 2 days, a Sunday
        // 6.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return { monday, monday.addDays(6) };
    }
    case TPreset::rpThisMonth: {
        const QDate first(today.year(), today.month(), 1);
        return { first, first.addMonths(1).addDays(-1) };
    }
    case TPreset::rpEverything:
        break;
    }
    return {};
}

TRecordQuery TReportPeriod::Query(const std::optional<QString>& childId) const
{
    TRecordQuery query;
    query.ChildId = childId;
    if (First.isValid())
        query.From = First.startOfDay();
    // To is the start of the following day, so exercises late on the last day still fall inside.
    if (Last.isValid())
        query.To = Last.addDays(1).startOfDay();
    return query;
}

QString TReportPeriod::Text() const
{
    const QLocale locale = TReportLocale::Current();
    const auto day = [&](QDate date) { return locale.toString(date, QLocale::ShortFormat); };
    if (!First.isValid() && !Last.isValid())
        return TranslateText(QStringLiteral("Everything recorded"));
    if (!Last.isValid())
        return TranslateText(QStringLiteral("From %s")).replace(QStringLiteral("%s"), day(First));
    if (!First.isValid())
        return TranslateText(QStringLiteral("Up to %s")).replace(QStringLiteral("%s"), day(Last));
    if (First == Last)
        return day(First);
    return day(First) + QStringLiteral(" – ") + day(Last);
}
