// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Throwaway record databases for the storage tests, one per test so that
// parallel runs never meet: an SQLite file in a temporary folder, or a new
// database on the PostgreSQL test server that scripts/with-postgres.sh
// starts and names in QUILO_TEST_PG* (absent: the PostgreSQL cases skip).

#include "records/TRecordConnection.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

// Texts in failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace RecordTestDatabases {

inline QString Variable(const char* name) { return qEnvironmentVariable(name); }

// The test server, or nothing when no test server was started.
inline std::optional<TRecordConnection> TestServer()
{
    if (Variable("QUILO_TEST_PGHOST").isEmpty() || Variable("QUILO_TEST_PGDATABASE").isEmpty())
        return std::nullopt;
    TRecordConnection server;
    server.Kind = TRecordConnection::TKind::Postgres;
    server.Host = Variable("QUILO_TEST_PGHOST");
    server.Port = Variable("QUILO_TEST_PGPORT").isEmpty() ? 5432 : Variable("QUILO_TEST_PGPORT").toInt();
    server.Database = Variable("QUILO_TEST_PGDATABASE");
    server.User = Variable("QUILO_TEST_PGUSER");
    const QString passwordFile = Variable("QUILO_TEST_PGPASSWORD_FILE");
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (file.open(QIODevice::ReadOnly))
            server.Password = QString::fromUtf8(file.readAll()).trimmed();
    }
    return server;
}

inline constexpr const char* NoServer
    = "no PostgreSQL test server: run the tests through scripts/with-postgres.sh (scripts/test.sh does)";

// Runs Statement on the test server's own database, outside any test's.
inline bool OnTestServer(const QString& statement)
{
    const std::optional<TRecordConnection> server = TestServer();
    if (!server)
        return false;
    const QString name = QStringLiteral("records-test-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool done = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        admin.setHostName(server->Host);
        admin.setPort(server->Port);
        admin.setDatabaseName(server->Database);
        admin.setUserName(server->User);
        admin.setPassword(server->Password);
        if (admin.open()) {
            QSqlQuery query(admin);
            done = query.exec(statement);
            if (!done)
                ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
        } else {
            ADD_FAILURE() << "the test server: " << admin.lastError().text().toStdString();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// Another program that holds an SQLite file locked while it lives:
// Statements take the lock, and it is given back at the end.
class THeldLock {
public:
    THeldLock(const QString& file, const QStringList& statements)
        : m_name(QStringLiteral("records-test-lock-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        other.setDatabaseName(file);
        m_held = other.open();
        for (const QString& statement : statements) {
            QSqlQuery query(other);
            m_held = m_held && query.exec(statement);
        }
    }
    ~THeldLock()
    {
        {
            QSqlDatabase other = QSqlDatabase::database(m_name, false);
            QSqlQuery(other).exec(QStringLiteral("rollback"));
            other.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    THeldLock(const THeldLock&) = delete;
    THeldLock& operator=(const THeldLock&) = delete;

    bool IsHeld() const { return m_held; }

private:
    QString m_name;
    bool m_held = false;
};

enum class TBackend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<TBackend>& info)
{
    return info.param == TBackend::Sqlite ? "Sqlite" : "Postgres";
}

// One empty database of its own, removed at the end.
class TScratchDatabase {
public:
    explicit TScratchDatabase(TBackend backend)
    {
        if (backend == TBackend::Sqlite) {
            m_where = TRecordConnection::Sqlite(m_folder.filePath(QStringLiteral("records.sqlite")));
            return;
        }
        const std::optional<TRecordConnection> server = TestServer();
        if (!server)
            return;
        m_where = *server;
        m_where.Database = QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128);
        if (!OnTestServer(QStringLiteral("create database ") + m_where.Database))
            m_where.Database.clear();
        else
            m_created = true;
    }
    ~TScratchDatabase()
    {
        if (m_created)
            OnTestServer(QStringLiteral("drop database ") + m_where.Database + QStringLiteral(" with (force)"));
    }
    TScratchDatabase(const TScratchDatabase&) = delete;
    TScratchDatabase& operator=(const TScratchDatabase&) = delete;

    // False for the server when no test server runs.
    bool IsReady() const { return !m_where.Database.isEmpty(); }
    const TRecordConnection& Where() const { return m_where; }
    const QTemporaryDir& Folder() const { return m_folder; }

private:
    QTemporaryDir m_folder;
    TRecordConnection m_where;
    bool m_created = false;
};

}
