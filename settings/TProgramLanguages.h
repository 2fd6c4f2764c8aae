// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The languages the program ships: for each its name in the dictionaries,
// its language code as a locale names it, and its command-line switch.

#include <QString>
#include <array>

class TProgramLanguages {
public:
    struct TLanguage {
        // The language's name in the dictionary files and the settings.
        QString Name;
        // The ISO 639-1 code that a locale such as "nl_BE.UTF-8" starts with.
        QString Code;
        // The command-line switch that chooses it, in upper case.
        QString Switch;
    };

    static const std::array<TLanguage, 7>& All();
    static const TLanguage& English();

    // The language of a command-line switch, compared without regard to
    // case; none for any other word.
    static const TLanguage* BySwitch(const QString& argument);
    // The language of a locale or language code ("fr_CA", "nl_BE.UTF-8@euro",
    // "en"); none when it names no language we ship.
    static const TLanguage* ByLocale(const QString& locale);
};
