// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TWindowSystemChoice.h"

#include <gtest/gtest.h>

// Checks, row by row, which Qt platform list is picked from three environment variables and the
// command line. Each row builds its own environment, so the variables of the machine that runs the
// test play no part. An expected std::nullopt means that no list is imposed and Qt decides.
TEST(TWindowSystemChoiceTest, XIsPreferredUnlessTheUserChoseOtherwise)
{
    struct TCase {
        // A null pointer leaves the variable unset, while an empty string sets it to nothing; the
        // rows expect the same answer for both.
        const char* Display;
        const char* WaylandDisplay;
        const char* Platform;
        QStringList Arguments;
        std::optional<QByteArray> Expected;
    };
    const TCase cases[] = {
        // A Wayland desktop with XWayland: X, and Wayland should X fail.
        { ":0", "wayland-0", nullptr, {}, "xcb;wayland" },
        { ":0", "wayland-0", "", {}, "xcb;wayland" },
        // Only X.
        { ":0", nullptr, nullptr, {}, "xcb" },
        { ":0", "", nullptr, {}, "xcb" },
        // Wayland without XWayland, or nothing at all: Qt's own choice.
        { nullptr, "wayland-0", nullptr, {}, std::nullopt },
        { "", "wayland-0", nullptr, {}, std::nullopt },
        { nullptr, nullptr, nullptr, {}, std::nullopt },
        // The user's choice wins.
        { ":0", "wayland-0", "wayland", {}, std::nullopt },
        { ":0", "wayland-0", "offscreen", {}, std::nullopt },
        { ":0", "wayland-0", nullptr, { "-platform", "wayland" }, std::nullopt },
        { ":0", "wayland-0", nullptr, { "--platform", "wayland" }, std::nullopt },
        { ":0", "wayland-0", nullptr, { "/LN" }, "xcb;wayland" },
    };
    for (const TCase& row : cases) {
        QProcessEnvironment environment;
        const std::pair<const char*, const char*> values[] = { { "DISPLAY", row.Display },
            { "WAYLAND_DISPLAY", row.WaylandDisplay }, { "QT_QPA_PLATFORM", row.Platform } };
        for (const auto& [name, value] : values)
            if (value)
                environment.insert(QLatin1String(name), QLatin1String(value));
        // Names the row in a failure message, as the rows share the one assertion below.
        SCOPED_TRACE((environment.toStringList() + row.Arguments).join(u' ').toStdString());
        EXPECT_EQ(TWindowSystemChoice::PlatformFor(environment, row.Arguments), row.Expected);
    }
}
