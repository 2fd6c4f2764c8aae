// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportFigures.h"

#include <algorithm>
#include <map>

namespace {

// Sums and solved times of one group of rows, turned into figures at the end.
struct TTally {
    TActivityFigures Figures;
    std::vector<int64_t> SolvedTimes;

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

    TActivityFigures Result()
    {
        Figures.MedianMilliseconds = TReportFigures::Median(std::move(SolvedTimes));
        return Figures;
    }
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
    return below + (*middle - below) / 2;
}

TReportFigures TReportFigures::Compute(const std::vector<TExerciseRecord>& rows, const TReportPeriod& period)
{
    std::array<TTally, TActivityNames::Count> activities;
    TTally total;
    std::map<QDate, TTally> days;
    for (const TExerciseRecord& row : rows) {
        if (row.Activity < 1 || row.Activity > TActivityNames::Count)
            continue;
        activities[size_t(row.Activity - 1)].Add(row);
        total.Add(row);
        days[row.Ended.toLocalTime().date()].Add(row);
    }
    TReportFigures figures;
    for (size_t i = 0; i < activities.size(); ++i)
        figures.Activities[i] = activities[i].Result();
    figures.Total = total.Result();

    const QDate first = period.First.isValid() ? period.First : days.empty() ? QDate() : days.begin()->first;
    const QDate last = period.Last.isValid() ? period.Last : days.empty() ? QDate() : days.rbegin()->first;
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
