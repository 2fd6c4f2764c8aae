// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TUserDataFolder.h"

#include <QStandardPaths>

QString TUserDataFolder::Path()
{
    // Beside the settings' folder name (kestrova/Quilo), whatever the
    // executable is called.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kestrova/Quilo");
}
