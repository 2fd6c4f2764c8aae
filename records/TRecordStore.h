// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program asks of the record of exercises, wherever it is kept.
// A store that cannot record (a damaged, locked or newer database) says why
// in Problem() and answers with nothing, so a child's play never stops on it.

#include "records/TChild.h"
#include "records/TExerciseRecord.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

struct TRecordQuery {
    // One child, or the whole class when empty.
    std::optional<QString> ChildId;
    // Exercises that ended in [From, To); an invalid bound is open.
    QDateTime From;
    QDateTime To;
};

class TRecordStore {
public:
    virtual ~TRecordStore() = default;

    virtual std::vector<TChild> Children() = 0;
    // Adds a child with a new id and returns it. The id is made here, so
    // that every database the child reaches knows them by it.
    virtual TChild AddChild(const QString& name, int symbol)
    {
        TChild child { QUuid::createUuid().toString(QUuid::WithoutBraces), name, symbol };
        ChangeChild(child);
        return child;
    }
    virtual void ChangeChild(const TChild& child) = 0;
    // Removes the child and every exercise recorded for them.
    virtual void RemoveChild(const QString& childId) = 0;

    virtual void Record(const TExerciseRecord& exercise) = 0;
    // In the order they ended.
    virtual std::vector<TExerciseRecord> Exercises(const TRecordQuery& query) = 0;
    // One child's exercises, or everybody's when ChildId is empty.
    virtual void DeleteExercises(const std::optional<QString>& childId) = 0;

    // Empty while the store records; otherwise a sentence for the teacher.
    virtual QString Problem() const = 0;
};
