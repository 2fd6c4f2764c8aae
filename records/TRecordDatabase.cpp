// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/TRecordDatabase.h"

#include "records/TRecordSchema.h"
#include "settings/TProgramDictionaries.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSysInfo>
#include <QUuid>
#include <QVariant>

namespace {

// Runs the same SQL on an SQLite file or a PostgreSQL server over one named connection. Open
// connects, sets the session up, migrates the schema and prepares the exercise insert, and sets
// m_open last; the public reads and writes do nothing while it is unset. Failed statements end in
// Fail, which puts a sentence for the user in m_problem, and Succeed clears it after a later call
// works. The Insert helpers leave both the m_open check and the call to Succeed to their callers,
// so that Receive can run many of them inside one InTransaction.
QString NewConnectionName()
{
    // Qt finds connections by name across the whole process, and adding a name already in use
    // replaces the older connection. The counter is atomic because objects may be made on several
    // threads; only distinct numbers matter, so relaxed order is enough.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("quilo-records-%1").arg(counter.fetchAndAddRelaxed(1));
}

// One spelling of an instant for both databases: SQLite keeps the text and
// compares it as text, which orders these fixed-width UTC times in time;
// PostgreSQL reads it as a timestamp with time zone.
QString InstantText(const QDateTime& instant)
{
    // The conversion to UTC has to come first, because the Z in the format is a plain letter, not
    // a computed offset. 14:05 at two hours ahead of UTC is written as 12:05:00.000Z.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// Reads "yyyy-MM-dd HH:mm:ss[.f...][Z|+00]" (T or a blank between date and
// time) as both databases give an instant in UTC as text: by hand, since
// the general parser takes as long as the rest of a row.
QDateTime InstantFrom(const QString& text)
{
    // Reads a fixed number of digits at a fixed place. A character that is no digit, or a place
    // past the end of the text (read as x), gives -1, which as a month, day, hour, minute or
    // second makes the date or time invalid and so leads to the general parser below.
    const auto number = [&](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype i = from; i < from + digits; ++i) {
            const char16_t digit = i < text.size() ? text[i].unicode() : u'x';
            if (digit < u'0' || digit > u'9')
                return -1;
            value = value * 10 + (digit - u'0');
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    int milliseconds = 0;
    // The date and time to the second take 19 characters, so a fraction has its point at index 19
    // and its first digit at 20.
    if (text.size() > 19 && text[19] == u'.') {
        // Microseconds from PostgreSQL: the first three digits are enough.
        for (qsizetype i = 20, scale = 100; i < 23; ++i, scale /= 10) {
            const int digit = number(i, 1);
            if (digit < 0)
                break;
            // The weights run 100, 10, 1, so a shortened fraction still counts correctly: .25
            // gives 200 + 50 = 250 milliseconds, and the character after the 5 ends the loop.
            milliseconds += digit * int(scale);
        }
    }
    const QTime time(number(11, 2), number(14, 2), number(17, 2), milliseconds);
    // PostgreSQL ends the text with +00 because Open sets the session's time zone to UTC. Another
    // offset must not be taken for UTC, so it goes to the general parser, which does the
    // conversion.
    const bool utc = text.endsWith(u'Z') || text.endsWith(QLatin1String("+00"));
    if (!date.isValid() || !time.isValid() || !utc)
        return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
    return QDateTime(date, time, Qt::UTC);
}

// Qt binds a null text as NULL, which the columns refuse.
QString Text(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// The order here is a contract: InsertExercise binds its values and ExerciseFrom reads its columns
// by position, so a new column has to be added in all three places. The word "ended" may appear
// only once, since SelectedColumns is made by replacing it wherever it occurs.
const QString ExerciseColumns = QStringLiteral("id, ended, child_id, activity, picture, puzzle_size, milliseconds,"
                                               " wrong_tries, help_used, mirror, zoom, solved");
// The same, the end as text: read faster than either driver's own conversion.
const QString SelectedColumns
    = QString(ExerciseColumns).replace(QStringLiteral("ended"), QStringLiteral("cast(ended as text)"));

// The query must already stand on a row selected with SelectedColumns; indexes 0 to 11 follow that
// list. The machine and the sent mark are stored with a row but not read back.
TExerciseRecord ExerciseFrom(const QSqlQuery& query)
{
    TExerciseRecord exercise;
    exercise.Id = query.value(0).toString();
    exercise.Ended = InstantFrom(query.value(1).toString());
    exercise.ChildId = query.value(2).toString();
    exercise.Activity = query.value(3).toInt();
    exercise.Picture = query.value(4).toString();
    exercise.PuzzleSize = query.value(5).toString();
    exercise.Milliseconds = query.value(6).toLongLong();
    exercise.WrongTries = query.value(7).toInt();
    exercise.HelpUsed = query.value(8).toInt();
    exercise.Mirror = query.value(9).toBool();
    exercise.Zoom = query.value(10).toBool();
    exercise.Solved = query.value(11).toBool();
    return exercise;
}

// What the user can do about an SQLite failure, from its primary result code.
enum class TSqliteFault { Other, Damaged, ReadOnly, Locked };

TSqliteFault SqliteFault(const QSqlError& error)
{
    bool number = false;
    // SQLite may report an extended code, which keeps the primary code in its low byte: 1032 is 4
    // * 256 + 8, so the mask leaves 8, read-only.
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    if (!number)
        return TSqliteFault::Other;
    switch (code) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return TSqliteFault::Damaged;
    case 8: // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN: a folder that refuses the journal
        return TSqliteFault::ReadOnly;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return TSqliteFault::Locked;
    default:
        return TSqliteFault::Other;
    }
}

// Each text has %1 for the database's place. Only the one for Other also has %2, for the driver's
// own message, so the caller has to fill that in for this case alone.
QString ProblemText(TSqliteFault fault)
{
    switch (fault) {
    case TSqliteFault::Damaged:
        return TranslateText(QStringLiteral("The record of exercises in %1 is damaged, so nothing is recorded. "
                                            "Move the file away and the program starts a new record."));
    case TSqliteFault::ReadOnly:
        return TranslateText(QStringLiteral("The record of exercises in %1 cannot be written: the file or its folder "
                                            "is read-only, so nothing is recorded."));
    case TSqliteFault::Locked:
        return TranslateText(QStringLiteral("The record of exercises in %1 is in use by another program, so nothing "
                                            "is recorded for now."));
    case TSqliteFault::Other:
        break;
    }
    return TranslateText(QStringLiteral("The record of exercises in %1 cannot be used (%2), so nothing is recorded."));
}

// The server's databases are shared by every machine of a school; two that
// bring its schema up to date at once must take turns.
constexpr int MigrationLock = 31031;

}

// Nothing is thrown when opening fails: the object still exists, IsOpen() is false and Problem()
// holds the reason.
TRecordDatabase::TRecordDatabase(const TRecordConnection& where, int connectSeconds)
    : m_where(where)
    , m_connectionName(NewConnectionName())
    , m_machine(QSysInfo::machineHostName())
{
    Open(connectSeconds);
}

TRecordDatabase::~TRecordDatabase()
{
    // The order matters. Qt wants no query or database handle left on a connection when it is
    // removed by name, so the prepared insert goes first, then the connection is closed, then the
    // member gives up its handle.
    m_insertExercise.reset();
    if (m_database.isValid())
        m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool TRecordDatabase::IsSqlite() const { return m_where.Kind == TRecordConnection::TKind::Sqlite; }

// Each early return leaves m_open false with the reason already in m_problem.
void TRecordDatabase::Open(int connectSeconds)
{
    m_database
        = QSqlDatabase::addDatabase(IsSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_connectionName);
    if (!m_database.isValid()) {
        Fail(TranslateText(QStringLiteral("The record of exercises cannot be kept: this computer lacks the database "
                                          "driver %1."))
                 .arg(m_database.driverName()));
        return;
    }
    m_database.setDatabaseName(m_where.Database);
    if (IsSqlite()) {
        // A short wait for another connection's write (the sender's), never a
        // long one: a child is waiting on the other side.
        m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=500"));
    } else {
        m_database.setHostName(m_where.Host);
        m_database.setPort(m_where.Port);
        m_database.setUserName(m_where.User);
        m_database.setPassword(m_where.Password);
        // The PostgreSQL client library takes a timeout of zero or less as waiting without end, so
        // 0 or a negative number becomes 1 second.
        m_database.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(std::max(connectSeconds, 1)));
    }
    // For SQLite, success here says little about the contents: the file is first really read by a
    // later statement, so damage shows up there.
    if (!m_database.open()) {
        Fail(m_database.lastError());
        return;
    }
    // These settings belong to the connection, not to the database, so they are needed at every
    // opening. SQLite ignores a change of foreign_keys inside a transaction, so it has to come
    // before Migrate starts one. The UTC setting for PostgreSQL is what makes instants come back
    // ending in +00, as InstantFrom expects.
    if (IsSqlite()) {
        // Foreign keys make removing a child remove their rows; the rest
        // makes a write cheap and still safe across a power cut.
        if (!Run(QStringLiteral("pragma foreign_keys = on")) || !Run(QStringLiteral("pragma synchronous = normal")))
            return;
    } else if (!Run(QStringLiteral("set time zone 'UTC'"))) {
        return;
    }
    if (!Migrate())
        return;
    // Only after Migrate, since preparing needs the table and its columns to exist. The 14
    // placeholders are the 12 of ExerciseColumns plus machine and sent.
    m_insertExercise = std::make_unique<QSqlQuery>(m_database);
    if (!m_insertExercise->prepare(QStringLiteral("insert into exercises (") + ExerciseColumns
            + QStringLiteral(", machine, sent) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                             " on conflict (id) do nothing"))) {
        Fail(m_insertExercise->lastError());
        return;
    }
    m_open = true;
}

bool TRecordDatabase::ReadVersion(int& version)
{
    QSqlQuery query(m_database);
    if (!m_database.tables().contains(QStringLiteral("schema_version"))) {
        // Version 0 stands for a database with no schema yet, so Migrate runs the steps from 1 on.
        version = 0;
        // A file that is no database lists no tables either; reading its
        // catalogue tells the two apart.
        return !IsSqlite() || Run(QStringLiteral("select count(*) from sqlite_master"));
    }
    // An empty table still gives one row, with a null maximum, which is read as 0.
    if (!query.exec(QStringLiteral("select max(version) from schema_version")) || !query.next())
        return Fail(query.lastError());
    version = query.value(0).toInt();
    return true;
}

bool TRecordDatabase::Migrate()
{
    // Reading touches nothing, so a newer database or a damaged file stays
    // exactly as it was.
    if (!ReadVersion(m_foundVersion))
        return false;
    // Returns true when the database must be refused, with the problem already set. It is asked
    // twice: before anything is written, and again for a server once the lock is held, since the
    // version may have risen in between.
    const auto newer = [this](int version) {
        if (version <= TRecordSchema::CurrentVersion())
            return false;
        Fail(TranslateText(QStringLiteral("The record of exercises in %1 was written by a newer version of the "
                                          "program; it is left as it is and nothing is recorded."))
                 .arg(m_where.Describe()));
        return true;
    };
    if (newer(m_foundVersion))
        return false;
    if (IsSqlite()) {
        // A new file has nothing to check. On an intact one the check answers with a single row,
        // "ok"; anything else is the description of a fault.
        if (m_foundVersion > 0) {
            QSqlQuery check(m_database);
            if (!check.exec(QStringLiteral("pragma quick_check")))
                return Fail(check.lastError());
            if (!check.next() || check.value(0).toString() != QLatin1String("ok"))
                return Fail(ProblemText(TSqliteFault::Damaged).arg(m_where.Describe()));
        }
        // Before the transaction: SQLite changes its journal only outside
        // one. A read-only file or folder refuses it.
        if (!Run(QStringLiteral("pragma journal_mode = wal")))
            return false;
    }
    return InTransaction([&] {
        // A copy, so that FoundVersion() keeps what was there at first. With 1 found and 3
        // current, steps 2 and 3 run. If another machine has meanwhile finished the same work, the
        // version read again under the lock is 3 and no step runs. The lock belongs to the
        // transaction and ends with it, by commit or rollback.
        int version = m_foundVersion;
        // Another machine may have brought the server's schema up to date
        // while this one waited for its turn.
        if (!IsSqlite()
            && (!Run(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(MigrationLock)) || !ReadVersion(version)
                || newer(version)))
            return false;
        // Writing the version even when it is current: a database that can
        // be read but not written says so now, not at the first exercise.
        for (int step = version + 1; step <= TRecordSchema::CurrentVersion(); ++step)
            for (const QString& statement : TRecordSchema::StepTo(step))
                if (!Run(statement))
                    return false;
        // Deleting before inserting leaves exactly one row, whatever the table held.
        QSqlQuery write(m_database);
        write.prepare(QStringLiteral("insert into schema_version (version) values (?)"));
        write.addBindValue(TRecordSchema::CurrentVersion());
        return Run(QStringLiteral("delete from schema_version")) && Run(write);
    });
}

template <typename TBody> bool TRecordDatabase::InTransaction(TBody body)
{
    if (!m_database.transaction())
        return Fail(m_database.lastError());
    // The commit is tried only when the body returned true; a false from either one leads to the
    // rollback.
    if (body() && m_database.commit())
        return true;
    // Taken before the rollback, which is itself a database call and could replace the last error.
    const QSqlError error = m_database.lastError();
    m_database.rollback();
    // A statement that failed through Run has already stored its own, more exact message, and this
    // error must not overwrite it.
    if (m_problem.isEmpty())
        Fail(error);
    return false;
}

bool TRecordDatabase::Run(QSqlQuery& query)
{
    if (query.exec())
        return true;
    return Fail(query.lastError());
}

bool TRecordDatabase::Run(const QString& statement)
{
    QSqlQuery query(m_database);
    if (query.exec(statement))
        return true;
    return Fail(query.lastError());
}

// Turns a driver error into text for the user. An SQLite fault is sorted by what can be done about
// it; for a server the text says that exercises stay on this computer for now.
bool TRecordDatabase::Fail(const QSqlError& error)
{
    const QString where = m_where.Describe();
    if (IsSqlite()) {
        const TSqliteFault fault = SqliteFault(error);
        QString text = ProblemText(fault).arg(where);
        // Only the text for Other still has a placeholder open at this point.
        if (fault == TSqliteFault::Other)
            text = text.arg(error.text());
        return Fail(text);
    }
    return Fail(TranslateText(QStringLiteral("The school's server for the record, %1, cannot be used (%2); exercises "
                                             "are kept on this computer and sent when it answers."))
                    .arg(where, error.text()));
}

// The result is false in every case, so that a caller can report and give up with one return.
bool TRecordDatabase::Fail(const QString& problem)
{
    m_problem = problem;
    return false;
}

// The test of m_open keeps the reason for a failed opening, which no later call may wipe out.
bool TRecordDatabase::Succeed()
{
    // A lock or a lost connection passes: the store says so only while it lasts.
    if (m_open)
        m_problem.clear();
    return true;
}

std::vector<TChild> TRecordDatabase::Children()
{
    std::vector<TChild> children;
    if (!m_open)
        return children;
    QSqlQuery query(m_database);
    // Rows are read once from first to last, so the driver need not keep earlier ones.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select id, name, symbol from children order by name, id"))) {
        Fail(query.lastError());
        return children;
    }
    while (query.next())
        children.push_back({ query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() });
    Succeed();
    return children;
}

// Adds or changes, depending on whether the id is there, so receiving the same child again does no
// harm. The row is updated in place rather than replaced, because replacing it would delete it
// first and take the child's exercises with it.
bool TRecordDatabase::InsertChild(const TChild& child)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("insert into children (id, name, symbol) values (?, ?, ?) on conflict (id) do "
                                 "update set name = excluded.name, symbol = excluded.symbol"));
    query.addBindValue(child.Id);
    query.addBindValue(Text(child.Name));
    query.addBindValue(child.Symbol);
    return Run(query);
}

void TRecordDatabase::ChangeChild(const TChild& child)
{
    if (m_open && InsertChild(child))
        Succeed();
}

void TRecordDatabase::RemoveChild(const QString& childId)
{
    if (!m_open)
        return;
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("delete from children where id = ?"));
    query.addBindValue(childId);
    if (Run(query))
        Succeed();
}

