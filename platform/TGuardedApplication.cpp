// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TGuardedApplication.h"

#include "platform/TApplication.h"

#include <exception>

// Wraps Qt's event delivery in a catch-all: whatever a handler throws is reported, and the event
// returns false, meaning not handled.
TGuardedApplication::TGuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Application().HandleException(std::current_exception());
        return false;
    }
}
