// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed while it records (power kept, process gone: a crash, the
// session ended by force) loses no exercise it had committed, and leaves a
// record that opens. A child process records without pause, telling the
// test through a pipe each exercise whose write returned, and is killed at
// random moments.

#include "records/TRecordDatabase.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

TExerciseRecord Exercise(int number)
{
    TExerciseRecord exercise;
    exercise.Id = QStringLiteral("e-%1").arg(number);
    exercise.ChildId = QStringLiteral("c-anna");
    exercise.Ended = QDateTime(QDate(2026, 11, 2), QTime(8, 0), Qt::UTC).addMSecs(number);
    exercise.Activity = 1 + number % 8;
    exercise.Picture = QStringLiteral("house");
    exercise.Milliseconds = number;
    exercise.Solved = true;
    return exercise;
}

// Records exercises First, First + 1, ... until killed, writing each number
// to Report once its write returned without a problem.
[[noreturn]] void RecordUntilKilled(const QString& path, int first, int report)
{
    TRecordDatabase database(TRecordConnection::Sqlite(path));
    for (int number = first;; ++number) {
        database.Record(Exercise(number));
        if (database.Problem().isEmpty() && ::write(report, &number, sizeof number) != sizeof number)
            ::_exit(3);
    }
}

TEST(InterruptedRecordTest, AKillLosesNoCommittedExerciseAndTheRecordOpens)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("records.sqlite"));
    {
        TRecordDatabase database(TRecordConnection::Sqlite(path));
        ASSERT_TRUE(database.IsOpen()) << database.Problem().toStdString();
        database.ChangeChild({ QStringLiteral("c-anna"), QStringLiteral("Anna"), 1 });
    }

    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    // Opening takes about a millisecond and one write some microseconds:
    // kills land while opening, while recording, and between the two.
    std::uniform_int_distribution<int> delay(0, 3000);
    std::set<int> committed;
    constexpr int Kills = 300;
    constexpr int PerChild = 1000000;
    for (int kill = 0; kill < Kills; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            RecordUntilKilled(path, kill * PerChild, report[1]);
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the recording process ended by itself";
        int number = 0;
        while (::read(report[0], &number, sizeof number) == sizeof number)
            committed.insert(number);
        ::close(report[0]);

        // Opened between two kills, as the next start of the program would.
        const TRecordDatabase database(TRecordConnection::Sqlite(path));
        ASSERT_TRUE(database.IsOpen()) << "after kill " << kill << " (seed " << seed
                                       << "): " << database.Problem().toStdString();
    }
    TRecordDatabase database(TRecordConnection::Sqlite(path));
    std::set<int> there;
    for (const TExerciseRecord& exercise : database.Exercises({}))
        there.insert(exercise.Id.mid(2).toInt());
    for (int reported : committed)
        ASSERT_TRUE(there.count(reported)) << "exercise " << reported << " was lost (seed " << seed << ")";
    std::printf("%zu exercises committed over %d kills\n", committed.size(), Kills);
    EXPECT_GT(committed.size(), size_t(Kills)) << "the kills should land among writes, not only before them";
}

}
