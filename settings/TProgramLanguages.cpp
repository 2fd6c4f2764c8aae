// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TProgramLanguages.h"

#include <algorithm>

// Keeps the languages in one table, built on the first call and shared by all later ones, and
// looks entries up in it. The two searches hand out pointers into that table, so callers must not
// free them; null means that no entry matched. English() takes its entry by position, so
// reordering the table means changing its index too.
const std::array<TProgramLanguages::TLanguage, 7>& TProgramLanguages::All()
{
    // A switch is /L and the first letter of the language's own name; Spanish
    // takes S, since E is English's.
    static const std::array<TLanguage, 7> languages { {
        { QStringLiteral("Nederlands"), QStringLiteral("nl"), QStringLiteral("/LN") },
        { QStringLiteral("fran\u00e7ais"), QStringLiteral("fr"), QStringLiteral("/LF") },
        { QStringLiteral("English"), QStringLiteral("en"), QStringLiteral("/LE") },
        { QStringLiteral("Deutsch"), QStringLiteral("de"), QStringLiteral("/LD") },
        { QStringLiteral("espa\u00f1ol"), QStringLiteral("es"), QStringLiteral("/LS") },
        { QStringLiteral("italiano"), QStringLiteral("it"), QStringLiteral("/LI") },
        { QStringLiteral("portugu\u00eas"), QStringLiteral("pt"), QStringLiteral("/LP") },
    } };
    return languages;
}

const TProgramLanguages::TLanguage& TProgramLanguages::English() { return All()[2]; }

const TProgramLanguages::TLanguage* TProgramLanguages::BySwitch(const QString& argument)
{
    // Only the argument is folded, so the table's switches must stay in upper case: "/lf" finds
    // "/LF", while "/LFR" finds nothing.
    const QString upper = argument.toUpper();
    const auto found
        = std::find_if(All().begin(), All().end(), [&](const TLanguage& language) { return language.Switch == upper; });
    return found == All().end() ? nullptr : &*found;
}

const TProgramLanguages::TLanguage* TProgramLanguages::ByLocale(const QString& locale)
{
    // language[_territory][.codeset][@modifier]: only the language counts.
    qsizetype end = 0;
    // "nl_BE.UTF-8" stops at index 2 and gives "nl"; an empty locale gives an empty code, which
    // matches no entry.
    while (end < locale.size() && locale.at(end).isLetter())
        ++end;
    const QString code = locale.left(end).toLower();
    const auto found
        = std::find_if(All().begin(), All().end(), [&](const TLanguage& language) { return language.Code == code; });
    return found == All().end() ? nullptr : &*found;
}
