// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The record kept in one SQL database through Qt SQL: an SQLite file or a
// PostgreSQL server, with the same statements. Opening brings an older
// schema up to date in one transaction and leaves a newer one untouched. A
// database that cannot be used (damaged, read-only, locked, newer,
// unreachable) says why in Problem() and answers with nothing. An object
// owns one connection and must be used on the thread that made it.

#include "records/TRecordConnection.h"
#include "records/TRecordStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>

class QSqlError;

class TRecordDatabase : public TRecordStore {
public:
    // Waits at most ConnectSeconds for a server, so an unreachable one never
    // stalls the caller for long.
    explicit TRecordDatabase(const TRecordConnection& where, int connectSeconds = 2);
    ~TRecordDatabase() override;
    TRecordDatabase(const TRecordDatabase&) = delete;
    TRecordDatabase& operator=(const TRecordDatabase&) = delete;

    // Opened and of this program's schema version.
    bool IsOpen() const { return m_open; }
    // The version the database had before opening brought it up to date;
    // 0 for a new one.
    int FoundVersion() const { return m_foundVersion; }

    std::vector<TChild> Children() override;
    // Adds the child when no child has its id.
    void ChangeChild(const TChild& child) override;
    void RemoveChild(const QString& childId) override;
    // A row whose id is already there is left as it was.
    void Record(const TExerciseRecord& exercise) override;
    std::vector<TExerciseRecord> Exercises(const TRecordQuery& query) override;
    enum class TRows { All, Unsent };
    std::vector<TExerciseRecord> Exercises(const TRecordQuery& query, TRows rows);
    void DeleteExercises(const std::optional<QString>& childId) override;
    QString Problem() const override { return m_problem; }

    // What sending rows on to another database takes: the rows not yet sent,
    // oldest first; marking them sent; and taking rows in, with their
    // children, in one transaction (true once committed).
    std::vector<TExerciseRecord> Unsent(int limit);
    [[nodiscard]] bool MarkSent(const std::vector<QString>& ids);
    [[nodiscard]] bool Receive(const std::vector<TChild>& children, const std::vector<TExerciseRecord>& exercises);

private:
    bool IsSqlite() const;
    void Open(int connectSeconds);
    [[nodiscard]] bool ReadVersion(int& version);
    bool Migrate();
    // Runs Body (which returns false on failure) in one transaction.
    template <typename TBody> bool InTransaction(TBody body);
    [[nodiscard]] bool Run(QSqlQuery& query);
    [[nodiscard]] bool Run(const QString& statement);
    bool Fail(const QSqlError& error);
    bool Fail(const QString& problem);
    bool Succeed();
    [[nodiscard]] bool InsertChild(const TChild& child);
    [[nodiscard]] bool InsertExercise(const TExerciseRecord& exercise);
    // The rows that Conditions (a where and an order) and their Values give.
    std::vector<TExerciseRecord> Select(const QString& conditions, const QVariantList& values);

    TRecordConnection m_where;
    QString m_connectionName;
    QSqlDatabase m_database;
    // Prepared once: recording is the one write that happens during play.
    std::unique_ptr<QSqlQuery> m_insertExercise;
    QString m_machine;
    bool m_open = false;
    int m_foundVersion = 0;
    QString m_problem;
};
