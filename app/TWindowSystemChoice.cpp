// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TWindowSystemChoice.h"

#include <QString>

// Picks the Qt platform from the environment and the arguments. An existing choice or an empty
// DISPLAY yields nothing, and Apply then leaves the environment as it was.
std::optional<QByteArray> TWindowSystemChoice::PlatformFor(
    const QProcessEnvironment& environment, const QStringList& arguments)
{
    const bool platformArgument
        = arguments.contains(QLatin1String("-platform")) || arguments.contains(QLatin1String("--platform"));
    if (!environment.value(QLatin1String(Variable)).isEmpty() || platformArgument)
        return std::nullopt;
    // A session with Wayland alone ends here, so Qt is not pushed to an X server that is absent.
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return std::nullopt;
    if (environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return QByteArray("xcb");
    return QByteArray("xcb;wayland");
}

void TWindowSystemChoice::Apply(int argc, char** argv)
{
    // The path in argv[0] is skipped.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QByteArray> platform = PlatformFor(QProcessEnvironment::systemEnvironment(), arguments))
        qputenv(Variable, *platform);
}
