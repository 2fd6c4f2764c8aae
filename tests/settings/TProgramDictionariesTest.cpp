// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TProgramDictionaries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests translation through dictionary files of tab-separated columns, where column 0 holds the
// source text and each later one a language. A test writes its files with this helper, which puts
// the header lines before the given rows, then loads the folder, selects a language and asks for
// translated texts. The dictionaries are one shared instance, so the loaded rows and the chosen
// language carry over from test to test.
void WriteDictionary(const QString& fileName, const QByteArray& rows)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QUILO-DICTIONARY 1\nSource\tNederlands\tEnglish\n" + rows);
}

}

// The dialogs follow the program's language, and forms hear of every change.
TEST(TProgramDictionariesTest, DialogDictionaryFollowsAndListenersHear)
{
    QTemporaryDir folder;
    WriteDictionary(QDir(folder.path()).filePath("quilo.mld"), "Quilo\tQuilo NL\tQuilo EN\n");
    WriteDictionary(QDir(folder.path()).filePath("RIZEVE.MLD"), "Cancel\tAnnuleren\tCancel\n");
    auto& dictionaries = TProgramDictionaries::Instance();
    ASSERT_TRUE(dictionaries.Load(folder.path()));

    int changes = 0;
    // The listener refers to a local variable, so it must be removed before the test returns.
    const int id = dictionaries.AddLanguageListener([&] { ++changes; });
    dictionaries.SelectLanguage("Nederlands");
    EXPECT_EQ(TranslateText("Quilo"), "Quilo NL");
    EXPECT_EQ(TranslateDialogText("Cancel"), "Annuleren");
    EXPECT_EQ(changes, 1);

    // "Source" names column 0, which is never a language.
    dictionaries.SelectLanguage("Source");
    // Selecting no real language gives the source texts back and still counts as a change for
    // listeners.
    EXPECT_EQ(TranslateText("Quilo"), "Quilo");
    EXPECT_EQ(TranslateDialogText("Cancel"), "Cancel");
    EXPECT_EQ(dictionaries.LanguageName(), QString());
    EXPECT_EQ(changes, 2);

    dictionaries.RemoveLanguageListener(id);
    dictionaries.SelectLanguage("English");
    EXPECT_EQ(changes, 2);

    // Loading again keeps the language.
    ASSERT_TRUE(dictionaries.Load(folder.path()));
    EXPECT_EQ(TranslateText("Quilo"), "Quilo EN");
    EXPECT_EQ(dictionaries.LanguageName(), "English");
    dictionaries.SelectLanguage("System Language");
}

TEST(TProgramDictionariesTest, MissingFilesLeaveTextsUntranslated)
{
    QTemporaryDir folder;
    auto& dictionaries = TProgramDictionaries::Instance();
    EXPECT_FALSE(dictionaries.Load(folder.path()));
    dictionaries.SelectLanguage("Nederlands");
    // If the test above ran in the same process, "Quilo NL" was loaded earlier; the failed load
    // must not leave it in use.
    EXPECT_EQ(TranslateText("Quilo"), "Quilo");
}
