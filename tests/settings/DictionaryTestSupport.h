// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the tests that translate: the language row of a small dictionary
// and putting the process-wide dictionaries back to empty.

#include "settings/TProgramDictionaries.h"

#include <QString>

namespace DictionaryTest {

inline const QString Languages = QStringLiteral("Source\tNederlands\tfrançais\tEnglish\n");

inline void ForgetDictionaries()
{
    auto& dictionaries = TProgramDictionaries::Instance();
    dictionaries.SelectLanguage(QString());
    dictionaries.Program().Clear();
    dictionaries.Dialogs().Clear();
}

} // namespace DictionaryTest
