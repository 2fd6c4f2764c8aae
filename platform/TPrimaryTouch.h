// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Follows the first finger on a touch screen from its press to its lifting:
// that finger is the pointer, as a mouse with its left button would be.
// Fingers that touch while it is down are left out, also once it is
// lifted, so that two children at one screen never lift two pieces or move
// the piece the other holds. A new first finger counts only when the screen
// was left free.

#include <QPointF>
#include <optional>

class QTouchEvent;

class TPrimaryTouch {
public:
    enum class TStep { tsPress, tsMove, tsRelease };
    struct TPointerStep {
        TStep Step;
        // In the coordinates of the widget that received the event.
        QPointF Position;
        QPointF GlobalPosition;
    };

    // What the first finger did in Event; nothing when it took no part. A
    // cancelled touch ends as a release where the finger was last.
    std::optional<TPointerStep> Follow(const QTouchEvent& event);

private:
    std::optional<int> m_id;
    TPointerStep m_last { TStep::tsRelease, {}, {} };
};
