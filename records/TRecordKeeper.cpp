// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/TRecordKeeper.h"

#include "data/TUserDataFolder.h"
#include "records/TRecordDatabase.h"
#include "records/TRecordSender.h"
#include "records/TRecordServerSettings.h"
#include "records/TRecordWriter.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <set>

// Joins a local SQLite file and an optional server into one record. A finished exercise goes to a
// writer on its own thread, whose Written signal asks a sender on a second thread to pass rows on.
// Lists are read from the server while it answers and from the local file otherwise, after
// draining the writer so that exercises just finished are counted. The writer and sender get the
// file's name, not m_local, because a database object must stay on the thread that made it.
TRecordKeeper::TRecordKeeper(
    const QString& localFile, const TRecordServerSettings& server, int retryMilliseconds, QObject* parent)
    : QObject(parent)
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(localFile).absolutePath());
    m_local = std::make_unique<TRecordDatabase>(TRecordConnection::Sqlite(localFile));
    m_serverConnection = server.Connection(m_serverProblem);
    // Without a usable local file there is no writer and no sender, and Record, Drain and SendNow
    // then do nothing.
    if (!m_local->IsOpen())
        return;
    m_thread.setObjectName(QStringLiteral("record writer"));
    m_writer = new TRecordWriter(localFile);
    // Qt moves only objects without a parent to another thread, so the writer has none and is
    // deleted when its thread finishes.
    m_writer->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_writer, &QObject::deleteLater);
    m_thread.start();
    if (m_serverConnection) {
        m_sender = new TRecordSender(localFile, *m_serverConnection, retryMilliseconds);
        m_sender->moveToThread(&m_sendThread);
        connect(&m_sendThread, &QThread::finished, m_sender, &QObject::deleteLater);
        // Queued, so that ServerTried runs on the keeper's thread, the only one that touches
        // m_server and m_serverAnswers.
        connect(m_sender, &TRecordSender::Tried, this, &TRecordKeeper::ServerTried, Qt::QueuedConnection);
        // Asked on the writer's thread; the sender queues the send to its own.
        connect(m_writer, &TRecordWriter::Written, m_sender, &TRecordSender::RequestSend, Qt::DirectConnection);
        m_sendThread.setObjectName(QStringLiteral("record sender"));
        m_sendThread.start(QThread::LowPriority);
    }
    // Rows left waiting by an earlier run go now.
    SendNow();
}

TRecordKeeper::~TRecordKeeper()
{
    // The last exercises, the one the program's closing ended among them.
    Drain();
    // Both threads are told to stop before either is waited for, so they wind down side by side.
    // The waits are needed because a QThread must not be destroyed while it runs.
    m_thread.quit();
    m_sendThread.quit();
    m_thread.wait();
    m_sendThread.wait();
}

std::unique_ptr<TRecordKeeper> TRecordKeeper::ForUser(TKVSysReg& registry)
{
    return std::make_unique<TRecordKeeper>(
        TUserDataFolder::Path() + u'/' + FileName, TRecordServerSettings::Read(registry));
}

QString TRecordKeeper::Problem() const
{
    if (!m_local->Problem().isEmpty() || !m_writer)
        return m_local->Problem();
    return m_writer->Problem();
}

void TRecordKeeper::Drain()
{
    if (m_writer)
        m_writer->Drain();
}

void TRecordKeeper::SendNow()
{
    if (m_sender)
        m_sender->RequestSend();
}

TRecordDatabase* TRecordKeeper::Server()
{
    // A server marked as away is not tried here, which spares the caller the connection timeout.
    if (!m_serverConnection || !m_serverAnswers)
        return nullptr;
    if (!m_server || !m_server->IsOpen())
        m_server = std::make_unique<TRecordDatabase>(*m_serverConnection);
    if (m_server->IsOpen())
        return m_server.get();
    ServerFailed();
    return nullptr;
}

