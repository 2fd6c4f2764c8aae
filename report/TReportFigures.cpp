// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportFigures.h"

#include <algorithm>
#include <map>

namespace {

// Sums and solved times of one group of rows, turned into figures at the end.
struct TTally {
    TActivityFigures Figures;
    std::vector<int64_t> SolvedTimes;

    // Wrong tries and help count for unsolved rows too; only the time waits for a solved one.
    void Add(const TExerciseRecord& row)
    {
        ++Figures.Exercises;
        Figures.WrongTries += row.WrongTries;
        Figures.HelpUsed += row.HelpUsed;
        if (row.Solved) {
            ++Figures.Solved;
            SolvedTimes.push_back(row.Milliseconds);
        }
    }

    // Moves the solved times out, so it may be called just once per tally, after the last Add.
    // Compute does so for each activity, the total and each day.
    TActivityFigures Result()
    {
        Figures.MedianMilliseconds = TReportFigures::Median(std::move(SolvedTimes));
        return Figures;
    }
};

// The local day of a moment. Turning a moment into local time is slow, and
// the rows come in the order they ended: most fall on the day before them.
class TLocalDays {
public:
    QDate DayOf(const QDateTime& moment)
    {
        const qint64 ms = moment.toMSecsSinceEpoch();
        // The invalid m_day forces the first conversion. After that a moment in [m_start, m_end)
        // reuses the day. The end is the start of the next day, not 24 hours on, because a day on
        // which the clocks change is shorter or longer.
        if (!m_day.isValid() || ms < m_start || ms >= m_end) {
            m_day = moment.toLocalTime().date();
            m_start = m_day.startOfDay().toMSecsSinceEpoch();
            m_end = m_day.addDays(1).startOfDay().toMSecsSinceEpoch();
        }
        return m_day;
    }

private:
    QDate m_day;
    qint64 m_start = 0;
    qint64 m_end = 0;
};

}

std::optional<int64_t> TReportFigures::Median(std::vector<int64_t> values)
{
    if (values.empty())
        return std::nullopt;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const int64_t below = *std::max_element(values.begin(), middle);
    // With an even count, nth_element has put the upper middle in place and nothing larger before
    // it, so the largest value before it is the lower middle. For 10, 40, 20, 31 that gives 31 and
    // 20, and 20 + 11 / 2 = 25. Halving the difference avoids overflowing a sum.
    return below + (*middle - below) / 2;
}

TReportFigures TReportFigures::Compute(const std::vector<TExerciseRecord>& rows, const TReportPeriod& period)
{
    std::array<TTally, TActivityNames::Count> activities;
    TTally total;
    std::map<QDate, TTally> days;
    TLocalDays localDays;
    for (const TExerciseRecord& row : rows) {
        // Skipped before any tally, so the total and the days agree with the activities; it also
        // keeps the index below in range.
        if (row.Activity < 1 || row.Activity > TActivityNames::Count)
            continue;
        activities[size_t(row.Activity - 1)].Add(row);
        total.Add(row);
        days[localDays.DayOf(row.Ended)].Add(row);
    }
    TReportFigures figures;
    for (size_t i = 0; i < activities.size(); ++i)
        figures.Activities[i] = activities[i].Result();
    figures.Total = total.Result();

    const QDate first = period.First.isValid() ? period.First : days.empty() ? QDate() : days.begin()->first;
    const QDate last = period.Last.isValid() ? period.Last : days.empty() ? QDate() : days.rbegin()->first;
    // An end is still missing only when it was open and no row could close it; Days then stays
    // empty.
    if (!first.isValid() || !last.isValid())
        return figures;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const auto found = days.find(day);
        if (found == days.end()) {
            figures.Days.push_back({ day, 0, std::nullopt });
            continue;
        }
        const TActivityFigures dayFigures = found->second.Result();
        figures.Days.push_back({ day, dayFigures.Exercises, dayFigures.MedianMilliseconds });
    }
    return figures;
}
