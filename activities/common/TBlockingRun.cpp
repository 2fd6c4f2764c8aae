// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TBlockingRun.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

// Holds up a handler without freezing the screen: Wait runs a nested event loop until a timer or
// Abort quits it, while the object, as a filter on the whole application, swallows input for as
// long as it lives.
TBlockingRun::TBlockingRun(std::weak_ptr<const bool> alive)
    : m_alive(std::move(alive))
{
    QCoreApplication::instance()->installEventFilter(this);
}

TBlockingRun::~TBlockingRun() { QCoreApplication::instance()->removeEventFilter(this); }

bool TBlockingRun::Wait(int milliseconds)
{
    if (m_aborted || FormGone())
        return false;
    QEventLoop loop;
    m_loop = &loop;
    // The loop is the timer's context, so a wait that Abort cuts short takes its pending timer
    // with it.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    m_loop = nullptr;
    return !m_aborted && !FormGone();
}

void TBlockingRun::Abort()
{
    m_aborted = true;
    if (m_loop)
        m_loop->quit();
}

bool TBlockingRun::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Ends the wait, yet the key is not swallowed, so the form still receives Esc.
            Abort();
            return false;
        }
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}
