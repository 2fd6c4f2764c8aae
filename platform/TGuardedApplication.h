// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's QApplication. Every event Qt delivers passes through notify,
// so this is the one place where an exception that a handler let out is
// caught: Qt cannot carry it through its own code, and it would end the
// program. It is handed to TApplication::HandleException instead.

#include <QApplication>

class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
