// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportLocale.h"

#include "settings/TProgramDictionaries.h"
#include "settings/TProgramLanguages.h"

QLocale TReportLocale::Current()
{
    const QString name = TProgramDictionaries::Instance().LanguageName();
    for (const TProgramLanguages::TLanguage& language : TProgramLanguages::All())
        if (language.Name.compare(name, Qt::CaseInsensitive) == 0)
            // The program's English is British, and so are its dates.
            return QLocale(language.Code == QStringLiteral("en") ? QStringLiteral("en_GB") : language.Code);
    return QLocale();
}
