// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The record the program uses. Every finished exercise is handed to a
// worker thread that writes it at once to the SQLite database in the user's
// data folder, so that recording never waits for the disk; when the machine
// names a school's server, another thread sends the rows on, and they wait
// in the local database while the server cannot be reached. Reads come from
// the server when it answers (with this machine's rows still waiting
// added), else from the local database, and see every exercise recorded
// before them.

#include "records/TRecordConnection.h"
#include "records/TRecordStore.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

class TKVSysReg;
class TRecordDatabase;
class TRecordSender;
class TRecordServerSettings;
class TRecordWriter;

class TRecordKeeper : public QObject, public TRecordStore {
    Q_OBJECT

public:
    static inline const QString FileName = QStringLiteral("records.sqlite");

    // The local database LocalFile (its folder made when missing) and the
    // server the settings name, if any.
    TRecordKeeper(const QString& localFile, const TRecordServerSettings& server, int retryMilliseconds = 60000,
        QObject* parent = nullptr);
    ~TRecordKeeper() override;

    // The user's record, with the server the machine-wide attributes name.
    static std::unique_ptr<TRecordKeeper> ForUser(TKVSysReg& registry);

    std::vector<TChild> Children() override;
    void ChangeChild(const TChild& child) override;
    void RemoveChild(const QString& childId) override;
    void Record(const TExerciseRecord& exercise) override;
    std::vector<TExerciseRecord> Exercises(const TRecordQuery& query) override;
    void DeleteExercises(const std::optional<QString>& childId) override;
    // The local database's: the program records while it records.
    QString Problem() const override;

    bool HasServer() const { return m_sender != nullptr; }
    // Why the named server is not used (its settings or password file), or
    // what went wrong when it was last asked; empty while it serves.
    QString ServerProblem() const { return m_serverProblem; }
    // Asks the sender to send what waits now (it also does after each record).
    void SendNow();

signals:
    // After each try of the sender: whether the server took all that waited.
    void Sent(bool reachable);

private:
    TRecordDatabase* Server();
    // Uses the server; false (and the server counts as away) when it failed.
    bool OnServer(const std::function<void(TRecordDatabase& server)>& use);
    // Makes a teacher's change in the local database and on the server.
    void ChangeBoth(const std::function<void(TRecordStore& store)>& change);
    void ServerFailed();
    void ServerTried(bool reachable);
    // Waits until the writer wrote what it was handed.
    void Drain();

    std::unique_ptr<TRecordDatabase> m_local;
    std::optional<TRecordConnection> m_serverConnection;
    // The user-interface thread's own connection, for reads and a teacher's changes.
    std::unique_ptr<TRecordDatabase> m_server;
    bool m_serverAnswers = true;
    QString m_serverProblem;
    // The worker threads, each owning its job: the sender on one of its own,
    // so that a slow server never holds up a write or a read.
    QThread m_thread;
    TRecordWriter* m_writer = nullptr;
    QThread m_sendThread;
    TRecordSender* m_sender = nullptr;
};
