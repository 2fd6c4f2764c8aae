// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportTable.h"

#include "settings/TProgramDictionaries.h"

#include <cmath>

namespace {

// Turns the report's figures into rows of display text. Each activity and the total pass through
// the same row builder, so they are formatted alike. The cells stand in the order of the header's
// columns, so a column added, moved or removed in one must change in the other too.
QStringList RowOf(const QString& name, const TActivityFigures& figures)
{
    return { name, QString::number(figures.Exercises), QString::number(figures.Solved),
        TReportTable::Duration(figures.MedianMilliseconds), QString::number(figures.WrongTries),
        QString::number(figures.HelpUsed) };
}

}

QStringList TReportTable::Header()
{
    QStringList header;
    for (const char* text :
        { N_("Activity"), N_("Exercises"), N_("Solved"), N_("Median time"), N_("Wrong tries"), N_("Help used") })
        header << TranslateText(QString::fromUtf8(text));
    return header;
}

std::vector<QStringList> TReportTable::Rows(const TReportFigures& figures)
{
    std::vector<QStringList> rows;
    // Activity numbers start at 1, the array of figures at 0, hence the n - 1.
    for (int n = 1; n <= TActivityNames::Count; ++n)
        rows.push_back(RowOf(TActivityNames::Name(n), figures.Activities[size_t(n - 1)]));
    rows.push_back(RowOf(TranslateText(QStringLiteral("All activities")), figures.Total));
    return rows;
}

QString TReportTable::Duration(const std::optional<int64_t>& milliseconds)
{
    if (!milliseconds)
        return QStringLiteral("–");
    // Rounding comes before the split into minutes and seconds: 59600 ms becomes 60 s and shows as
    // 1:00, not as 0:60.
    const auto seconds = int64_t(std::llround(double(*milliseconds) / 1000.0));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
