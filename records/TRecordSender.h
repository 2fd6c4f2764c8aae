// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sends the rows the local database has not yet sent, with their children,
// to the school's server. It lives on a worker thread with connections of
// its own, so a slow or unreachable server never holds up play; a row is
// marked sent only after the server committed it, and the server ignores a
// row it has, so a send cut short is simply done again. After a failure it
// tries again a minute later; with nothing waiting it does not wake up.

#include "records/TRecordConnection.h"

#include <QObject>
#include <atomic>
#include <memory>

class QTimer;
class TRecordDatabase;

class TRecordSender : public QObject {
    Q_OBJECT

public:
    static constexpr int RetryMilliseconds = 60000;

    TRecordSender(const QString& localFile, const TRecordConnection& server, int retryMilliseconds = RetryMilliseconds);
    ~TRecordSender() override;

    // From any thread: a send soon, once however often it is asked.
    void RequestSend();

signals:
    // After each try: whether the server took everything that waited.
    void Tried(bool reachable);

private:
    void Send();
    bool SendBatch(bool& more);

    QString m_localFile;
    TRecordConnection m_server;
    int m_retryMilliseconds;
    std::unique_ptr<TRecordDatabase> m_local;
    std::unique_ptr<TRecordDatabase> m_remote;
    QTimer* m_retry = nullptr;
    std::atomic<bool> m_requested { false };
};
