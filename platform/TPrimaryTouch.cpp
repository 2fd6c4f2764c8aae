// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TPrimaryTouch.h"

#include <QTouchEvent>

std::optional<TPrimaryTouch::TPointerStep> TPrimaryTouch::Follow(const QTouchEvent& event)
{
    if (event.type() == QEvent::TouchCancel) {
        // A cancel matters only while a finger is followed; otherwise there is no press to end.
        if (!m_id)
            return std::nullopt;
        m_id.reset();
        // The release uses the last reported place, so each followed press gets its end even when
        // the system takes the touch away.
        return TPointerStep { TStep::tsRelease, m_last.Position, m_last.GlobalPosition };
    }
    // A new touch begins only when no finger is down, whatever was missed.
    if (event.type() == QEvent::TouchBegin)
        m_id.reset();
    for (const QEventPoint& point : event.points()) {
        // An empty m_id equals no point's id, so this is false while no finger is followed.
        const bool first = m_id == point.id();
        if (!m_id && point.state() == QEventPoint::Pressed) {
            m_id = point.id();
            m_last = { TStep::tsPress, point.position(), point.globalPosition() };
            return m_last;
        }
        if (!first)
            continue;
        if (point.state() == QEventPoint::Released) {
            m_id.reset();
            m_last = { TStep::tsRelease, point.position(), point.globalPosition() };
            return m_last;
        }
        // An event also arrives when another finger moves; without a new position for the followed
        // one, no step is reported.
        if (point.state() == QEventPoint::Updated && point.position() != m_last.Position) {
            m_last = { TStep::tsMove, point.position(), point.globalPosition() };
            return m_last;
        }
        return std::nullopt;
    }
    return std::nullopt;
}
