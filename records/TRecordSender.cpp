// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/TRecordSender.h"

#include "records/TRecordDatabase.h"

#include <QTimer>
#include <set>

namespace {

// Rows per transaction on the server: a long absence is sent in steps, each
// committed before the next.
constexpr int BatchSize = 500;

}

TRecordSender::TRecordSender(const QString& localFile, const TRecordConnection& server, int retryMilliseconds)
    : m_localFile(localFile)
    , m_server(server)
    , m_retryMilliseconds(retryMilliseconds)
{
}

TRecordSender::~TRecordSender() = default;

void TRecordSender::RequestSend()
{
    if (!m_requested.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { Send(); }, Qt::QueuedConnection);
}

void TRecordSender::Send()
{
    m_requested = false;
    if (!m_retry) {
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        m_retry->setTimerType(Qt::VeryCoarseTimer);
        connect(m_retry, &QTimer::timeout, this, [this] { Send(); });
    }
    m_retry->stop();
    bool more = true;
    bool reachable = true;
    while (more && reachable)
        reachable = SendBatch(more);
    if (!reachable)
        m_retry->start(m_retryMilliseconds);
    emit Tried(reachable);
}

bool TRecordSender::SendBatch(bool& more)
{
    more = false;
    if (!m_local || !m_local->IsOpen())
        m_local = std::make_unique<TRecordDatabase>(TRecordConnection::Sqlite(m_localFile));
    if (!m_local->IsOpen())
        return false;
    const std::vector<TExerciseRecord> rows = m_local->Unsent(BatchSize);
    if (rows.empty())
        return m_local->Problem().isEmpty();
    if (!m_remote || !m_remote->IsOpen())
        m_remote = std::make_unique<TRecordDatabase>(m_server);
    // The children these rows need, and no others: a child removed on the
    // server stays removed however long this machine was away.
    std::set<QString> needed;
    for (const TExerciseRecord& row : rows)
        needed.insert(row.ChildId);
    std::vector<TChild> children;
    for (const TChild& child : m_local->Children())
        if (needed.count(child.Id))
            children.push_back(child);
    std::vector<QString> ids;
    for (const TExerciseRecord& row : rows)
        ids.push_back(row.Id);
    if (!m_remote->IsOpen() || !m_remote->Receive(children, rows)) {
        // A lost connection is opened afresh next time.
        m_remote.reset();
        return false;
    }
    if (!m_local->MarkSent(ids))
        return false;
    more = int(rows.size()) == BatchSize;
    return true;
}
