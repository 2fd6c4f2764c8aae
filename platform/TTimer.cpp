// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TTimer.h"

#include "platform/TApplication.h"

#include <QTimer>
#include <algorithm>
#include <exception>

TTimer::TTimer(TComponent* owner)
    : TComponent(owner)
    , m_timer(std::make_unique<QTimer>())
{
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Timer(); });
}

TTimer::~TTimer()
{
    if (m_destroyedFlag) {
        // Destroyed from inside our own handler: the QTimer is still emitting,
        // so let the event loop delete it once it has returned.
        *m_destroyedFlag = true;
        m_timer->stop();
        m_timer->disconnect();
        m_timer.release()->deleteLater();
    }
}

void TTimer::SetInterval(int milliseconds)
{
    milliseconds = std::max(0, milliseconds);
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    UpdateTimer();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) { OnTimer = std::move(handler); }

bool TTimer::Active() const { return m_timer && m_timer->isActive(); }

void TTimer::UpdateTimer()
{
    m_timer->stop();
    if (m_enabled && m_interval > 0)
        m_timer->start(m_interval);
}

void TTimer::Timer()
{
    if (!OnTimer)
        return;
    bool destroyed = false;
    bool* outer = m_destroyedFlag;
    m_destroyedFlag = &destroyed;
    // Copy the handler: it may replace OnTimer or delete this timer.
    TNotifyEvent handler = OnTimer;
    // An error is reported here, inside our own code: let through, it would
    // leave the flag above pointing at this frame and unwind through Qt's
    // timer delivery, which does not expect it.
    try {
        handler(this);
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
    if (!destroyed)
        m_destroyedFlag = outer;
    else if (outer)
        *outer = true;
}
