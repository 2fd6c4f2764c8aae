// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportFigures.h"

#include "tests/common/TFakeRecordStore.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

// Local times, so that a row's day is the day the teacher sees.
QDateTime At(int day, int hour, int minute = 0) { return QDateTime(QDate(2027, 3, day), QTime(hour, minute)); }

TExerciseRecord Row(
    const QString& child, int activity, QDateTime ended, int64_t ms, bool solved = true, int wrong = 0, int help = 0)
{
    static int number = 0;
    TExerciseRecord row;
    row.Id = QString::number(++number);
    row.ChildId = child;
    row.Activity = activity;
    row.Ended = std::move(ended);
    row.Milliseconds = ms;
    row.Solved = solved;
    row.WrongTries = wrong;
    row.HelpUsed = help;
    return row;
}

// Ann: three grid puzzles on the 3rd (one left unsolved), one on the 5th
// at midnight sharp; a free colouring on the 4th. Bob: two sliding puzzles
// on the 4th, and one row of an activity the program does not know.
TFakeRecordStore& Fixture()
{
    static TFakeRecordStore store = [] {
        TFakeRecordStore made;
        for (const TExerciseRecord& row : {
                 Row("ann", 5, At(3, 9), 40'000, true, 2, 1),
                 Row("ann", 5, At(3, 10), 20'000, true, 0, 0),
                 Row("ann", 5, At(3, 11), 99'000, false, 3, 2),
                 Row("ann", 2, At(4, 9), 61'000),
                 Row("ann", 5, QDateTime(QDate(2027, 3, 5), QTime(0, 0)), 30'000, true, 1, 0),
                 Row("bob", 7, At(4, 8), 10'000),
                 Row("bob", 7, At(4, 23, 59), 15'000, true, 4, 3),
                 Row("bob", 0, At(4, 12), 5'000),
             })
            made.Record(row);
        return made;
    }();
    return store;
}

TReportFigures Report(const std::optional<QString>& child, const TReportPeriod& period)
{
    return TReportFigures::Compute(Fixture().Exercises(period.Query(child)), period);
}

}

TEST(TReportFiguresTest, MedianOfEvenAndOddCounts)
{
    const struct {
        std::vector<int64_t> values;
        std::optional<int64_t> median;
    } cases[] = {
        { {}, std::nullopt },
        { { 7 }, 7 },
        { { 9, 1, 5 }, 5 },
        { { 4, 1, 3, 2 }, 2 }, // (2 + 3) / 2, rounded down to whole milliseconds
        { { 10, 30 }, 20 },
        { { 5, 5, 5, 100 }, 5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TReportFigures::Median(c.values), c.median) << testing::PrintToString(c.values);
}

TEST(TReportFiguresTest, PerActivityForAChildOrTheClassAndAPeriod)
{
    const struct {
        const char* name;
        std::optional<QString> child;
        TReportPeriod period;
        int activity;
        TActivityFigures expected;
        int total;
    } cases[] = {
        // Solved times 40 s, 20 s, 30 s: the unsolved 99 s counts in the
        // exercises, wrong tries and help, never in the time.
        { "ann, everything", QString("ann"), {}, 5, { 4, 3, 30'000, 6, 3 }, 5 },
        { "ann, 3rd only", QString("ann"), { QDate(2027, 3, 3), QDate(2027, 3, 3) }, 5, { 3, 2, 30'000, 5, 3 }, 3 },
        // Midnight starting the 5th belongs to the 5th, not the 4th.
        { "ann, 4th only", QString("ann"), { QDate(2027, 3, 4), QDate(2027, 3, 4) }, 5, { 0, 0, {}, 0, 0 }, 1 },
        { "ann, from the 5th", QString("ann"), { QDate(2027, 3, 5), {} }, 5, { 1, 1, 30'000, 1, 0 }, 1 },
        // The last day is whole: 23:59 on the 4th is in.
        { "class, up to the 4th", {}, { {}, QDate(2027, 3, 4) }, 7, { 2, 2, 12'500, 4, 3 }, 6 },
        { "class, everything", {}, {}, 2, { 1, 1, 61'000, 0, 0 }, 7 },
        { "a child with none", QString("cem"), {}, 5, { 0, 0, {}, 0, 0 }, 0 },
        { "an empty period", {}, { QDate(2027, 4, 1), QDate(2027, 4, 30) }, 5, { 0, 0, {}, 0, 0 }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TReportFigures figures = Report(c.child, c.period);
        EXPECT_EQ(figures.Activities[size_t(c.activity - 1)], c.expected);
        EXPECT_EQ(figures.Total.Exercises, c.total);
    }
}

TEST(TReportFiguresTest, EveryDayOfThePeriodInOrder)
{
    const TReportFigures week = Report({}, { QDate(2027, 3, 2), QDate(2027, 3, 6) });
    const std::vector<TDayFigures> expected = {
        { QDate(2027, 3, 2), 0, std::nullopt },
        { QDate(2027, 3, 3), 3, 30'000 },
        { QDate(2027, 3, 4), 3, 15'000 }, // 61 s, 10 s and 15 s; the unknown activity counts nowhere
        { QDate(2027, 3, 5), 1, 30'000 },
        { QDate(2027, 3, 6), 0, std::nullopt },
    };
    EXPECT_EQ(week.Days, expected);

    // An open period runs from the first exercise's day to the last's.
    const TReportFigures everything = Report({}, {});
    ASSERT_EQ(everything.Days.size(), 3u);
    EXPECT_EQ(everything.Days.front().Day, QDate(2027, 3, 3));
    EXPECT_EQ(everything.Days.back().Day, QDate(2027, 3, 5));

    EXPECT_TRUE(Report(QString("cem"), {}).Days.empty());
}

TEST(TReportFiguresTest, PresetsCoverWholeDaysFromMonday)
{
    const QDate wednesday(2027, 3, 3);
    const struct {
        TReportPeriod::TPreset preset;
        TReportPeriod expected;
    } cases[] = {
        { TReportPeriod::TPreset::rpToday, { wednesday, wednesday } },
        { TReportPeriod::TPreset::rpThisWeek, { QDate(2027, 3, 1), QDate(2027, 3, 7) } },
        { TReportPeriod::TPreset::rpThisMonth, { QDate(2027, 3, 1), QDate(2027, 3, 31) } },
        { TReportPeriod::TPreset::rpEverything, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TReportPeriod::Preset(c.preset, wednesday), c.expected) << int(c.preset);
    // A Sunday's week is the one that began six days before.
    EXPECT_EQ(TReportPeriod::Preset(TReportPeriod::TPreset::rpThisWeek, QDate(2027, 3, 7)).First, QDate(2027, 3, 1));
    EXPECT_EQ(TReportPeriod::Preset(TReportPeriod::TPreset::rpThisMonth, QDate(2028, 2, 10)).Last, QDate(2028, 2, 29));
}
