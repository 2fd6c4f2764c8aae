// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVExitDialog.h"

#include "DialogTestSupport.h"
#include "dialogs/TKVExitDialogForm.h"
#include "settings/TProgramLanguages.h"
#include "tests/common/TouchScreen.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using DialogTest::WhenShown;

namespace {

// One way to answer the question: the action run on the shown form, the value Execute must then
// return, and a name that identifies the case in a failure message.
struct TAnswer {
    const char* name;
    std::function<void(TKVExitDialogForm&)> answer;
    bool result;
};

// A finger on a button of a dialog: Qt makes the click of it.
void Tap(QPushButton* button)
{
    // The events go to the window in window coordinates, so Qt itself has to find the button under
    // the point.
    QWidget* window = button->window();
    const QPoint at = button->mapTo(window, button->rect().center());
    // Each sequence is sent when its temporary object dies at the end of the statement, so press
    // and release arrive as two events of the same touch point 0.
    QTest::touchEvent(window, TestTouchScreen()).press(0, at, window);
    QTest::touchEvent(window, TestTouchScreen()).release(0, at, window);
}

class TKVExitDialogTest : public ::testing::Test {
protected:
    // The dictionaries are shared by the whole process, so a language selected in one test must
    // not reach the next.
    void TearDown() override { DialogTest::ForgetDictionaries(); }
};

} // namespace

// Only OK, by click, tap or Enter, answers yes; Cancel and Esc answer no.
TEST_F(TKVExitDialogTest, OnlyOkEndsTheProgram)
{
    const TAnswer answers[] = {
        { "click OK", [](TKVExitDialogForm& form) { QTest::mouseClick(form.ButtonOK, Qt::LeftButton); }, true },
        { "tap OK", [](TKVExitDialogForm& form) { Tap(form.ButtonOK); }, true },
        { "Enter", [](TKVExitDialogForm& form) { QTest::keyClick(&form, Qt::Key_Return); }, true },
        { "click Cancel", [](TKVExitDialogForm& form) { QTest::mouseClick(form.ButtonCancel, Qt::LeftButton); },
            false },
        { "Esc", [](TKVExitDialogForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }, false },
        { "close", [](TKVExitDialogForm& form) { form.close(); }, false },
    };
    for (const TAnswer& answer : answers) {
        TKVExitDialog dialog;
        // The answer has to be arranged before Execute, which returns only after the form has been
        // closed.
        WhenShown<TKVExitDialogForm>(answer.answer);
        EXPECT_EQ(dialog.Execute(), answer.result) << answer.name;
        // The form lasts no longer than the question, so no pointer to it may be left afterwards.
        EXPECT_EQ(dialog.Form(), nullptr);
    }
}

// The question is the picture from the program's shared archive, and the
// form takes its size; without the archive the buttons still work.
TEST_F(TKVExitDialogTest, PictureComesFromTheProgramFolder)
{
    if (DialogTest::ShippedPicture("ExitQuestion.bmp").isNull())
        GTEST_SKIP() << "the data build has not made the shared archive";
    TKVExitDialog dialog;
    dialog.SetProgramFolder(QStringLiteral(QUILO_BUILD_DIR "/bin/"));
    WhenShown<TKVExitDialogForm>([](TKVExitDialogForm& form) {
        EXPECT_EQ(form.size(), QSize(290, 212));
        EXPECT_FALSE(form.Image1->pixmap().isNull());
        // In the 290 wide picture the buttons span 16 to 137 and 153 to 274, which leaves 16
        // pixels at both sides and between them.
        EXPECT_EQ(form.ButtonOK->geometry(), QRect(16, 163, 121, 41));
        EXPECT_EQ(form.ButtonCancel->geometry(), QRect(153, 163, 121, 41));
        form.reject();
    });
    EXPECT_FALSE(dialog.Execute());

    QTemporaryDir empty;
    // The folder is given with a closing slash, which the path of a QTemporaryDir lacks. The same
    // dialog is used again, so the picture found earlier must not linger.
    dialog.SetProgramFolder(empty.path() + QLatin1Char('/'));
    WhenShown<TKVExitDialogForm>([](TKVExitDialogForm& form) {
        EXPECT_TRUE(form.Image1->pixmap().isNull());
        form.accept();
    });
    EXPECT_TRUE(dialog.Execute());
}

// Pictures of the question in the three languages with the shipped texts.
TEST_F(TKVExitDialogTest, ScreenshotsInEveryLanguage)
{
    if (!DialogTest::LoadShippedDictionaries())
        GTEST_SKIP() << "the data build has not made the dictionaries";
    for (const TProgramLanguages::TLanguage& shipped : TProgramLanguages::All()) {
        const QString& language = shipped.Name;
        // The language is selected before the form is built, so that the form starts with its
        // texts.
        TProgramDictionaries::Instance().SelectLanguage(language);
        TKVExitDialogForm form;
        form.SetPicture(DialogTest::ShippedPicture("ExitQuestion.bmp"));
        // Using show instead of exec lets the test go on without waiting for an answer.
        form.show();
        EXPECT_EQ(DialogTest::ClippedTexts(&form), "") << language.toStdString();
        DialogTest::SaveScreenshot(form, "exit-" + language);
        form.reject();
    }
}
