// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way an activity waits inside a handler, such as a tile that
// slides (a wait that can be a timed step of the cycle is one instead).
// While it runs the event loop keeps painting and running timers, but the
// child's clicks, keys and pointer moves are dropped: kept for later they
// would act on a screen that has changed under them. Esc passes (the form
// leaves at once), and Esc or Abort (the form lost the focus) end the run:
// the animation then jumps to its end instead of waiting.

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <memory>

class TBlockingRun : public QObject {
public:
    // Alive is the form's life token: when the form goes while the run
    // waits, Wait reports it and the caller must not touch the form again.
    explicit TBlockingRun(std::weak_ptr<const bool> alive);
    ~TBlockingRun() override;

    // Lets the loop run for Milliseconds; false when the run was ended (then
    // the caller finishes without waiting) or the form went (FormGone). A
    // form that goes ends the wait at the latest when its time is up.
    bool Wait(int milliseconds);
    // Ends the run; a wait in progress returns at once.
    void Abort();
    bool Aborted() const { return m_aborted; }
    bool FormGone() const { return m_alive.expired(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::weak_ptr<const bool> m_alive;
    bool m_aborted = false;
    QPointer<QEventLoop> m_loop;
};
