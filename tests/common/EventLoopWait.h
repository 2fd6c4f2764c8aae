// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waiting on the real event loop in tests: run it until a condition holds or
// a generous limit passes, never sleeping blind.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

inline bool WaitUntil(const std::function<bool()>& done, int limit = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline void RunLoopFor(int milliseconds)
{
    WaitUntil([] { return false; }, milliseconds);
}
