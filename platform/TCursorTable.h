// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application's table of pointer cursors, addressed by number as the
// forms and sprites store them. Number 0 (crDefault) and unknown numbers give
// the ordinary arrow.

#include <QCursor>
#include <map>

constexpr int crDefault = 0;

class TCursorTable {
public:
    TCursorTable();

    QCursor Cursor(int number) const;
    void SetCursor(int number, const QCursor& cursor);
    bool Contains(int number) const { return m_cursors.count(number) != 0; }

private:
    std::map<int, QCursor> m_cursors;
};
