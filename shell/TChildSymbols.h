// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The friendly symbols a child finds their own name by on the picker (a
// child's TChild::Symbol indexes them), read from the shared archive: each
// drawn large for a small group and small for a whole class.

#include "platform/TBitmap.h"

#include <QPixmap>
#include <QString>
#include <memory>

class TKVProjectId;
class TKVResourceHelper;

class TChildSymbols {
public:
    static constexpr int Count = 12;

    TChildSymbols();
    ~TChildSymbols();

    // Symbol's picture; an empty bitmap when the archive lacks it. A symbol
    // out of range shows the first one.
    TBitmap Picture(int symbol, bool small) const;
    // The large picture with its key colour see-through, for the teacher's
    // lists and buttons; a null pixmap when the archive lacks it.
    QPixmap Icon(int symbol) const;
    // What the symbol shows, in the program's language, for the teacher.
    static QString Name(int symbol);
    static QString EntryName(int symbol, bool small);
    // Symbol, or the first one when it is out of range (a record made elsewhere).
    static int Valid(int symbol);

private:
    std::unique_ptr<TKVProjectId> m_project;
    std::unique_ptr<TKVResourceHelper> m_resources;
};
