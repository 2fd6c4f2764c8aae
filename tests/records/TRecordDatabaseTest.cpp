// SPDX-License-Identifier: GPL-3.0-or-later
// The record's storage, the same cases on SQLite and on PostgreSQL.

#include "records/TRecordDatabase.h"

#include "RecordTestDatabases.h"
#include "records/TRecordSchema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using namespace RecordTestDatabases;

namespace {

// The texts in this file carry Z or an offset; without one, Qt would read them as local time and
// the results would depend on the machine's time zone.
QDateTime At(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs); }

TExerciseRecord Exercise(const QString& id, const QString& child, const char* ended, int activity = 5)
{
    TExerciseRecord exercise;
    exercise.Id = id;
    exercise.ChildId = child;
    exercise.Ended = At(ended);
    exercise.Activity = activity;
    exercise.Picture = QStringLiteral("house");
    // Activities below 5 get no puzzle size, so the rows cover both an empty and a filled text:
    // e-3 with activity 2 has none, e-2 with activity 7 has 4x5.
    exercise.PuzzleSize = activity >= 5 ? QStringLiteral("4x5") : QString();
    exercise.Milliseconds = 61250;
    exercise.WrongTries = 2;
    exercise.HelpUsed = 1;
    // Mirror and Zoom differ, so two columns mixed up in storage would show when the rows are
    // compared.
    exercise.Mirror = true;
    exercise.Zoom = false;
    exercise.Solved = true;
    return exercise;
}

// Keeps the order of the rows, so comparing ids checks the sorting as well as the selection.
std::vector<QString> Ids(const std::vector<TExerciseRecord>& exercises)
{
    std::vector<QString> ids;
    ids.reserve(exercises.size());
    for (const TExerciseRecord& exercise : exercises)
        ids.push_back(exercise.Id);
    return ids;
}

