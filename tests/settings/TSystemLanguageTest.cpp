// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TSystemLanguage.h"

#include <gtest/gtest.h>

namespace {

// Checks how the program picks its first language from the environment variables LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG. Each table row is turned into an artificial environment, which goes to
// TSystemLanguage::Choose with the list of dictionary languages, and the name returned is compared
// with the row's last column. English is the answer when nothing else fits.
const QString Francais = QString::fromUtf8("fran\u00e7ais");
const QString Espanol = QString::fromUtf8("espa\u00f1ol");
const QString Portugues = QString::fromUtf8("portugu\u00eas");
// Choose returns names in this spelling, so the expected values in the table must match it, small
// initials and accents included.
const QStringList Shipped = { "Nederlands", Francais, "English", "Deutsch", Espanol, "italiano", Portugues };

// A null pointer means the variable is not set, while "" means it is set but empty. The table
// needs both, since the two must lead to the same choice.
struct TCase {
    const char* Language;
    const char* All;
    const char* Messages;
    const char* Lang;
    QString Expected;
};

QProcessEnvironment EnvironmentOf(const TCase& row)
{
    // Starts empty rather than from the process's own environment, so the locale of the machine
    // running the tests cannot affect the result.
    QProcessEnvironment environment;
    const std::pair<const char*, const char*> values[] = { { "LANGUAGE", row.Language }, { "LC_ALL", row.All },
        { "LC_MESSAGES", row.Messages }, { "LANG", row.Lang } };
    for (const auto& [name, value] : values)
        if (value)
            environment.insert(QLatin1String(name), QString::fromUtf8(value));
    return environment;
}

}

TEST(TSystemLanguageTest, TheLocaleChoosesAShippedLanguage)
{
    // Region, encoding and modifier are ignored: "fr_BE@euro" counts as "fr". In the row with
    // "ru:fr_CA:nl", "ru" is not shipped and "fr_CA" is, as French, so the search ends there and
    // neither "nl" nor LANG is used.
    const TCase cases[] = {
        { nullptr, nullptr, nullptr, nullptr, "English" },
        { nullptr, nullptr, nullptr, "nl_BE.UTF-8", "Nederlands" },
        { nullptr, nullptr, nullptr, "nl_NL", "Nederlands" },
        { nullptr, nullptr, nullptr, "fr_FR", Francais },
        { nullptr, nullptr, nullptr, "fr_CA.UTF-8", Francais },
        { nullptr, nullptr, nullptr, "fr_BE@euro", Francais },
        { nullptr, nullptr, nullptr, "de_DE.UTF-8", "Deutsch" },
        { nullptr, nullptr, nullptr, "de_AT", "Deutsch" },
        { nullptr, nullptr, nullptr, "es_MX.UTF-8", Espanol },
        { nullptr, nullptr, nullptr, "it_CH", "italiano" },
        { nullptr, nullptr, nullptr, "pt_BR.UTF-8", Portugues },
        { nullptr, nullptr, nullptr, "pt_PT@euro", Portugues },
        { nullptr, nullptr, nullptr, "ru_RU.UTF-8", "English" },
        { nullptr, nullptr, nullptr, "en_GB.UTF-8", "English" },
        { nullptr, nullptr, nullptr, "", "English" },
        { nullptr, nullptr, nullptr, "C", "English" },
        // LC_ALL overrides LC_MESSAGES, which overrides LANG; empty ones are not set.
        { nullptr, nullptr, "fr_FR.UTF-8", "nl_NL.UTF-8", Francais },
        { nullptr, "nl_BE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "Nederlands" },
        { nullptr, "", "", "fr_FR", Francais },
        { nullptr, "C", nullptr, "nl_NL.UTF-8", "English" },
        // LANGUAGE comes first: the first of its entries that we ship.
        { "nl:fr", nullptr, nullptr, "fr_FR.UTF-8", "Nederlands" },
        { "ru:fr_CA:nl", nullptr, nullptr, "nl_NL.UTF-8", Francais },
        { "it:es", nullptr, nullptr, "de_DE.UTF-8", "italiano" },
        { "fr", nullptr, nullptr, "nl_BE.UTF-8", Francais },
        { "", nullptr, nullptr, "nl_BE.UTF-8", "Nederlands" },
        // None of LANGUAGE's entries shipped: the locale's language still is.
        { "ru:ja", nullptr, nullptr, "nl_NL.UTF-8", "Nederlands" },
        { "ru:ja", nullptr, nullptr, "ja_JP.UTF-8", "English" },
        // Under the C locale LANGUAGE is ignored, as the C library does.
        { "nl", nullptr, nullptr, "C", "English" },
        { "fr", nullptr, nullptr, "POSIX", "English" },
        { "nl", nullptr, nullptr, "C.UTF-8", "English" },
        { "nl", nullptr, nullptr, nullptr, "English" },
        { "nl", "C", nullptr, "nl_NL.UTF-8", "English" },
    };
    for (const TCase& row : cases) {
        const QProcessEnvironment environment = EnvironmentOf(row);
        // The rows have no names, so a failure prints the variables that were set.
        SCOPED_TRACE(environment.toStringList().join(u' ').toStdString());
        EXPECT_EQ(TSystemLanguage::Choose(environment, Shipped), row.Expected);
    }
}

// Only the dictionary's languages can be chosen.
TEST(TSystemLanguageTest, ALanguageTheDictionaryLacksIsPassedOver)
{
    QProcessEnvironment environment;
    environment.insert("LANGUAGE", "nl:fr");
    environment.insert("LANG", "nl_NL.UTF-8");
    // Dutch is asked for first by both variables but is missing from this list, so the second
    // entry of LANGUAGE wins.
    EXPECT_EQ(TSystemLanguage::Choose(environment, { Francais, "English" }), Francais);
    // English is returned even when the list is empty, so the result need not be one of the names
    // passed in.
    EXPECT_EQ(TSystemLanguage::Choose(environment, {}), "English");
    environment.insert("LANGUAGE", "de:nl");
    // "de" is not on the list and "nl" is. Its place at the end, behind English, does not matter:
    // the order of LANGUAGE decides, not that of the list.
    EXPECT_EQ(TSystemLanguage::Choose(environment, { Francais, "English", "Nederlands" }), "Nederlands");
}
