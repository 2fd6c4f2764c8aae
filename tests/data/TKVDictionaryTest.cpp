// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVDictionary.h"

#include <gtest/gtest.h>

namespace {

// Checks a tab-separated translation table from parsing to lookup, with one sample text shared by
// the tests that need a valid table. A text is loaded, a language column is picked by its heading,
// and lookups then go from the source column to the picked one. Malformed texts are refused with a
// reason, and a table written out as text must parse back to equal headings and rows.
const QString Sample = QStringLiteral("# a comment line\n"
                                      "QUILO-DICTIONARY 1\n"
                                      "Source\tNederlands\tfran\u00e7ais\tEnglish\n"
                                      "Quilo : activity \tQuilo : activiteit \tQuilo : activit\u00e9 \t\n"
                                      "Two\\tcolumns\\nand lines\tTwee\tDeux\tTwo\n");

}

TEST(TKVDictionaryTest, TranslatesOnlyWithASelectedLanguage)
{
    TKVDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadFromText(Sample)) << dictionary.ErrorText().toStdString();
    // The source column counts as a language, so the four headings give 4.
    EXPECT_EQ(dictionary.LanguageCount(), 4);
    EXPECT_EQ(dictionary.LanguageIndex(), TKVDictionary::NoLanguage);
    EXPECT_EQ(dictionary.Translate("Quilo : activity "), "Quilo : activity ");

    dictionary.SelectLanguage(QStringLiteral("fran\u00e7ais"));
    // Headings are numbered from 0 with Source first, which puts français at 2.
    EXPECT_EQ(dictionary.LanguageIndex(), 2);
    EXPECT_EQ(dictionary.Translate("Quilo : activity "), QStringLiteral("Quilo : activit\u00e9 "));
    // The sample spells the tab and line break as backslash sequences; loading turns them into the
    // real characters, so the key must hold those.
    EXPECT_EQ(dictionary.Translate("Two\tcolumns\nand lines"), "Deux");
    EXPECT_EQ(dictionary.Translate("not in the table"), "not in the table");

    // An empty translation falls back to the source text.
    dictionary.SelectLanguage("English");
    EXPECT_EQ(dictionary.Translate("Quilo : activity "), "Quilo : activity ");
}

TEST(TKVDictionaryTest, SelectionByNameSkipsTheSourceColumnAndReportsChanges)
{
    TKVDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadFromText(Sample));
    int changes = 0;
    dictionary.OnLanguageChange = [&changes](TKVDictionary&) { ++changes; };

    dictionary.SelectLanguage("Nederlands");
    EXPECT_EQ(dictionary.LanguageIndex(), 1);
    dictionary.SelectLanguage("Nederlands");
    EXPECT_EQ(changes, 1) << "selecting the same language again is no change";

    // None of these selects a column: the first heads the source column, the second heads no
    // column, and the third differs from "English" in case.
    for (const char* name : { "Source", "System Language", "english" }) {
        dictionary.SelectLanguage(name);
        EXPECT_EQ(dictionary.LanguageIndex(), TKVDictionary::NoLanguage) << name;
    }
    // Nederlands was the first change and "Source" the second, back to NoLanguage; the last two
    // names found NoLanguage already in place.
    EXPECT_EQ(changes, 2);
}

TEST(TKVDictionaryTest, MalformedTextsAreRefusedWithAReason)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        { "", "no language line" },
        { "hello\n", "not a dictionary" },
        { "QUILO-DICTIONARY 1\nSource\n", "at least two columns" },
        { "QUILO-DICTIONARY 1\nSource\tEnglish\na\tb\tc\n", "3 columns instead of 2" },
    };
    for (const auto& c : cases) {
        TKVDictionary dictionary;
        EXPECT_FALSE(dictionary.LoadFromText(QString::fromUtf8(c.text))) << c.text;
        EXPECT_TRUE(dictionary.ErrorText().contains(c.reason)) << dictionary.ErrorText().toStdString();
        // A refused text leaves no headings behind, even when the language line itself was well
        // formed, as in the last case.
        EXPECT_EQ(dictionary.LanguageCount(), 0);
    }
    TKVDictionary missing;
    EXPECT_FALSE(missing.LoadFromFile("/nonexistent/Quilo.MLD"));
    EXPECT_FALSE(missing.ErrorText().isEmpty());
}

TEST(TKVDictionaryTest, FormatIsReadBackUnchanged)
{
    const auto table = TKVDictionary::Parse(Sample, nullptr);
    ASSERT_TRUE(table);
    const auto again = TKVDictionary::Parse(TKVDictionary::Format(*table), nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->languages, table->languages);
    EXPECT_EQ(again->rows, table->rows);
}
