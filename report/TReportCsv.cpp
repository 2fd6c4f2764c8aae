// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportCsv.h"

#include "settings/TActivityNames.h"
#include "settings/TProgramDictionaries.h"

#include <QHash>
#include <QSaveFile>
#include <QStringList>

namespace {

// The column names, in the order in which Document() lists a row's fields; a column added or moved
// here must be added or moved there too. N_ only marks the texts, and they are translated when a
// document is made.
const char* const Header[] = {
    N_("Ended (UTC)"),
    N_("Child"),
    N_("Activity number"),
    N_("Activity"),
    N_("Picture of the exercise"),
    N_("Puzzle size"),
    N_("Milliseconds"),
    N_("Wrong tries"),
    N_("Help used"),
    N_("Mirror"),
    N_("Zoom"),
    N_("Solved"),
};

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Quotes each field by itself before joining, so the commas put between the fields are never
// quoted.
QString Line(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted << TReportCsv::Field(field);
    return quoted.join(u',') + QStringLiteral("\r\n");
}

}

// A plain text comes back unchanged; He said "no" becomes "He said ""no""" with the outer quotes
// added last, since the doubling would otherwise catch them too.
QString TReportCsv::Field(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QByteArray TReportCsv::Document(const std::vector<TExerciseRecord>& rows, const std::vector<TChild>& children)
{
    // Looked up by id for each row; the id itself is the fallback for a child who is not in the
    // list.
    QHash<QString, QString> names;
    for (const TChild& child : children)
        names.insert(child.Id, child.Name);
    QStringList header;
    for (const char* text : Header)
        header << TranslateText(QString::fromUtf8(text));
    QString document = Line(header);
    for (const TExerciseRecord& row : rows)
        document += Line({ row.Ended.toUTC().toString(Qt::ISODateWithMs), names.value(row.ChildId, row.ChildId),
            QString::number(row.Activity), TActivityNames::Name(row.Activity), row.Picture, row.PuzzleSize,
            QString::number(row.Milliseconds), QString::number(row.WrongTries), QString::number(row.HelpUsed),
            Flag(row.Mirror), Flag(row.Zoom), Flag(row.Solved) });
    return QByteArray("\xEF\xBB\xBF") + document.toUtf8();
}

QString TReportCsv::Save(const QString& path, const QByteArray& document)
{
    // QSaveFile writes to a temporary file and puts it in place of Path only in commit(). When
    // opening, writing or committing fails, a file already at Path keeps its old content.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(document) == document.size() && file.commit())
        return QString();
    return TranslateText(QStringLiteral("The file %s could not be written: %e"))
        .replace(QStringLiteral("%s"), path)
        .replace(QStringLiteral("%e"), file.errorString());
}
