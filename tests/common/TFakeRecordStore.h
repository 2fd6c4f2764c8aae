// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A record of exercises kept in memory, for tests of the code that writes and
// reads it. Setting FailWith makes it behave as a store that cannot record:
// it says why and keeps nothing, as a damaged database would.

#include "records/TRecordStore.h"

#include <QUuid>
#include <algorithm>

class TFakeRecordStore : public TRecordStore {
public:
    std::vector<TChild> Children() override { return m_children; }

    TChild AddChild(const QString& name, int symbol) override
    {
        if (!FailWith.isEmpty())
            return {};
        TChild child { QUuid::createUuid().toString(QUuid::WithoutBraces), name, symbol };
        m_children.push_back(child);
        return child;
    }

    void ChangeChild(const TChild& child) override
    {
        if (!FailWith.isEmpty())
            return;
        for (TChild& known : m_children)
            if (known.Id == child.Id)
                known = child;
    }

    void RemoveChild(const QString& childId) override
    {
        if (!FailWith.isEmpty())
            return;
        std::erase_if(m_children, [&](const TChild& child) { return child.Id == childId; });
        std::erase_if(m_exercises, [&](const TExerciseRecord& row) { return row.ChildId == childId; });
    }

    void Record(const TExerciseRecord& exercise) override
    {
        if (FailWith.isEmpty())
            m_exercises.push_back(exercise);
    }

    std::vector<TExerciseRecord> Exercises(const TRecordQuery& query) override
    {
        std::vector<TExerciseRecord> found;
        for (const TExerciseRecord& row : m_exercises) {
            if (query.ChildId && row.ChildId != *query.ChildId)
                continue;
            if (query.From.isValid() && row.Ended < query.From)
                continue;
            if (query.To.isValid() && row.Ended >= query.To)
                continue;
            found.push_back(row);
        }
        std::stable_sort(found.begin(), found.end(),
            [](const TExerciseRecord& a, const TExerciseRecord& b) { return a.Ended < b.Ended; });
        return found;
    }

    void DeleteExercises(const std::optional<QString>& childId) override
    {
        if (!FailWith.isEmpty())
            return;
        std::erase_if(m_exercises, [&](const TExerciseRecord& row) { return !childId || row.ChildId == *childId; });
    }

    QString Problem() const override { return FailWith; }

    // When not empty, the store records nothing and gives this as its problem.
    QString FailWith;

private:
    std::vector<TChild> m_children;
    std::vector<TExerciseRecord> m_exercises;
};
