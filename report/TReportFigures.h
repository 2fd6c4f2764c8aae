// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the teacher's report shows, computed from the record's rows alone:
// per activity how many exercises, how many solved, the median time of a
// solved one, the wrong tries and the help used; and day by day how many
// exercises and the median time of the solved ones. Times count solved
// exercises only: one left half-way says nothing of how long it takes.

#include "records/TExerciseRecord.h"
#include "report/TReportPeriod.h"
#include "settings/TActivityNames.h"

#include <QDate>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct TActivityFigures {
    int Exercises = 0;
    int Solved = 0;
    // None when nothing was solved.
    std::optional<int64_t> MedianMilliseconds;
    int WrongTries = 0;
    int HelpUsed = 0;

    bool operator==(const TActivityFigures&) const = default;
};

struct TDayFigures {
    QDate Day;
    int Exercises = 0;
    std::optional<int64_t> MedianMilliseconds;

    bool operator==(const TDayFigures&) const = default;
};

struct TReportFigures {
    // Index 0 is activity 1; rows of an unknown activity count nowhere.
    std::array<TActivityFigures, TActivityNames::Count> Activities {};
    TActivityFigures Total;
    // Every day of the period in order, with or without exercises; an open
    // end is closed by the first or last exercise's day.
    std::vector<TDayFigures> Days;

    // Rows are the period's exercises, their end times turned into local days.
    static TReportFigures Compute(const std::vector<TExerciseRecord>& rows, const TReportPeriod& period);
    // The middle value, or the mean of the two middle values; none for no values.
    static std::optional<int64_t> Median(std::vector<int64_t> values);
};