// May only be called once Open has succeeded, as the prepared query does not exist before. Values
// are bound in the order of ExerciseColumns, then machine and sent. An id already stored counts as
// success and changes nothing, not even the sent mark.
bool TRecordDatabase::InsertExercise(const TExerciseRecord& exercise)
{
    QSqlQuery& query = *m_insertExercise;
    // A row without an id gets a new one, so sending that same record in again would store a
    // second row.
    query.addBindValue(exercise.Id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : exercise.Id);
    query.addBindValue(InstantText(exercise.Ended.isValid() ? exercise.Ended : QDateTime::currentDateTimeUtc()));
    query.addBindValue(Text(exercise.ChildId));
    query.addBindValue(exercise.Activity);
    query.addBindValue(Text(exercise.Picture));
    query.addBindValue(Text(exercise.PuzzleSize));
    query.addBindValue(qlonglong(exercise.Milliseconds));
    query.addBindValue(exercise.WrongTries);
    query.addBindValue(exercise.HelpUsed);
    query.addBindValue(exercise.Mirror);
    query.addBindValue(exercise.Zoom);
    query.addBindValue(exercise.Solved);
    query.addBindValue(Text(m_machine));
    // Every new row starts as not sent; MarkSent changes that later.
    query.addBindValue(false);
    return Run(query);
}

