// SPDX-License-Identifier: GPL-3.0-or-later
// An SQLite record that cannot be used, damaged, read-only or locked: the
// store says why, answers with nothing and leaves the file as it found it.

#include "RecordTestDatabases.h"
#include "records/TRecordDatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace RecordTestDatabases;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only when the whole array went out. Empty bytes give 0 == 0 and leave an empty file.
// The file closes on return, so the store then opens it complete.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The number alone decides the id and the moment, so a loop gives distinct rows in time order: 61
// becomes e-61, ended at 08:01:01.
TExerciseRecord Exercise(int number)
{
    TExerciseRecord exercise;
    exercise.Id = QStringLiteral("e-%1").arg(number);
    exercise.ChildId = QStringLiteral("c-anna");
    exercise.Ended = QDateTime(QDate(2026, 11, 2), QTime(8, 0), Qt::UTC).addSecs(number);
    exercise.Activity = 5;
    exercise.Picture = QStringLiteral("a picture with a long name to fill the pages %1").arg(number);
    exercise.PuzzleSize = QStringLiteral("4x5");
    return exercise;
}

// A good database of several pages, closed.
void MakeGoodDatabase(const QString& path, int exercises)
{
    // The store closes when this function returns, so callers read the file's bytes with no
    // connection of it left open.
    TRecordDatabase database(TRecordConnection::Sqlite(path));
    ASSERT_TRUE(database.IsOpen()) << database.Problem().toStdString();
    database.ChangeChild({ QStringLiteral("c-anna"), QStringLiteral("Anna"), 1 });
    std::vector<TExerciseRecord> rows;
    for (int i = 0; i < exercises; ++i)
        rows.push_back(Exercise(i));
    ASSERT_TRUE(database.Receive({}, rows));
}

// Answers with nothing and refuses to record, whatever it is asked.
void ExpectAnswersWithNothing(TRecordDatabase& database)
{
    EXPECT_FALSE(database.IsOpen());
    // The writes come before the reads, so a row kept in spite of the refusal would show in the
    // lists below.
    database.Record(Exercise(99999));
    database.ChangeChild({ QStringLiteral("c-bram"), QStringLiteral("Bram"), 2 });
    database.DeleteExercises(std::nullopt);
    EXPECT_TRUE(database.Children().empty());
    EXPECT_TRUE(database.Exercises({}).empty());
    EXPECT_TRUE(database.Unsent(10).empty());
    // The good databases here all hold e-1, so false comes from the refusal and not from an
    // unknown id.
    EXPECT_FALSE(database.MarkSent({ QStringLiteral("e-1") }));
}

TEST(TRecordDatabaseFileTest, ADamagedFileIsReportedAndLeftAsItWas)
{
    struct TDamage {
        const char* Name;
        // The damaged bytes, made from a good database's.
        std::function<QByteArray(const QByteArray& good)> Make;
    };
    // The damages go from files that are not SQLite at all to ones that begin correctly. SQLite's
    // header takes 100 bytes, so 60 bytes end inside it, while 4096 bytes keep it whole but lack
    // the pages it counts.
    const TDamage damages[] = {
        { "garbage",
            [](const QByteArray& good) {
                QByteArray bytes(good.size(), '\0');
                // A fixed seed gives the same garbage in every run, so a failure can be repeated.
                QRandomGenerator generator(31);
                for (char& byte : bytes)
                    byte = char(generator.bounded(256));
                return bytes;
            } },
        { "a text file", [](const QByteArray&) { return QByteArrayLiteral("Anna 5 4x5 61 s\nBram 1 30 s\n"); } },
        { "cut inside the header", [](const QByteArray& good) { return good.left(60); } },
        { "cut to its first page", [](const QByteArray& good) { return good.left(4096); } },
        { "cut in half", [](const QByteArray& good) { return good.left(good.size() / 2); } },
        { "a page overwritten",
            [](const QByteArray& good) {
                // Bytes 8192 to 12287 change; the header and the file's size stay right, so the
                // damage shows only when the content is looked at.
                QByteArray bytes = good;
                for (qsizetype i = 2 * 4096; i < 3 * 4096; ++i)
                    bytes[i] = char(0xa5);
                return bytes;
            } },
    };
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.sqlite"));
    MakeGoodDatabase(good, 400);
    const QByteArray goodBytes = ReadAll(good);
    // This also stops the test when the good file could not be read, since ReadAll then gives an
    // empty array, and it keeps the overwritten range below within the bytes.
    ASSERT_GT(goodBytes.size(), 8 * 4096) << "several pages";
    for (const TDamage& damage : damages) {
        SCOPED_TRACE(damage.Name);
        const QString path = folder.filePath(QStringLiteral("records.sqlite"));
        const QByteArray bytes = damage.Make(goodBytes);
        ASSERT_TRUE(WriteAll(path, bytes));
        {
            TRecordDatabase database(TRecordConnection::Sqlite(path));
            EXPECT_TRUE(database.Problem().contains(QStringLiteral("is damaged"))) << database.Problem().toStdString();
            ExpectAnswersWithNothing(database);
        }
        // Compared after the store has closed, so that a write made while closing would show too.
        EXPECT_TRUE(ReadAll(path) == bytes) << "the damaged file was changed";
        QFile::remove(path);
    }
}

