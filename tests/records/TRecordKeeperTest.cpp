// SPDX-License-Identifier: GPL-3.0-or-later
// The keeper: the local record always, the school's server when one is named.

#include "records/TRecordKeeper.h"

#include "RecordTestDatabases.h"
#include "records/TRecordServerSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RecordTestDatabases;

namespace {

TExerciseRecord Exercise(int number, const QString& child)
{
    TExerciseRecord exercise;
    exercise.Id = QStringLiteral("e-%1").arg(number);
    exercise.ChildId = child;
    exercise.Ended = QDateTime(QDate(2026, 11, 2), QTime(8, 0), Qt::UTC).addSecs(number);
    exercise.Activity = 1 + number % 8;
    exercise.Picture = QStringLiteral("house");
    exercise.Milliseconds = 1000 + number;
    exercise.Solved = number % 3 != 0;
    return exercise;
}

TEST(TRecordKeeperTest, WithoutAServerRecordsInTheLocalFileItsFolderMade)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("kestrova/Quilo/records.sqlite"));
    QString child;
    {
        TRecordKeeper keeper(file, TRecordServerSettings {});
        EXPECT_FALSE(keeper.HasServer());
        child = keeper.AddChild(QStringLiteral("Anna"), 2).Id;
        keeper.Record(Exercise(1, child));
        keeper.Record(Exercise(2, child));
        EXPECT_EQ(keeper.Problem(), QString());
    }
    TRecordKeeper keeper(file, TRecordServerSettings {});
    EXPECT_EQ(keeper.Exercises({}), (std::vector<TExerciseRecord> { Exercise(1, child), Exercise(2, child) }));
    EXPECT_EQ(keeper.Children().size(), 1u);
}

}
