// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report's rows for a spreadsheet: comma-separated values as RFC 4180
// has them (a header row, CRLF line ends, a field with a comma, a quote or a
// line break in quotes with its quotes doubled), in UTF-8 with a byte-order
// mark so that spreadsheets guess the encoding right, end times in ISO 8601
// UTC and durations in whole milliseconds, which no locale reads differently.

#include "records/TChild.h"
#include "records/TExerciseRecord.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TReportCsv {
public:
    // One field, quoted when it has to be.
    static QString Field(const QString& text);
    // The whole document; Children give the rows' names (an unknown child
    // shows its id).
    static QByteArray Document(const std::vector<TExerciseRecord>& rows, const std::vector<TChild>& children);
    // Writes Document to Path whole or not at all; empty on success, else a
    // sentence for the teacher.
    static QString Save(const QString& path, const QByteArray& document);
};
