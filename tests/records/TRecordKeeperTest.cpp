// SPDX-License-Identifier: GPL-3.0-or-later
// The keeper: the local record always, the school's server when one is named.

#include "records/TRecordKeeper.h"

#include "RecordTestDatabases.h"
#include "records/TRecordDatabase.h"
#include "records/TRecordServerSettings.h"
#include "tests/common/EventLoopWait.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace RecordTestDatabases;

namespace {

// Exercises a keeper that writes finished exercises to a local SQLite file and, when usable server
// settings are given, also sends them to a shared Postgres server in the background. The helpers
// build predictable records and compare their ids as multisets, so a lost row and a doubled row
// both fail. Sending takes its own time, so the tests poll with WaitUntil or listen for the Sent
// signal, whose first argument tells whether a send succeeded. Tests that need a server skip
// themselves without one, and those that stop and start it go through TOwnServer.
TExerciseRecord Exercise(int number, const QString& child)
{
    TExerciseRecord exercise;
    exercise.Id = QStringLiteral("e-%1").arg(number);
    exercise.ChildId = child;
    // Built from the number alone, so the same call gives an equal record each time and a row read
    // back can be compared whole. Number 3 ends at 08:00:03 UTC.
    exercise.Ended = QDateTime(QDate(2026, 11, 2), QTime(8, 0), Qt::UTC).addSecs(number);
    // Stays within 1 to 8: number 7 gives 8, and number 8 starts again at 1.
    exercise.Activity = 1 + number % 8;
    exercise.Picture = QStringLiteral("house");
    exercise.Milliseconds = 1000 + number;
    // Numbers 3, 6 and 9 are unsolved and the rest solved, so both values of the flag are stored
    // and read back.
    exercise.Solved = number % 3 != 0;
    return exercise;
}

// A multiset drops the order but keeps duplicates: a row that comes back twice no longer equals
// Numbered, which a plain set would hide.
std::multiset<QString> Ids(const std::vector<TExerciseRecord>& exercises)
{
    std::multiset<QString> ids;
    for (const TExerciseRecord& exercise : exercises)
        ids.insert(exercise.Id);
    return ids;
}

// Both ends are included, so Numbered(4, 4) holds just e-4.
std::multiset<QString> Numbered(int first, int last)
{
    std::multiset<QString> ids;
    for (int number = first; number <= last; ++number)
        ids.insert(QStringLiteral("e-%1").arg(number));
    return ids;
}

// Carries over where the server is and who logs in, but not the connection's password: settings
// know only the path of a file that holds it.
TRecordServerSettings SettingsFor(const TRecordConnection& server, const QString& passwordFile)
{
    TRecordServerSettings settings;
    settings.Host = server.Host;
    settings.Port = server.Port;
    settings.Database = server.Database;
    settings.User = server.User;
    settings.PasswordFile = passwordFile;
    return settings;
}

TEST(TRecordKeeperTest, WithoutAServerRecordsInTheLocalFileItsFolderMade)
{
    QTemporaryDir folder;
    // Two folders above the file do not exist yet. SQLite makes a missing file but not a missing
    // folder, so the keeper has to make them before it opens the record.
    const QString file = folder.filePath(QStringLiteral("kestrova/Quilo/records.sqlite"));
    QString child;
    {
        TRecordKeeper keeper(file, TRecordServerSettings {});
        EXPECT_FALSE(keeper.HasServer());
        child = keeper.AddChild(QStringLiteral("Anna"), 2).Id;
        keeper.Record(Exercise(1, child));
        keeper.Record(Exercise(2, child));
        // Written on the worker thread, and seen by the next read at once.
        EXPECT_EQ(Ids(keeper.Exercises({})), Numbered(1, 2));
        // No read of the exercises follows inside this block, so this row depends on the keeper
        // finishing its pending writes as it is destroyed, before the second keeper opens the
        // file.
        keeper.Record(Exercise(3, child));
        EXPECT_EQ(keeper.Problem(), QString());
    }
    TRecordKeeper keeper(file, TRecordServerSettings {});
    // Compared as whole records and in order, unlike the id checks above.
    EXPECT_EQ(keeper.Exercises({}),
        (std::vector<TExerciseRecord> { Exercise(1, child), Exercise(2, child), Exercise(3, child) }))
        << "the last one written as the program closed";
    EXPECT_EQ(keeper.Children().size(), 1u);
}

TEST(TRecordKeeperTest, AnExerciseThatMeetsALockIsWrittenWithTheNext)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("records.sqlite"));
    TRecordKeeper keeper(file, TRecordServerSettings {});
    const QString child = keeper.AddChild(QStringLiteral("Anna"), 2).Id;
    {
        // "begin immediate" takes SQLite's write lock at once, so the keeper's worker cannot write
        // until the block ends. The child has to be added before this, as that is a write too.
        const THeldLock lock(file, { QStringLiteral("begin immediate") });
        ASSERT_TRUE(lock.IsHeld());
        keeper.Record(Exercise(1, child));
        // The write fails on the worker thread, so the problem turns up a little later. Waiting
        // for it inside the block makes sure that exercise 1 really met the lock before the lock
        // is released.
        EXPECT_TRUE(WaitUntil([&] { return keeper.Problem().contains(QStringLiteral("in use")); }))
            << keeper.Problem().toStdString();
    }
    // With the lock gone, recording exercise 2 has to bring the held-back exercise 1 along and
    // clear the problem.
    keeper.Record(Exercise(2, child));
    EXPECT_EQ(Ids(keeper.Exercises({})), Numbered(1, 2));
    EXPECT_EQ(keeper.Problem(), QString());
}

