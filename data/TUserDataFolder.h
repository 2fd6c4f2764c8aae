// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own folder in the user's data location
// (~/.local/share/kestrova/Quilo): everything the program keeps for a user
// apart from the settings lives below it, so one folder is all a backup needs.

#include <QString>

class TUserDataFolder {
public:
    static QString Path();
};