void TRecordDatabase::Record(const TExerciseRecord& exercise)
{
    if (m_open && InsertExercise(exercise))
        Succeed();
}

std::vector<TExerciseRecord> TRecordDatabase::Exercises(const TRecordQuery& query)
{
    return Exercises(query, TRows::All);
}

std::vector<TExerciseRecord> TRecordDatabase::Exercises(const TRecordQuery& query, TRows rows)
{
    std::vector<TExerciseRecord> exercises;
    if (!m_open)
        return exercises;
    // Conditions and values grow side by side, because the placeholders are filled by position. A
    // condition without a placeholder, such as "not sent", adds no value.
    QStringList conditions;
    QVariantList values;
    if (rows == TRows::Unsent)
        conditions.append(QStringLiteral("not sent"));
    if (query.ChildId) {
        conditions.append(QStringLiteral("child_id = ?"));
        values.append(*query.ChildId);
    }
    // From is included and To is not: for 08:00 to 09:00, a row at exactly 09:00 belongs to the
    // next range, so ranges that meet never count a row twice.
    if (query.From.isValid()) {
        conditions.append(QStringLiteral("ended >= ?"));
        values.append(InstantText(query.From));
    }
    if (query.To.isValid()) {
        conditions.append(QStringLiteral("ended < ?"));
        values.append(InstantText(query.To));
    }
    QString conditionText;
    if (!conditions.isEmpty())
        conditionText = QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return Select(conditionText + QStringLiteral(" order by ended, id"), values);
}

