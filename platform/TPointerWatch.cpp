// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TPointerWatch.h"

#include "platform/TForm.h"
#include "platform/TMouse.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

// Sits on the form's widget as an event filter and turns its pointer events into calls of the
// handler. It holds the form by reference, so the form must outlive it.
class TPointerWatch::TFilter : public QObject {
public:
    TFilter(TForm& form, THandler moved)
        : m_form(form)
        , m_moved(std::move(moved))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            Moved(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Enter:
            Moved(static_cast<QEnterEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            m_moved(std::nullopt);
            break;
        default:
            break;
        }
        // False passes the event on to the widget; true would keep the form from seeing its own
        // mouse input.
        return false;
    }

private:
    void Moved(QPoint device)
    {
        const QPoint client = m_form.Presentation().DeviceToLogical(device);
        // While a button is held, moves arrive from outside the window too; those points, like the
        // ones in the margin, are reported as nothing.
        m_moved(m_form.ClientRect().contains(client) ? std::optional<QPoint>(client) : std::nullopt);
    }

    TForm& m_form;
    THandler m_moved;
};

TPointerWatch::TPointerWatch(TForm& form, THandler moved)
    : m_filter(std::make_unique<TFilter>(form, std::move(moved)))
{
    // The widget must exist by now: a form without one is never followed.
    if (QWidget* widget = form.Widget())
        widget->installEventFilter(m_filter.get());
}

// Defined here because unique_ptr needs the complete TFilter to delete it. Deleting the filter
// also takes it off the widget.
TPointerWatch::~TPointerWatch() = default;

std::optional<QPoint> TPointerWatch::PointerOn(const TForm& form)
{
    const QPoint client = TMouse::GetCursorPos(form);
    if (!form.ClientRect().contains(client))
        return std::nullopt;
    return client;
}
