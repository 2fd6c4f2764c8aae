// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/TRecordWriter.h"

#include "records/TRecordDatabase.h"

#include <QMutexLocker>

namespace {

// Enough for a long day of a class on one machine whose disk refuses writes
// for a while; beyond it the oldest are given up rather than memory.
constexpr size_t MostWaiting = 10000;

}

TRecordWriter::TRecordWriter(const QString& localFile)
    : m_localFile(localFile)
{
}

TRecordWriter::~TRecordWriter() = default;

void TRecordWriter::Write(const TExerciseRecord& exercise)
{
    {
        QMutexLocker lock(&m_mutex);
        m_waiting.push_back(exercise);
        if (m_waiting.size() > MostWaiting)
            m_waiting.erase(m_waiting.begin());
    }
    if (!m_requested.exchange(true))
        QMetaObject::invokeMethod(this, &TRecordWriter::WriteWaiting, Qt::QueuedConnection);
}

void TRecordWriter::Drain()
{
    QMetaObject::invokeMethod(this, &TRecordWriter::WriteWaiting, Qt::BlockingQueuedConnection);
}

QString TRecordWriter::Problem() const
{
    QMutexLocker lock(&m_mutex);
    return m_problem;
}

void TRecordWriter::WriteWaiting()
{
    m_requested = false;
    std::vector<TExerciseRecord> rows;
    {
        QMutexLocker lock(&m_mutex);
        rows.swap(m_waiting);
    }
    if (rows.empty())
        return;
    if (!m_local || !m_local->IsOpen())
        m_local = std::make_unique<TRecordDatabase>(TRecordConnection::Sqlite(m_localFile));
    size_t written = 0;
    while (written < rows.size() && m_local->IsOpen()) {
        m_local->Record(rows[written]);
        if (!m_local->Problem().isEmpty())
            break;
        ++written;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_problem = m_local->Problem();
        // Before what was handed over meanwhile, to keep the order they ended in.
        m_waiting.insert(m_waiting.begin(), rows.begin() + std::ptrdiff_t(written), rows.end());
    }
    if (written > 0)
        emit Written();
}
