// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place tests make the values a run of the program shares: every test
// gets a session of its own, so nothing one test sets can reach the next.

#include "shell/TSession.h"

#include <QString>
#include <memory>

class TForm;

// A fresh session with the program folder ExecDir (with its trailing
// delimiter) and Host as the window children post to.
inline std::unique_ptr<TSession> NewTestSession(const QString& execDir = {}, TForm* host = nullptr)
{
    auto session = std::make_unique<TSession>();
    session->ExecDir = execDir;
    session->Host = host;
    return session;
}
