// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window timer on the user-interface thread: it calls OnTimer every
// Interval milliseconds while Enabled. A one-shot timer is one whose handler
// disables it. Changing the interval or enabling restarts the count, and an
// interval of 0 keeps the timer silent. The timer may be destroyed from its
// own handler.

#include "platform/TComponent.h"

#include <functional>
#include <memory>

class QTimer;

class TTimer : public TComponent {
public:
    using TNotifyEvent = std::function<void(TTimer* sender)>;

    explicit TTimer(TComponent* owner = nullptr);
    ~TTimer() override;

    int Interval() const { return m_interval; }
    // Negative intervals are treated as 0.
    void SetInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Whether the underlying timer is counting (enabled and interval above 0).
    bool Active() const;

    TNotifyEvent OnTimer;
    void SetOnTimer(TNotifyEvent handler);

protected:
    virtual void Timer();

private:
    void UpdateTimer();

    std::unique_ptr<QTimer> m_timer;
    int m_interval = 1000;
    bool m_enabled = true;
    bool* m_destroyedFlag = nullptr;
};
