// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a record database is: an SQLite file, or a PostgreSQL database on a
// server. The password is only held in memory, never written anywhere.

#include <QString>

struct TRecordConnection {
    enum class TKind { Sqlite, Postgres };

    TKind Kind = TKind::Sqlite;
    // The file for SQLite, the database's name for PostgreSQL.
    QString Database;
    // A host name, an address or the folder of a Unix socket.
    QString Host;
    int Port = 5432;
    QString User;
    QString Password;

    static TRecordConnection Sqlite(const QString& file)
    {
        TRecordConnection connection;
        connection.Database = file;
        return connection;
    }

    // Names the database for a person: the file, or user@host/database.
    QString Describe() const
    {
        if (Kind == TKind::Sqlite)
            return Database;
        return QStringLiteral("%1@%2:%3/%4").arg(User, Host).arg(Port).arg(Database);
    }
};
