// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One finished data entry produced by the data tool: the archive it belongs
// in, its entry name and its bytes. The archive assembly puts each in place.

#include <QByteArray>
#include <QString>

struct BuiltEntry {
    QString archive;
    QString name;
    QByteArray bytes;
};
