// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fingers on a form's window, as a touch screen delivers them: a tap, a drag
// in a few steps, and a gesture of several fingers that keep their places
// between its steps. Points are the form's logical client coordinates.

#include "platform/TForm.h"

#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <vector>

inline QPointingDevice* TestTouchScreen()
{
    static QPointingDevice* device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

class TFingers {
public:
    explicit TFingers(TForm& form)
        : m_form(form)
        , m_sequence(QTest::touchEvent(form.Widget()->window(), TestTouchScreen(), false))
    {
    }

    // Finger Id touches, moves or is lifted at Point; the other fingers
    // down stay where they are.
    TFingers& Press(int id, QPoint point) { return Step(id, point, tsPress); }
    TFingers& Move(int id, QPoint point) { return Step(id, point, tsMove); }
    TFingers& Release(int id, QPoint point) { return Step(id, point, tsRelease); }

private:
    enum TStep { tsPress, tsMove, tsRelease };

    TFingers& Step(int id, QPoint point, TStep step)
    {
        for (int other : m_down)
            if (other != id)
                m_sequence.stationary(other);
        // Sent to the top-level window, as the screen does: a form inside the
        // host has no window of its own.
        QWidget* widget = m_form.Widget()->window();
        const QPoint device = m_form.Widget()->mapTo(widget, m_form.Presentation().LogicalToDevice(point));
        switch (step) {
        case tsPress:
            m_sequence.press(id, device, widget);
            m_down.push_back(id);
            break;
        case tsMove:
            m_sequence.move(id, device, widget);
            break;
        case tsRelease:
            m_sequence.release(id, device, widget);
            std::erase(m_down, id);
            break;
        }
        m_sequence.commit();
        return *this;
    }

    TForm& m_form;
    QTest::QTouchEventWidgetSequence m_sequence;
    std::vector<int> m_down;
};

inline void TouchTap(TForm& form, QPoint point) { TFingers(form).Press(0, point).Release(0, point); }

// Touches From, slides the finger to To in a few steps and lifts it.
inline void TouchDrag(TForm& form, QPoint from, QPoint to)
{
    TFingers finger(form);
    finger.Press(0, from);
    for (int step = 1; step <= 4; ++step)
        finger.Move(0, from + (to - from) * step / 4);
    finger.Release(0, to);
}