// The conditions become part of the statement's text, so they must be fixed SQL, with anything
// from a caller passed through the values. An empty result can mean no rows or a failure; only
// Problem() tells which.
std::vector<TExerciseRecord> TRecordDatabase::Select(const QString& conditions, const QVariantList& values)
{
    std::vector<TExerciseRecord> exercises;
    QSqlQuery select(m_database);
    select.setForwardOnly(true);
    select.prepare(QStringLiteral("select ") + SelectedColumns + QStringLiteral(" from exercises") + conditions);
    for (const QVariant& value : values)
        select.addBindValue(value);
    if (!Run(select))
        return exercises;
    while (select.next())
        exercises.push_back(ExerciseFrom(select));
    Succeed();
    return exercises;
}

// Without a child id every exercise goes; the list of children stays in both cases.
void TRecordDatabase::DeleteExercises(const std::optional<QString>& childId)
{
    if (!m_open)
        return;
    QSqlQuery query(m_database);
    if (childId) {
        query.prepare(QStringLiteral("delete from exercises where child_id = ?"));
        query.addBindValue(*childId);
    } else {
        query.prepare(QStringLiteral("delete from exercises"));
    }
    if (Run(query))
        Succeed();
}

std::vector<TExerciseRecord> TRecordDatabase::Unsent(int limit)
{
    if (!m_open)
        return {};
    // The same rows come back until they are marked, so a sender has to call MarkSent before
    // asking for the next batch.
    return Select(QStringLiteral(" where not sent order by ended, id limit ?"), { limit });
}

bool TRecordDatabase::MarkSent(const std::vector<QString>& ids)
{
    if (!m_open)
        return false;
    // Either all ids are marked or none. An id that is not there updates no row and is no failure,
    // and an empty list succeeds.
    const bool marked = InTransaction([&] {
        QSqlQuery query(m_database);
        query.prepare(QStringLiteral("update exercises set sent = ? where id = ?"));
        for (const QString& id : ids) {
            query.addBindValue(true);
            query.addBindValue(id);
            if (!Run(query))
                return false;
        }
        return true;
    });
    return marked && Succeed();
}

bool TRecordDatabase::Receive(const std::vector<TChild>& children, const std::vector<TExerciseRecord>& exercises)
{
    if (!m_open)
        return false;
    // Children go first because the exercises refer to them by foreign key. One failure undoes the
    // whole batch, and since ids already present are tolerated, the same batch can be sent again.
    const bool received = InTransaction([&] {
        for (const TChild& child : children)
            if (!InsertChild(child))
                return false;
        for (const TExerciseRecord& exercise : exercises)
            if (!InsertExercise(exercise))
                return false;
        return true;
    });
    return received && Succeed();
}
