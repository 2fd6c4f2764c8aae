// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TActivityNames.h"

#include "settings/TProgramDictionaries.h"

namespace {

// Keeps the activities' source names in the order of their numbers and translates one at each
// request, so no translated name is stored that a language change would outdate.
constexpr const char* Names[TActivityNames::Count] = {
    N_("Colouring after a model"),
    N_("Free colouring"),
    N_("Spot the differences"),
    N_("Colouring from memory"),
    N_("Grid puzzle"),
    N_("Mould puzzle"),
    N_("Sliding puzzle"),
    N_("Jumping puzzle with the kangaroo"),
};

}

QString TActivityNames::Name(int n)
{
    if (n < 1 || n > Count)
        return QString::number(n);
    return TranslateText(QString::fromLatin1(Names[n - 1]));
}
