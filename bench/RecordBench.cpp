// SPDX-License-Identifier: GPL-3.0-or-later
// The record of exercises: recording one exercise through the keeper, as an
// exercise's end does on the user-interface thread (median and worst of
// 10,000, in a folder on the build's disk, not in memory; the worker thread
// writes them meanwhile, and a read at the end counts them), and reading the
// exercises of a class of 30 with 50,000 in the record, on SQLite and, when
// scripts/with-postgres.sh runs the benchmark, on PostgreSQL.

#include "records/TRecordDatabase.h"
#include "records/TRecordKeeper.h"
#include "records/TRecordServerSettings.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

namespace {

constexpr int Children = 30;
constexpr int ClassExercises = 50000;
constexpr int Days = 120;

const QDateTime FirstDay(QDate(2026, 9, 1), QTime(8, 0), Qt::UTC);

TExerciseRecord Exercise(int number, const QString& child)
{
    TExerciseRecord exercise;
    exercise.Id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    exercise.ChildId = child;
    // Spread over school days, a few minutes apart.
    exercise.Ended = FirstDay.addDays(number % Days).addSecs(number / Days * 97);
    exercise.Activity = 1 + number % 8;
    exercise.Picture = QStringLiteral("picture%1").arg(number % 40);
    exercise.PuzzleSize = exercise.Activity >= 5 ? QStringLiteral("4x5") : QString();
    exercise.Milliseconds = 20000 + number % 70000;
    exercise.WrongTries = number % 4;
    exercise.HelpUsed = number % 3;
    exercise.Mirror = number % 5 == 0;
    exercise.Zoom = number % 7 == 0;
    exercise.Solved = number % 6 != 0;
    return exercise;
}

QString BenchFolder() { return QStringLiteral(QUILO_BENCH_SCRATCH "/record-bench-XXXXXX"); }

void RecordThroughTheKeeper(benchmark::State& state)
{
    QTemporaryDir folder(BenchFolder());
    TRecordKeeper keeper(folder.filePath(QStringLiteral("records.sqlite")), TRecordServerSettings {});
    const QString child = keeper.AddChild(QStringLiteral("Anna"), 1).Id;
    constexpr int Records = 10000;
    std::vector<double> micros;
    micros.reserve(Records);
    int number = 0;
    for (auto _ : state) {
        for (int i = 0; i < Records; ++i) {
            const TExerciseRecord exercise = Exercise(number++, child);
            const auto start = std::chrono::steady_clock::now();
            keeper.Record(exercise);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    // Every one written by the worker thread, as a read sees them.
    state.counters["written"] = double(keeper.Exercises({}).size());
    if (!keeper.Problem().isEmpty())
        state.SkipWithError(keeper.Problem().toStdString().c_str());
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["worst_us"] = micros.back();
    state.counters["records"] = double(micros.size());
}
BENCHMARK(RecordThroughTheKeeper)->Iterations(1)->Unit(benchmark::kMillisecond);

// A class's record: 30 children and 50,000 exercises, made once per database.
void FillClass(TRecordDatabase& database, std::vector<QString>& children)
{
    std::vector<TChild> added;
    for (int i = 0; i < Children; ++i)
        added.push_back({ QStringLiteral("child-%1").arg(i), QStringLiteral("Child %1").arg(i), i % 12 });
    std::vector<TExerciseRecord> exercises;
    for (int i = 0; i < ClassExercises; ++i)
        exercises.push_back(Exercise(i, added[size_t(i % Children)].Id));
    if (!database.Receive(added, exercises))
        return;
    for (const TChild& child : added)
        children.push_back(child.Id);
}

void ReadTheClass(benchmark::State& state, TRecordDatabase& database, bool oneChild)
{
    std::vector<QString> children;
    FillClass(database, children);
    if (children.empty()) {
        state.SkipWithError(database.Problem().toStdString().c_str());
        return;
    }
    TRecordQuery query;
    if (oneChild)
        query.ChildId = children[7];
    size_t rows = 0;
    for (auto _ : state) {
        rows = database.Exercises(query).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void SqliteClassExercises(benchmark::State& state)
{
    QTemporaryDir folder(BenchFolder());
    TRecordDatabase database(TRecordConnection::Sqlite(folder.filePath(QStringLiteral("records.sqlite"))));
    ReadTheClass(state, database, state.range(0) == 1);
}
BENCHMARK(SqliteClassExercises)->Arg(0)->Arg(1)->ArgName("one_child")->Unit(benchmark::kMillisecond);

// The server of scripts/with-postgres.sh, in a database of the benchmark's own.
void PostgresClassExercises(benchmark::State& state)
{
    const QString host = qEnvironmentVariable("QUILO_TEST_PGHOST");
    if (host.isEmpty()) {
        state.SkipWithError("no PostgreSQL server: run the benchmark through scripts/with-postgres.sh");
        return;
    }
    TRecordServerSettings settings;
    settings.Host = host;
    settings.Port = qEnvironmentVariableIntValue("QUILO_TEST_PGPORT");
    settings.Database = qEnvironmentVariable("QUILO_TEST_PGDATABASE");
    settings.User = qEnvironmentVariable("QUILO_TEST_PGUSER");
    settings.PasswordFile = qEnvironmentVariable("QUILO_TEST_PGPASSWORD_FILE");
    QString problem;
    const std::optional<TRecordConnection> where = settings.Connection(problem);
    if (!where) {
        state.SkipWithError(problem.toStdString().c_str());
        return;
    }
    TRecordDatabase database(*where);
    // Each run starts from an empty record.
    database.DeleteExercises(std::nullopt);
    ReadTheClass(state, database, state.range(0) == 1);
}
BENCHMARK(PostgresClassExercises)->Arg(0)->Arg(1)->ArgName("one_child")->Unit(benchmark::kMillisecond);

// Context switches of all the process's threads so far, voluntary or not.
double ContextSwitches()
{
    double switches = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
    return switches;
}

// The resting program's wake-ups with a keeper beside its event loop: none
// (the baseline), one without a server, one whose server took everything,
// one whose server cannot be reached (it tries again a minute later).
void IdleKeeperWakeups(benchmark::State& state)
{
    QTemporaryDir folder(BenchFolder());
    TRecordServerSettings settings;
    if (state.range(0) == 2) {
        settings.Host = qEnvironmentVariable("QUILO_TEST_PGHOST");
        settings.Port = qEnvironmentVariableIntValue("QUILO_TEST_PGPORT");
        settings.Database = qEnvironmentVariable("QUILO_TEST_PGDATABASE");
        settings.User = qEnvironmentVariable("QUILO_TEST_PGUSER");
        settings.PasswordFile = qEnvironmentVariable("QUILO_TEST_PGPASSWORD_FILE");
        if (settings.Host.isEmpty()) {
            state.SkipWithError("no PostgreSQL server: run the benchmark through scripts/with-postgres.sh");
            return;
        }
    } else if (state.range(0) == 3) {
        settings.Host = folder.filePath(QStringLiteral("no-server"));
        settings.Database = settings.User = QStringLiteral("quilo");
    }
    std::unique_ptr<TRecordKeeper> keeper;
    if (state.range(0) > 0) {
        keeper = std::make_unique<TRecordKeeper>(folder.filePath(QStringLiteral("records.sqlite")), settings);
        keeper->Record(Exercise(1, keeper->AddChild(QStringLiteral("Anna"), 1).Id));
    }
    const auto rest = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Settled: the first send done.
    rest(3000);
    constexpr int RestMs = 10000;
    double switches = 0;
    for (auto _ : state) {
        const double before = ContextSwitches();
        rest(RestMs);
        switches = ContextSwitches() - before;
    }
    // The timer that ends the rest is one of them.
    state.counters["switches"] = switches;
    state.counters["wakeups_per_s"] = switches * 1000 / RestMs;
}
BENCHMARK(IdleKeeperWakeups)->DenseRange(0, 3)->ArgName("keeper")->Iterations(1)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