void TRecordKeeper::ServerFailed()
{
    // Until the sender reaches it again, nobody waits for it on this thread.
    m_serverProblem = m_server ? m_server->Problem() : QString();
    // The problem text had to be copied first, as it goes with this object.
    m_server.reset();
    m_serverAnswers = false;
}

void TRecordKeeper::ServerTried(bool reachable)
{
    // A failed try changes nothing here; a successful one lets Server() connect again.
    if (reachable && !m_serverAnswers) {
        m_serverAnswers = true;
        m_serverProblem.clear();
    }
    emit Sent(reachable);
}

bool TRecordKeeper::OnServer(const std::function<void(TRecordDatabase& server)>& use)
{
    // A connection that served before may have been cut (the server
    // restarted): a fresh one is tried before the server counts as away.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before Server() may open a connection. If an old connection fails, the second round
        // opens a new one; if a new one fails, there is no further try. So the function passed in
        // can run twice and must set its result anew, not add to it.
        const bool fresh = !m_server;
        TRecordDatabase* server = Server();
        if (!server)
            return false;
        use(*server);
        // The problem text is the test, because an empty list alone could also mean that there are
        // no rows.
        if (server->Problem().isEmpty())
            return true;
        if (fresh)
            break;
        m_server.reset();
    }
    ServerFailed();
    return false;
}

std::vector<TChild> TRecordKeeper::Children()
{
    Drain();
    std::vector<TChild> children;
    if (OnServer([&](TRecordDatabase& server) { children = server.Children(); })) {
        // Kept here too, so that this machine records a child another
        // machine added.
        (void)m_local->Receive(children, {});
        return children;
    }
    return m_local->Children();
}

void TRecordKeeper::ChangeBoth(const std::function<void(TRecordStore& store)>& change)
{
    // The local file comes first, so the change is made here whether or not a server answers.
    change(*m_local);
    (void)OnServer([&](TRecordDatabase& server) { change(server); });
}

void TRecordKeeper::ChangeChild(const TChild& child)
{
    ChangeBoth([&](TRecordStore& store) { store.ChangeChild(child); });
}

void TRecordKeeper::RemoveChild(const QString& childId)
{
    // An exercise still waiting in the writer would otherwise arrive after its child was gone.
    Drain();
    ChangeBoth([&](TRecordStore& store) { store.RemoveChild(childId); });
}

void TRecordKeeper::Record(const TExerciseRecord& exercise)
{
    if (m_writer)
        m_writer->Write(exercise);
}

std::vector<TExerciseRecord> TRecordKeeper::Exercises(const TRecordQuery& query)
{
    Drain();
    std::vector<TExerciseRecord> exercises;
    if (!OnServer([&](TRecordDatabase& server) { exercises = server.Exercises(query); }))
        return m_local->Exercises(query);
    // This machine's rows that wait to be sent belong in the answer.
    std::set<QString> there;
    // A row can be on the server while the local file still has it as unsent, between its arrival
    // and its marking. Comparing ids keeps it from being listed twice.
    for (const TExerciseRecord& exercise : exercises)
        there.insert(exercise.Id);
    bool added = false;
    for (TExerciseRecord& exercise : m_local->Exercises(query, TRecordDatabase::TRows::Unsent))
        if (!there.count(exercise.Id)) {
            exercises.push_back(std::move(exercise));
            added = true;
        }
    // The server's rows are already in order; only added local ones call for a sort, by end and
    // then id as in the database's own query.
    if (added)
        std::sort(exercises.begin(), exercises.end(),
            [](const auto& a, const auto& b) { return std::tie(a.Ended, a.Id) < std::tie(b.Ended, b.Id); });
    return exercises;
}

void TRecordKeeper::DeleteExercises(const std::optional<QString>& childId)
{
    // Exercises still waiting must be in the file first, or they would be written after the
    // deletion and survive it.
    Drain();
    ChangeBoth([&](TRecordStore& store) { store.DeleteExercises(childId); });
}
