// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's report of a class of 30 with 50,000 exercises over the last
// four months, on the record the program uses (the keeper's SQLite database
// in a folder on the build's disk): from opening the dialog to its table and
// charts filled and shown once, with the whole record chosen. It must open
// in well under 200 ms.

#include "bench/BenchSupport.h"
#include "records/TRecordDatabase.h"
#include "records/TRecordKeeper.h"
#include "records/TRecordServerSettings.h"
#include "report/TReportDialog.h"

#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int Children = 30;
constexpr int ClassExercises = 50000;
constexpr int Days = 120;

std::vector<TExerciseRecord> ClassRecord(const std::vector<TChild>& children)
{
    const QDateTime firstDay = QDateTime(QDate::currentDate().addDays(-Days + 1), QTime(8, 0));
    std::vector<TExerciseRecord> rows;
    rows.reserve(ClassExercises);
    for (int number = 0; number < ClassExercises; ++number) {
        TExerciseRecord row;
        row.Id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        row.ChildId = children[size_t(number % Children)].Id;
        row.Ended = firstDay.addDays(number % Days).addSecs(number / Days * 60).toUTC();
        row.Activity = 1 + number % 8;
        row.Picture = QStringLiteral("picture%1").arg(number % 40);
        row.Milliseconds = 20000 + number % 70000;
        row.WrongTries = number % 4;
        row.HelpUsed = number % 3;
        row.Solved = number % 6 != 0;
        rows.push_back(row);
    }
    return rows;
}

void BM_OpenClassReport(benchmark::State& state)
{
    QTemporaryDir folder(QStringLiteral(QUILO_BENCH_SCRATCH "/report-bench-XXXXXX"));
    const QString file = folder.filePath(QStringLiteral("records.sqlite"));
    {
        TRecordDatabase database(TRecordConnection::Sqlite(file));
        std::vector<TChild> children;
        children.reserve(Children);
        for (int i = 0; i < Children; ++i)
            children.push_back(
                { QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("Child %1").arg(i), i % 12 });
        if (!database.Receive(children, ClassRecord(children))) {
            state.SkipWithError(database.Problem().toStdString().c_str());
            return;
        }
    }
    TRecordKeeper keeper(file, TRecordServerSettings {});
    int shown = 0;
    for (auto _ : state) {
        TReportDialog dialog(keeper);
        dialog.SelectPeriod(TReportPeriod::TPreset::rpEverything);
        dialog.show();
        BenchSupport::ProcessPending();
        shown = dialog.Figures().Total.Exercises;
    }
    if (shown != ClassExercises) {
        state.SkipWithError("the report did not show every exercise");
        return;
    }
    state.counters["exercises"] = shown;
}

}

BENCHMARK(BM_OpenClassReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return BenchSupport::RunWithApplication(argc, argv); }