TEST(TRecordDatabaseFileTest, AnEmptyFileBecomesANewRecord)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("records.sqlite"));
    ASSERT_TRUE(WriteAll(path, {}));
    TRecordDatabase database(TRecordConnection::Sqlite(path));
    EXPECT_TRUE(database.IsOpen()) << database.Problem().toStdString();
    EXPECT_EQ(database.FoundVersion(), 0);
}

// Root writes anywhere; for the length of a test its thread gives up the
// capabilities that let it, so that permissions count as for a user.
class TWithoutOverride {
public:
    TWithoutOverride()
    {
        if (::geteuid() != 0)
            return;
        // When this fails, m_dropped stays false, Works() is false for root and the test skips.
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = { m_saved[0], m_saved[1] };
        const unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        // Only the effective set is reduced. The permitted set keeps the three capabilities, which
        // is what lets the destructor raise them again. Their numbers are all below 32, so their
        // bits are in the first of the two structs.
        reduced[0].effective &= ~overrides;
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~TWithoutOverride()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    TWithoutOverride(const TWithoutOverride&) = delete;
    TWithoutOverride& operator=(const TWithoutOverride&) = delete;

    // Permissions hold for this thread.
    bool Works() const { return ::geteuid() != 0 || m_dropped; }

private:
    // Pid 0 means the calling thread, so the object must be destroyed on the thread that made it.
    // Version 3 of the interface spreads the capabilities over two structs, hence the arrays of
    // two.
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
};

TEST(TRecordDatabaseFileTest, AReadOnlyFileOrFolderIsReportedAndKeepsItsRows)
{
    struct TCase {
        const char* Name;
        bool FolderReadOnly;
    };
    for (const TCase test : { TCase { "read-only file", false }, TCase { "read-only folder", true } }) {
        SCOPED_TRACE(test.Name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("records.sqlite"));
        MakeGoodDatabase(path, 20);
        const QByteArray before = ReadAll(path);
        // A read-only folder leaves the file itself writable but lets SQLite create no journal
        // beside it.
        const QString locked = test.FolderReadOnly ? folder.path() : path;
        const QFile::Permissions writable = QFile::permissions(locked);
        ASSERT_TRUE(QFile::setPermissions(
            locked, writable & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther)));
        // Destruction runs backwards: first the capabilities return, then this guard makes the
        // path writable again, and last the temporary folder removes itself, which needs a
        // writable folder. The order of these declarations matters, also when the test skips.
        const auto restore = qScopeGuard([&] { QFile::setPermissions(locked, writable); });
        TWithoutOverride permissionsCount;
        if (!permissionsCount.Works())
            GTEST_SKIP() << "root cannot give up writing anywhere here";
        {
            TRecordDatabase database(TRecordConnection::Sqlite(path));
            EXPECT_TRUE(database.Problem().contains(QStringLiteral("read-only"))) << database.Problem().toStdString();
            ExpectAnswersWithNothing(database);
        }
        EXPECT_TRUE(ReadAll(path) == before);
    }
}

TEST(TRecordDatabaseFileTest, ALockedDatabaseIsReportedWhileTheLockLasts)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("records.sqlite"));
    MakeGoodDatabase(path, 3);
    {
        // Another program holds the file to itself.
        const THeldLock lock(
            path, { QStringLiteral("pragma locking_mode = exclusive"), QStringLiteral("begin exclusive") });
        ASSERT_TRUE(lock.IsHeld());
        // Declared after the lock, so the store closes before the lock is given back.
        TRecordDatabase database(TRecordConnection::Sqlite(path));
        EXPECT_TRUE(database.Problem().contains(QStringLiteral("in use by another program")))
            << database.Problem().toStdString();
        ExpectAnswersWithNothing(database);
    }
    TRecordDatabase database(TRecordConnection::Sqlite(path));
    EXPECT_TRUE(database.IsOpen()) << database.Problem().toStdString();
    // Three rows and not four: the exercise offered during the lock was refused, not kept for
    // later.
    EXPECT_EQ(database.Exercises({}).size(), 3u);
}

}
