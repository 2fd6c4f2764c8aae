// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/TRecordSchema.h"

#include <array>

namespace {

// Index 0 holds version 1's statements.
const std::array<QStringList, 2>& Steps()
{
    static const std::array<QStringList, 2> steps = {
        QStringList {
            QStringLiteral("create table schema_version (version integer not null)"),
            QStringLiteral("create table children (id text primary key, name text not null, symbol integer not null)"),
            // An instant, not a wall-clock time: machines of one school may
            // sit in different time zones, and the report counts days.
            QStringLiteral("create table exercises ("
                           "id text primary key,"
                           " ended timestamp with time zone not null,"
                           " child_id text not null references children (id) on delete cascade,"
                           " activity integer not null,"
                           " picture text not null,"
                           " puzzle_size text not null,"
                           " milliseconds bigint not null,"
                           " wrong_tries integer not null,"
                           " help_used integer not null,"
                           " mirror boolean not null,"
                           " zoom boolean not null,"
                           " solved boolean not null)"),
        },
        // Rows are sent on to a school's server and say which machine wrote
        // them; the report asks for periods, one child's or the class's.
        QStringList {
            QStringLiteral("alter table exercises add column machine text not null default ''"),
            QStringLiteral("alter table exercises add column sent boolean not null default false"),
            // In the order the rows are read, so no read sorts.
            QStringLiteral("create index exercises_by_end on exercises (ended, id)"),
            QStringLiteral("create index exercises_by_child on exercises (child_id, ended, id)"),
            QStringLiteral("create index exercises_unsent on exercises (ended, id) where not sent"),
        },
    };
    return steps;
}

}

int TRecordSchema::CurrentVersion() { return int(Steps().size()); }

QStringList TRecordSchema::StepTo(int version)
{
    if (version < 1 || version > CurrentVersion())
        return {};
    return Steps()[size_t(version - 1)];
}
