// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TSystemLanguage.h"

#include "settings/TProgramLanguages.h"

namespace {

// An empty variable counts as unset: with LC_ALL empty and LANG "de_DE", the result is "de_DE".
// Empty when none of the three has a value.
QString MessagesLocale(const QProcessEnvironment& environment)
{
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = environment.value(QLatin1String(name));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

bool SpeaksNoLanguage(const QString& locale)
{
    return locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX")
        || locale.startsWith(QLatin1String("C."));
}

}

QString TSystemLanguage::Choose(const QProcessEnvironment& environment, const QStringList& available)
{
    const QString locale = MessagesLocale(environment);
    if (SpeaksNoLanguage(locale))
        return TProgramLanguages::English().Name;
    // Empty parts are dropped, so "fr::de" with locale "nl_BE" is tried as fr, de, nl_BE.
    QStringList preferences = environment.value(QStringLiteral("LANGUAGE")).split(u':', Qt::SkipEmptyParts);
    preferences << locale;
    for (const QString& preference : preferences) {
        const TProgramLanguages::TLanguage* language = TProgramLanguages::ByLocale(preference);
        // A language that is known but not in the available list is passed over and the search
        // goes on, so a later preference can still win.
        if (language && available.contains(language->Name))
            return language->Name;
    }
    return TProgramLanguages::English().Name;
}

QString TSystemLanguage::Current(const QStringList& available)
{
    return Choose(QProcessEnvironment::systemEnvironment(), available);
}
