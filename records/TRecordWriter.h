// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writes finished exercises into the local database on the worker thread,
// so that the end of an exercise only hands a row over: the write, and now
// and then SQLite's copy of its journal into the file, which waits for the
// disk, happen while the child plays on. A row the database refuses for a
// moment (a lock) is written with the next one.

#include "records/TExerciseRecord.h"

#include <QMutex>
#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

class TRecordDatabase;

class TRecordWriter : public QObject {
    Q_OBJECT

public:
    explicit TRecordWriter(const QString& localFile);
    ~TRecordWriter() override;

    // From any thread.
    void Write(const TExerciseRecord& exercise);
    // From a thread other than the writer's: returns once every row handed
    // over so far was written, or refused.
    void Drain();
    // Empty while the rows are written; otherwise why not. From any thread.
    QString Problem() const;

signals:
    // Rows were written (on the writer's thread).
    void Written();

private:
    void WriteWaiting();

    QString m_localFile;
    std::unique_ptr<TRecordDatabase> m_local;
    mutable QMutex m_mutex;
    std::vector<TExerciseRecord> m_waiting;
    QString m_problem;
    std::atomic<bool> m_requested { false };
};
