// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TTransientParents.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

TTransientParents::TTransientParents(std::function<QWidget*()> host, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
{
}

bool TTransientParents::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is handed to the window system.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const Qt::WindowType type = widget->windowType();
    QWidget* host = m_host ? m_host() : nullptr;
    // Menus, tool tips and the like have their own placement.
    if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) && host && widget != host
        && widget->windowHandle() && !widget->windowHandle()->transientParent() && host->windowHandle())
        widget->windowHandle()->setTransientParent(host->windowHandle());
    return QObject::eventFilter(watched, event);
}