TEST(TRecordKeeperTest, ARefusedPasswordFileIsReportedAndTheMachineStillRecords)
{
    QTemporaryDir folder;
    const QString passwordFile = folder.filePath(QStringLiteral("password"));
    QFile password(passwordFile);
    ASSERT_TRUE(password.open(QIODevice::WriteOnly));
    password.write("secret\n");
    password.close();
    // The read right for others is what gets the file refused; the owner's rights alone would not.
    ASSERT_TRUE(QFile::setPermissions(passwordFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    TRecordServerSettings settings = SettingsFor({ TRecordConnection::TKind::Postgres, QStringLiteral("q"),
                                                     QStringLiteral("db"), 5432, QStringLiteral("u"), {} },
        passwordFile);
    TRecordKeeper keeper(folder.filePath(QStringLiteral("records.sqlite")), settings);
    // The refusal switches the server off and is told through ServerProblem. Problem speaks for
    // the local record and stays empty, so a bad server setting does not look like lost exercises.
    EXPECT_FALSE(keeper.HasServer());
    EXPECT_TRUE(keeper.ServerProblem().contains(QStringLiteral("read by everybody")));
    EXPECT_EQ(keeper.Problem(), QString());
    const QString child = keeper.AddChild(QStringLiteral("Anna"), 2).Id;
    keeper.Record(Exercise(1, child));
    EXPECT_EQ(keeper.Exercises({}).size(), 1u);
}

// Two machines of one school: what one records, the other reads, and a
// child one of them added plays on the other.
TEST(TRecordKeeperTest, MachinesShareTheServersRecord)
{
    TScratchDatabase server(TBackend::Postgres);
    if (!server.IsReady())
        GTEST_SKIP() << NoServer;
    const TRecordServerSettings settings = SettingsFor(server.Where(), Variable("QUILO_TEST_PGPASSWORD_FILE"));
    QTemporaryDir folder;
    // Each keeper has a local file of its own and they share only the server settings, so whatever
    // both see must have passed through the server.
    TRecordKeeper first(folder.filePath(QStringLiteral("first.sqlite")), settings);
    TRecordKeeper second(folder.filePath(QStringLiteral("second.sqlite")), settings);
    ASSERT_TRUE(first.HasServer()) << first.ServerProblem().toStdString();
    const TChild anna = first.AddChild(QStringLiteral("Anna"), 2);
    first.Record(Exercise(1, anna.Id));
    // The first keeper sends in the background, so the second asks again until the row is there.
    ASSERT_TRUE(WaitUntil([&] { return second.Exercises({}).size() == 1; }, 10000));

    ASSERT_EQ(second.Children(), std::vector<TChild> { anna });
    // Attached before the exercise is recorded, so no report about its sending is missed.
    QSignalSpy sent(&second, &TRecordKeeper::Sent);
    second.Record(Exercise(2, anna.Id));
    EXPECT_EQ(second.Problem(), QString());
    // On the server for every machine, and then marked sent here: a send
    // that began before the row was recorded may report first.
    ASSERT_TRUE(WaitUntil([&] { return Ids(first.Exercises({ anna.Id, {}, {} })) == Numbered(1, 2); }, 10000));
    // Drops the earlier reports. Otherwise the wait below could end at once on an old success that
    // says nothing about exercise 2.
    sent.clear();
    second.SendNow();
    ASSERT_TRUE(WaitUntil([&] { return !sent.isEmpty() && sent.last().at(0).toBool(); }, 10000));

    // The second machine must have marked exercise 2 as sent by now. A read adds the rows that
    // still wait locally to those of the server, so an unsent row would show up again after the
    // removal.
    first.RemoveChild(anna.Id);
    EXPECT_TRUE(second.Children().empty());
    EXPECT_TRUE(second.Exercises({}).empty());
}

// A server of the test's own, in a temporary folder, that it stops and
// starts (scripts/with-postgres.sh makes it).
class TOwnServer {
public:
    TOwnServer()
        : m_cluster(Variable("QUILO_TEST_PGCLUSTER"))
        , m_serverFolder(m_folder.filePath(QStringLiteral("server")))
    {
        // The server may run as another user, who must reach its folder.
        QFile::setPermissions(m_folder.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        // An empty variable means there is no script to run, so nothing is tried and the tests
        // skip. A create that fails leaves m_running false as well, but Control also records it as
        // a test failure.
        m_running = !m_cluster.isEmpty() && Control("create");
        TRecordConnection where;
        where.Host = m_serverFolder;
        where.Database = QStringLiteral("quilo");
        where.User = QStringLiteral("quilo");
        m_settings = SettingsFor(where, m_serverFolder + QStringLiteral("/password"));
    }
    // Runs before the members are destroyed, so the server is removed while its temporary folder
    // still exists.
    ~TOwnServer()
    {
        if (m_running)
            Control("remove");
    }
    // A copy would remove the same server a second time.
    TOwnServer(const TOwnServer&) = delete;
    TOwnServer& operator=(const TOwnServer&) = delete;

    // Tells that the server was created, not that it is up at this moment: "stop" leaves it true,
    // so a server that a test stopped is still removed at the end.
    bool IsRunning() const { return m_running; }
    const TRecordServerSettings& Settings() const { return m_settings; }
    const QTemporaryDir& Folder() const { return m_folder; }
    // Stop or start.
    bool Control(const char* command)
    {
        QProcess process;
        // Puts the script's error output into the same stream, so the failure message below shows
        // it too.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(m_cluster, { QString::fromLatin1(command), m_serverFolder });
        // A script that does not start, takes longer than a minute, crashes or exits with another
        // code than 0 counts as failed.
        const bool done
            = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!done)
            ADD_FAILURE() << command << ": " << process.readAll().toStdString();
        return done;
    }
    // What the server holds, read past any keeper.
    std::multiset<QString> Held() const
    {
        QString problem;
        // A new connection for each call, so a restart between two calls does not matter and rows
        // that merely wait in a keeper's local file are not counted.
        TRecordDatabase database(*m_settings.Connection(problem));
        return Ids(database.Exercises({}));
    }

private:
    QString m_cluster;
    // Declared before m_serverFolder, whose initial value is a path inside this folder; members
    // are initialised in the order of their declaration.
    QTemporaryDir m_folder;
    QString m_serverFolder;
    TRecordServerSettings m_settings;
    bool m_running = false;
};

// The server goes away in the middle of a day and comes back: every
// exercise reaches it, once.
TEST(TRecordKeeperTest, ExercisesRecordedWhileTheServerIsAwayReachItOnceWhenItIsBack)
{
    TOwnServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << NoServer;
    const auto control = [&](const char* command) { return server.Control(command); };
    const auto onServer = [&] { return server.Held(); };
    const TRecordServerSettings& settings = server.Settings();
    const QTemporaryDir& folder = server.Folder();

    // Short enough for several retries to fit into the ten-second waits below; the default
    // interval would outlast them.
    constexpr int RetryMs = 300;
    TRecordKeeper keeper(folder.filePath(QStringLiteral("records.sqlite")), settings, RetryMs);
    ASSERT_TRUE(keeper.HasServer()) << keeper.ServerProblem().toStdString();
    const QString child = keeper.AddChild(QStringLiteral("Anna"), 2).Id;
    for (int number = 1; number <= 5; ++number)
        keeper.Record(Exercise(number, child));
    ASSERT_TRUE(WaitUntil([&] { return onServer() == Numbered(1, 5); }, 10000));

    ASSERT_TRUE(control("stop"));
    // Starts listening only after the stop, so the failure awaited below comes from the missing
    // server.
    QSignalSpy tries(&keeper, &TRecordKeeper::Sent);
    for (int number = 6; number <= 10; ++number)
        keeper.Record(Exercise(number, child));
    // Recording goes on locally, so the server's absence is no problem of the local record.
    EXPECT_EQ(keeper.Problem(), QString());
    ASSERT_TRUE(WaitUntil([&] { return !tries.isEmpty() && !tries.last().at(0).toBool(); }, 10000));
    EXPECT_EQ(Ids(keeper.Exercises({})), Numbered(1, 10)) << "read from the machine while the server is away";
    EXPECT_FALSE(keeper.ServerProblem().isEmpty());

    ASSERT_TRUE(control("start"));
    // No new exercise: the retry alone sends them.
    ASSERT_TRUE(WaitUntil([&] { return onServer() == Numbered(1, 10); }, 10000));
    // The rows can be on the server a moment before the keeper has heard so and cleared its
    // problem, hence a second, shorter wait.
    EXPECT_TRUE(WaitUntil([&] { return keeper.ServerProblem().isEmpty(); }, 2000));
    // Exercise 3 is on the server already and must not become a second row there. Exercise 11
    // gives the wait below something new to look for: without it, the server's set would match
    // before anything was sent.
    keeper.Record(Exercise(3, child));
    keeper.Record(Exercise(11, child));
    ASSERT_TRUE(WaitUntil([&] { return onServer() == Numbered(1, 11); }, 10000));
    EXPECT_EQ(Ids(keeper.Exercises({})), Numbered(1, 11));
}

// A read while this machine's rows still wait to be sent: the server's
// rows and this machine's, each once.
TEST(TRecordKeeperTest, AReadFromTheServerAddsTheRowsThatWaitHere)
{
    TOwnServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << NoServer;
    // Stopped before the keeper exists, so none of its rows can slip through to the server.
    ASSERT_TRUE(server.Control("stop"));
    const QString file = server.Folder().filePath(QStringLiteral("records.sqlite"));
    const TChild anna { QStringLiteral("c-anna"), QStringLiteral("Anna"), 2 };
    // Written straight into the local file, so the child has a known id that the direct write to
    // the server below can use as well.
    TRecordDatabase(TRecordConnection::Sqlite(file)).ChangeChild(anna);
    // The sender meets no server and tries again only a minute later.
    TRecordKeeper keeper(file, server.Settings());
    QSignalSpy tries(&keeper, &TRecordKeeper::Sent);
    for (int number = 1; number <= 3; ++number)
        keeper.Record(Exercise(number, anna.Id));
    // The failed try has to be over before the server starts again. If the sender made its first
    // try after the start, it would deliver the three rows and none would be left waiting.
    ASSERT_TRUE(WaitUntil([&] { return !tries.isEmpty() && !tries.last().at(0).toBool(); }, 10000));
    ASSERT_TRUE(server.Control("start"));
    {
        QString problem;
        TRecordDatabase direct(*server.Settings().Connection(problem));
        // Another machine's row.
        ASSERT_TRUE(direct.Receive({ anna }, { Exercise(4, anna.Id) }));
    }
    // The server gives e-4 and the local file e-1 to e-3. The read joins them without sending
    // anything, which the next check confirms.
    EXPECT_EQ(Ids(keeper.Exercises({})), Numbered(1, 4));
    EXPECT_EQ(server.Held(), Numbered(4, 4)) << "the rows of this machine still wait";
}

// The server restarted while the teacher's report stayed open: the next read
// asks it again, and shows what other machines sent meanwhile.
TEST(TRecordKeeperTest, AReadAfterTheServerRestartedAsksItAgain)
{
    TOwnServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << NoServer;
    TRecordKeeper keeper(server.Folder().filePath(QStringLiteral("records.sqlite")), server.Settings());
    const TChild anna = keeper.AddChild(QStringLiteral("Anna"), 2);
    // A read before the restart, so the one after it is not the keeper's first and has to cope
    // with a server that went away in between.
    EXPECT_TRUE(keeper.Exercises({}).empty());
    ASSERT_TRUE(server.Control("stop"));
    ASSERT_TRUE(server.Control("start"));
    {
        QString problem;
        TRecordDatabase direct(*server.Settings().Connection(problem));
        // Goes to the server past the keeper, so the local file does not have this row: finding it
        // below proves that the read asked the server.
        ASSERT_TRUE(direct.Receive({ anna }, { Exercise(4, anna.Id) }));
    }
    EXPECT_EQ(Ids(keeper.Exercises({})), Numbered(4, 4));
    EXPECT_EQ(keeper.ServerProblem(), QString());
}

}