// Runs a script of statements (one a line) on the database, as another
// program that wrote it would have.
void RunScript(const TRecordConnection& where, const QString& script)
{
    // One fixed name is enough because the connection is removed before the function ends, so a
    // test can run a second script after the first.
    const QString name = QStringLiteral("records-test-script");
    {
        // The handle and its queries must be gone before removeDatabase, which otherwise warns
        // that the connection is still in use; the inner block sees to that.
        QSqlDatabase database
            = QSqlDatabase::addDatabase(where.Kind == TRecordConnection::TKind::Sqlite ? "QSQLITE" : "QPSQL", name);
        database.setDatabaseName(where.Database);
        database.setHostName(where.Host);
        database.setPort(where.Port);
        database.setUserName(where.User);
        database.setPassword(where.Password);
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        // Qt's SQLite driver takes one statement per exec, so the script is split at line ends and
        // a statement may not run over two lines. Empty lines are dropped.
        for (const QString& statement : script.split(u'\n', Qt::SkipEmptyParts)) {
            QSqlQuery query(database);
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString ReadFixture(const char* name)
{
    // A fixture that cannot be read gives an empty script. RunScript then creates nothing, and the
    // test sees version 0 where it expects 1.
    QFile file(QStringLiteral(QUILO_TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class TRecordDatabaseTest : public ::testing::TestWithParam<TBackend> {
protected:
    // The scratch database is a member, so it is made before SetUp runs, anew for each test. A
    // skip here keeps the test body from running.
    void SetUp() override
    {
        if (!m_scratch.IsReady())
            GTEST_SKIP() << NoServer;
    }
    // Two children and four exercises over two days.
    void Fill(TRecordDatabase& database)
    {
        // ChangeChild also adds a child that is not there yet. The children go in first because
        // the exercises refer to them by id.
        database.ChangeChild(m_anna);
        database.ChangeChild(m_bram);
        for (const TExerciseRecord& exercise : m_exercises)
            database.Record(exercise);
        ASSERT_EQ(database.Problem().toStdString(), "");
    }

    TScratchDatabase m_scratch { GetParam() };
    TChild m_anna { QStringLiteral("c-anna"), QStringLiteral("Anna"), 3 };
    TChild m_bram { QStringLiteral("c-bram"), QStringLiteral("Bram"), 7 };
    // Listed out of time order on purpose, so that reading them back sorted proves something. By
    // instant the order is e-1, e-2, e-3, e-4: the last one's 10:30:00.250+01:00 is 09:30:00.250
    // in UTC, half an hour after e-3. e-2 ends in the last millisecond of its day, to try the edge
    // of a period.
    std::vector<TExerciseRecord> m_exercises {
        Exercise("e-3", "c-anna", "2026-11-03T09:00:00.000Z", 2),
        Exercise("e-1", "c-anna", "2026-11-02T08:15:00.000Z"),
        Exercise("e-2", "c-bram", "2026-11-02T23:59:59.999Z", 7),
        Exercise("e-4", "c-bram", "2026-11-03T10:30:00.250+01:00", 1),
    };
};

TEST_P(TRecordDatabaseTest, KeepsEveryFieldAcrossReopeningInTheOrderTheyEnded)
{
    {
        TRecordDatabase database(m_scratch.Where());
        ASSERT_TRUE(database.IsOpen()) << database.Problem().toStdString();
        // A database without a schema counts as version 0; the number tells what was found on
        // opening, not what the store made of it.
        EXPECT_EQ(database.FoundVersion(), 0);
        Fill(database);
    }
    TRecordDatabase database(m_scratch.Where());
    ASSERT_TRUE(database.IsOpen()) << database.Problem().toStdString();
    EXPECT_EQ(database.FoundVersion(), TRecordSchema::CurrentVersion());
    EXPECT_EQ(database.Children(), (std::vector<TChild> { m_anna, m_bram }));
    std::vector<TExerciseRecord> expected = m_exercises;
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.Ended < b.Ended; });
    const std::vector<TExerciseRecord> read = database.Exercises({});
    EXPECT_EQ(Ids(read), Ids(expected));
    EXPECT_EQ(read, expected);
    // Two QDateTime values are equal when they mean the same instant, whatever their offset, so
    // the comparison above cannot tell whether e-4 came back in UTC.
    for (const TExerciseRecord& exercise : read)
        EXPECT_EQ(exercise.Ended.timeSpec(), Qt::UTC);
}

TEST_P(TRecordDatabaseTest, ARowAlreadyThereCountsOnce)
{
    TRecordDatabase database(m_scratch.Where());
    Fill(database);
    // The same id, e-3, with another value: 9 wrong tries against the 2 stored by Fill. Both ways
    // in are tried, Record and Receive, and neither may add a row or replace the first.
    TExerciseRecord again = m_exercises[0];
    again.WrongTries = 9;
    database.Record(again);
    ASSERT_TRUE(database.Receive({ m_anna }, { again, m_exercises[1] }));
    // Empty dates leave the period open at both ends.
    const std::vector<TExerciseRecord> read = database.Exercises({ m_anna.Id, {}, {} });
    EXPECT_EQ(Ids(read), (std::vector<QString> { "e-1", "e-3" }));
    EXPECT_EQ(read[1].WrongTries, m_exercises[0].WrongTries) << "the first row stays";
}

TEST_P(TRecordDatabaseTest, QueriesByChildAndPeriod)
{
    TRecordDatabase database(m_scratch.Where());
    Fill(database);
    struct TCase {
        const char* Name;
        std::optional<QString> Child;
        const char* From;
        const char* To;
        std::vector<QString> Ids;
    };
    // A period takes in its From and leaves out its To. e-1 ends at exactly 08:15:00.000, so a
    // period from that moment to one millisecond later holds it. The offset case would find
    // nothing if times were compared as text, because e-4 was written with 10:30 and the period
    // lies at 09:30.
    const TCase cases[] = {
        { "the class, always", std::nullopt, "", "", { "e-1", "e-2", "e-3", "e-4" } },
        { "one child, always", QStringLiteral("c-bram"), "", "", { "e-2", "e-4" } },
        { "a child without rows", QStringLiteral("nobody"), "", "", {} },
        { "one day, To left out", std::nullopt, "2026-11-02T00:00:00Z", "2026-11-03T00:00:00Z", { "e-1", "e-2" } },
        { "From taken in", std::nullopt, "2026-11-02T08:15:00.000Z", "2026-11-02T08:15:00.001Z", { "e-1" } },
        { "an offset compared as the instant", std::nullopt, "2026-11-03T09:30:00Z", "2026-11-03T09:30:00.251Z",
            { "e-4" } },
        { "open start", QStringLiteral("c-anna"), "", "2026-11-03T00:00:00Z", { "e-1" } },
        { "open end", std::nullopt, "2026-11-03T09:00:00.001Z", "", { "e-4" } },
        { "an empty period", std::nullopt, "2026-11-03T00:00:00Z", "2026-11-02T00:00:00Z", {} },
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // An empty text becomes an invalid QDateTime, which the query takes as no bound on that
        // side.
        const TRecordQuery query { test.Child, *test.From ? At(test.From) : QDateTime(),
            *test.To ? At(test.To) : QDateTime() };
        EXPECT_EQ(Ids(database.Exercises(query)), test.Ids);
    }
}

TEST_P(TRecordDatabaseTest, ChildrenChangeAndTheirRemovalTakesTheirExercises)
{
    TRecordDatabase database(m_scratch.Where());
    Fill(database);
    const TChild added = database.AddChild(QStringLiteral("Chloé"), 11);
    EXPECT_FALSE(added.Id.isEmpty());
    // The comparison itself adds a second Chloé, so there are four children from here on: Anna,
    // Bram and two of this name.
    EXPECT_NE(added.Id, database.AddChild(QStringLiteral("Chloé"), 11).Id) << "two children of one name";
    TChild renamed = m_anna;
    renamed.Name = QStringLiteral("Anna B.");
    renamed.Symbol = 4;
    database.ChangeChild(renamed);
    const std::vector<TChild> children = database.Children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], renamed);
    EXPECT_EQ(children[1], m_bram);
    // Only the name is compared, since the two added children differ in nothing but their ids.
    EXPECT_EQ(children[2].Name, QStringLiteral("Chloé"));

    // Bram's e-2 and e-4 must go with him, and three of the four children stay.
    database.RemoveChild(m_bram.Id);
    EXPECT_EQ(Ids(database.Exercises({})), (std::vector<QString> { "e-1", "e-3" }));
    EXPECT_EQ(database.Children().size(), 3u);
    EXPECT_EQ(database.Problem().toStdString(), "");
}

TEST_P(TRecordDatabaseTest, DeletesOneChildsExercisesOrEverybodysAndKeepsTheChildren)
{
    TRecordDatabase database(m_scratch.Where());
    Fill(database);
    database.DeleteExercises(m_anna.Id);
    EXPECT_EQ(Ids(database.Exercises({})), (std::vector<QString> { "e-2", "e-4" }));
    // No child given means everybody, not nobody.
    database.DeleteExercises(std::nullopt);
    EXPECT_TRUE(database.Exercises({}).empty());
    EXPECT_EQ(database.Children().size(), 2u);
    EXPECT_EQ(database.Problem().toStdString(), "");
}

TEST_P(TRecordDatabaseTest, RowsNotYetSentAreListedUntilMarked)
{
    TRecordDatabase database(m_scratch.Where());
    Fill(database);
    // The limit takes the oldest rows first: three of the four, without e-4.
    EXPECT_EQ(Ids(database.Unsent(3)), (std::vector<QString> { "e-1", "e-2", "e-3" }));
    ASSERT_TRUE(database.MarkSent({ "e-1", "e-3" }));
    EXPECT_EQ(Ids(database.Unsent(10)), (std::vector<QString> { "e-2", "e-4" }));
    // This is e-3, which was marked above. Recording it again must not put it back on the list, or
    // it would be sent twice.
    database.Record(m_exercises[0]);
    EXPECT_EQ(Ids(database.Unsent(10)), (std::vector<QString> { "e-2", "e-4" })) << "a row sent stays sent";
}

TEST_P(TRecordDatabaseTest, AnOlderDatabaseIsBroughtUpToDateWithItsRows)
{
    // The old schema must be there before the store first opens, since opening is what brings it
    // up to date.
    RunScript(m_scratch.Where(), ReadFixture("records-v1.sql"));
    {
        TRecordDatabase database(m_scratch.Where());
        ASSERT_TRUE(database.IsOpen()) << database.Problem().toStdString();
        // Still 1 although the tables are already new: the version is the one met on opening. The
        // second opening below shows that the new version was saved.
        EXPECT_EQ(database.FoundVersion(), 1);
        EXPECT_EQ(Ids(database.Exercises({})), (std::vector<QString> { "e-1", "e-2" }));
        const TExerciseRecord first = database.Exercises({})[0];
        EXPECT_EQ(first.Ended, At("2026-11-02T08:15:00Z"));
        EXPECT_EQ(first.PuzzleSize, QStringLiteral("4x5"));
        EXPECT_TRUE(first.Zoom);
        EXPECT_FALSE(first.Mirror);
        EXPECT_EQ(Ids(database.Unsent(10)), (std::vector<QString> { "e-1", "e-2" })) << "never sent before";
        // Writing after the change shows that the new tables take rows as well: two old ones and
        // this one make three.
        database.Record(Exercise("e-5", "c-anna", "2026-11-04T08:00:00Z"));
        EXPECT_EQ(database.Exercises({}).size(), 3u);
    }
    TRecordDatabase database(m_scratch.Where());
    EXPECT_EQ(database.FoundVersion(), TRecordSchema::CurrentVersion());
    EXPECT_EQ(database.Exercises({}).size(), 3u);
}

TEST_P(TRecordDatabaseTest, ANewerDatabaseIsLeftAsItIsAndReported)
{
    const int newer = TRecordSchema::CurrentVersion() + 1;
    // The newer database holds a child, so an empty list of children below comes from the refusal
    // and not from an empty table.
    RunScript(m_scratch.Where(),
        QStringLiteral("create table schema_version (version integer not null)\n"
                       "insert into schema_version (version) values (%1)\n"
                       "create table children (id text primary key, name text not null, symbol integer not null)\n"
                       "insert into children values ('c-anna', 'Anna', 3)")
            .arg(newer));
    // Read after RunScript has closed its connection, so the bytes are settled. On PostgreSQL
    // there is no file to compare and this stays empty.
    QByteArray before;
    if (GetParam() == TBackend::Sqlite) {
        QFile file(m_scratch.Where().Database);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        before = file.readAll();
    }
    {
        TRecordDatabase database(m_scratch.Where());
        EXPECT_FALSE(database.IsOpen());
        EXPECT_TRUE(database.Problem().contains(QStringLiteral("newer version"))) << database.Problem().toStdString();
        database.Record(Exercise("e-9", "c-anna", "2026-11-04T08:00:00Z"));
        EXPECT_TRUE(database.Children().empty());
        EXPECT_TRUE(database.Exercises({}).empty());
    }
    // SQLite is checked by the file's bytes. On PostgreSQL the script creates an exercises table
    // instead, which fails if the refused opening had already made one.
    if (GetParam() == TBackend::Sqlite) {
        QFile file(m_scratch.Where().Database);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == before) << "the file's bytes changed";
        // SQLite's write-ahead log is a file of its own, so comparing the database's bytes would
        // not notice it.
        EXPECT_FALSE(QFile::exists(m_scratch.Where().Database + QStringLiteral("-wal")));
    } else {
        // Nothing of this version's was added.
        RunScript(m_scratch.Where(),
            QStringLiteral("select 1 from schema_version where version = %1\n"
                           "create table exercises (id text primary key)")
                .arg(newer));
    }
}

// BackendName ends each test's name in Sqlite or Postgres, so a failure tells which database it
// concerns.
INSTANTIATE_TEST_SUITE_P(
    BothDatabases, TRecordDatabaseTest, ::testing::Values(TBackend::Sqlite, TBackend::Postgres), BackendName);

}
