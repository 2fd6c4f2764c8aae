// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TCursorTable.h"

// Maps cursor numbers to Qt cursors: construction enters the standard shapes, and SetCursor adds
// to them or replaces them.
TCursorTable::TCursorTable()
{
    // The shapes every program expects, at the familiar negative numbers.
    m_cursors[-1] = QCursor(Qt::BlankCursor);
    m_cursors[-2] = QCursor(Qt::ArrowCursor);
    m_cursors[-3] = QCursor(Qt::CrossCursor);
    m_cursors[-4] = QCursor(Qt::IBeamCursor);
    m_cursors[-11] = QCursor(Qt::WaitCursor);
    m_cursors[-21] = QCursor(Qt::PointingHandCursor);
}

QCursor TCursorTable::Cursor(int number) const
{
    auto it = m_cursors.find(number);
    // crDefault has no entry at first, so it takes this fallback until SetCursor stores one.
    return it == m_cursors.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

void TCursorTable::SetCursor(int number, const QCursor& cursor) { m_cursors[number] = cursor; }
