// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TFormTranslator.h"

#include "tests/settings/DictionaryTestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class TFormTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& dictionaries = TProgramDictionaries::Instance();
        dictionaries.SelectLanguage(QString());
        ASSERT_TRUE(dictionaries.Program().LoadFromText(
            "QUILO-DICTIONARY 1\n" + DictionaryTest::Languages + "Hello\tHallo\tBonjour\tHello there\n"));
        ASSERT_TRUE(dictionaries.Dialogs().LoadFromText("QUILO-DICTIONARY 1\n" + DictionaryTest::Languages
            + "Cancel\tAnnuleren\tAnnuler\tCancel\n"
              "mouse\tmuis\tsouris\tmouse\n"
              "slow\ttraag\tlent\tslow\n"
              "fast\tsnel\trapide\tfast\n"
              "Settings\tInstellingen\tRéglages\tSettings\n"
              "Page\tBlad\tPage\tPage\n"));
    }
    void TearDown() override { DictionaryTest::ForgetDictionaries(); }

    static void Select(const QString& language) { TProgramDictionaries::Instance().SelectLanguage(language); }
};

} // namespace

// Every kind of text a form shows is translated, and translated again, from
// its source, on every change of language.
TEST_F(TFormTranslatorTest, TranslatesEveryKindOfTextAndFollowsTheLanguage)
{
    QDialog dialog;
    dialog.setWindowTitle("Settings");
    auto* button = new QPushButton("Cancel", &dialog);
    button->setToolTip("slow");
    auto* group = new QGroupBox("mouse", &dialog);
    auto* label = new QLabel("fast", group);
    auto* combo = new QComboBox(group);
    combo->addItems({ "slow", "fast", "not in the dictionary" });
    auto* list = new QListWidget(&dialog);
    list->addItems({ "mouse" });
    auto* tabs = new QTabWidget(&dialog);
    tabs->addTab(new QWidget, "Page");

    auto* translator = new TFormTranslator(&dialog);
    Select("Nederlands");
    EXPECT_EQ(dialog.windowTitle(), "Instellingen");
    EXPECT_EQ(button->text(), "Annuleren");
    EXPECT_EQ(button->toolTip(), "traag");
    EXPECT_EQ(group->title(), "muis");
    EXPECT_EQ(label->text(), "snel");
    EXPECT_EQ(combo->itemText(0), "traag");
    EXPECT_EQ(combo->itemText(2), "not in the dictionary");
    EXPECT_EQ(list->item(0)->text(), "muis");
    EXPECT_EQ(tabs->tabText(0), "Blad");

    // From one translation straight to another: the source is remembered.
    Select("français");
    EXPECT_EQ(dialog.windowTitle(), "Réglages");
    EXPECT_EQ(label->text(), "rapide");
    EXPECT_EQ(combo->itemText(1), "rapide");
    EXPECT_EQ(translator->SourceText(label), "fast");

    // No language: the sources come back.
    Select("System Language");
    EXPECT_EQ(button->text(), "Cancel");
    EXPECT_EQ(list->item(0)->text(), "mouse");
}

// Code that writes a new text replaces the source; widgets created later are
// picked up; a form may ask for the program dictionary instead.
TEST_F(TFormTranslatorTest, NewTextsAndNewWidgetsBecomeSources)
{
    QDialog dialog;
    auto* label = new QLabel("fast", &dialog);
    TFormTranslator translator(&dialog);
    QDialog programForm;
    auto* greeting = new QLabel("Hello", &programForm);
    TFormTranslator program(&programForm, TranslateText);
    Select("Nederlands");
    EXPECT_EQ(label->text(), "snel");
    EXPECT_EQ(greeting->text(), "Hallo");

    label->setText("slow");
    auto* later = new QPushButton("Cancel", &dialog);
    translator.Translate();
    EXPECT_EQ(label->text(), "traag");
    EXPECT_EQ(later->text(), "Annuleren");
    EXPECT_EQ(greeting->text(), "Hallo");
    Select("English");
    EXPECT_EQ(label->text(), "slow");
    EXPECT_EQ(greeting->text(), "Hello there");
}

// Marked subtrees, editable lists and texts the user typed stay as they are;
// the language handler that runs after a change sees the new language.
TEST_F(TFormTranslatorTest, LeavesMarkedAndEditableTextsAlone)
{
    QDialog dialog;
    auto* names = new QComboBox(&dialog);
    names->addItems({ "mouse", "fast" });
    names->setProperty(TFormTranslator::NoTranslateProperty, true);
    auto* editable = new QComboBox(&dialog);
    editable->setEditable(true);
    editable->addItem("mouse");
    auto* marked = new QWidget(&dialog);
    marked->setProperty(TFormTranslator::NoTranslateProperty, true);
    auto* inside = new QLabel("slow", marked);

    TFormTranslator translator(&dialog);
    QString seen;
    translator.OnLanguageChanged = [&] { seen = TranslateDialogText("mouse"); };
    Select("français");
    EXPECT_EQ(names->itemText(0), "mouse");
    EXPECT_EQ(editable->itemText(0), "mouse");
    EXPECT_EQ(inside->text(), "slow");
    EXPECT_EQ(seen, "souris");
}

// A translator goes with its window and stops listening; a widget deleted
// under a living translator is forgotten.
TEST_F(TFormTranslatorTest, SurvivesDeletedWidgetsAndWindows)
{
    {
        auto dialog = std::make_unique<QDialog>();
        auto* label = new QLabel("fast", dialog.get());
        new TFormTranslator(dialog.get());
        Select("Nederlands");
        delete label;
        Select("français");
        EXPECT_EQ(dialog->findChildren<QLabel*>().size(), 0);
    }
    // The window and its translator are gone; changing the language must not
    // reach them.
    Select("English");
    EXPECT_EQ(TranslateDialogText("mouse"), "mouse");
}
