// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps every window the program opens over its host: each top-level window
// (the logo, the dialogs, message boxes, file and print dialogs) is given
// the host's window as its transient parent just before it is first shown.
// Window systems that place windows themselves (Wayland compositors) then
// put it over the host and keep it there; on X the window manager is told
// the same.

#include <QObject>
#include <functional>

class QWidget;

class TTransientParents : public QObject {
public:
    // Host gives the host's window, or nothing while there is none.
    explicit TTransientParents(std::function<QWidget*()> host, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QWidget*()> m_host;
};
