// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which window system the program asks Qt for. Where both X and Wayland are
// there (a Wayland desktop with XWayland), X is preferred: only there can the
// wait-mouse hold the pointer inside the window and the program place its
// logo and dialogs; Wayland lets no program move or confine the pointer. Qt
// falls back to Wayland when X cannot be reached. The user's own choice
// (QT_QPA_PLATFORM, or -platform on the command line) always wins.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <optional>

class TWindowSystemChoice {
public:
    static inline const char* const Variable = "QT_QPA_PLATFORM";

    // The value for QT_QPA_PLATFORM; none to leave Qt its own choice.
    // Arguments are the program's, without its path.
    static std::optional<QByteArray> PlatformFor(const QProcessEnvironment& environment, const QStringList& arguments);
    // Sets QT_QPA_PLATFORM for this process; before the application exists.
    static void Apply(int argc, char** argv);
};
