// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSetupDialog.h"

#include "DialogTestSupport.h"
#include "dialogs/TKVSetupDialogForm.h"
#include "settings/TProgramLanguages.h"
#include "tests/common/EventLoopWait.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using DialogTest::TSettingsFixture;
using DialogTest::WhenShown;

namespace {

const TKVUseSettings AllScreenAndMouse
    = { useScreenmode, useScreenSaverActive, useBackGroundColor, useChildDragmode, useMouseSpeed, useProgramLanguage };

class TKVSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DialogTest::LoadSmallDictionaries();
        TProgramDictionaries::Instance().SelectLanguage("English");
        Store.Settings.SetProgramLanguage("English");
        Store.Settings.SetScreenmode(smStandard);
        Store.Settings.SetMouseSpeed(10);
        Store.Settings.SetBackGroundColor(clNavy);
    }
    void TearDown() override { DialogTest::ForgetDictionaries(); }

    // Runs the dialog with Act answering it; every live speed change is kept.
    bool Run(const std::function<void(TKVSetupDialogForm&)>& act)
    {
        WhenShown<TKVSetupDialogForm>([this, act](TKVSetupDialogForm& form) {
            form.ApplyMouseSpeed = [this](int speed) { SystemSpeeds.push_back(speed); };
            act(form);
        });
        return Dialog.Execute(Store.Settings);
    }

    static void Choose(QComboBox* combo, const QString& data)
    {
        const int index = combo->findData(data);
        ASSERT_GE(index, 0) << data.toStdString();
        combo->setCurrentIndex(index);
    }

    bool StoredMouseSpeed()
    {
        Store.Registry.OpenGroup(regMouseOptions);
        const bool exists = Store.Registry.ValueExists("MouseSpeed");
        Store.Registry.CloseGroup();
        return exists;
    }

    TSettingsFixture Store { AllScreenAndMouse };
    TKVSetupDialog Dialog;
    std::vector<int> SystemSpeeds;
};

} // namespace

// Save stores everything in the settings store at once; a later Cancel drops
// only what changed after it, and Execute still reports the save.
TEST_F(TKVSetupDialogTest, SaveThenCancelKeepsTheSavedValues)
{
    const bool result = Run([](TKVSetupDialogForm& form) {
        Choose(form.ComboBoxLanguage, "français");
        form.ComboBoxScreenMode->setCurrentIndex(form.ComboBoxScreenMode->findData(int(smFullScreen)));
        form.ColorComboBox->setCurrentIndex(form.ColorComboBox->findData(int(clTeal)));
        form.CheckBoxDeacScreenSaver->setChecked(true);
        form.CheckBoxChildDrag->setChecked(false);
        form.ScrollBarMouseSpeed->setValue(5);
        QTest::mouseClick(form.ButtonSave, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());

        Choose(form.ComboBoxLanguage, "Nederlands");
        form.ScrollBarMouseSpeed->setValue(17);
        form.CheckBoxDeacScreenSaver->setChecked(false);
        QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
    });

    EXPECT_TRUE(result);
    const auto check = [](TKVProgramSettings& settings) {
        EXPECT_EQ(settings.ProgramLanguage(), "français");
        EXPECT_EQ(settings.Screenmode(), smFullScreen);
        EXPECT_EQ(settings.BackGroundColor(), clTeal);
        EXPECT_TRUE(settings.DeactivateScreenSaver());
        EXPECT_FALSE(settings.ChildDragmode());
        EXPECT_EQ(settings.MouseSpeed(), 5);
    };
    check(Store.Settings);
    check(*Store.ReadBack());
    // The program speaks the saved language and the system has the saved speed.
    EXPECT_EQ(TProgramDictionaries::Instance().LanguageName(), "français");
    ASSERT_FALSE(SystemSpeeds.empty());
    EXPECT_EQ(SystemSpeeds.back(), 5);
}

// Language and mouse speed change while the dialog is open, and Cancel (the
// button or Esc) puts both back; nothing is stored.
TEST_F(TKVSetupDialogTest, CancelUndoesLanguageAndMouseSpeed)
{
    for (const bool escape : { false, true }) {
        SystemSpeeds.clear();
        const bool result = Run([escape](TKVSetupDialogForm& form) {
            Choose(form.ComboBoxLanguage, "Nederlands");
            // The dialog itself speaks the new language at once.
            EXPECT_EQ(form.GroupBoxMouse->title(), "muis");
            EXPECT_EQ(form.ButtonCancel->text(), "Annuleren");
            EXPECT_EQ(form.ComboBoxLanguage->itemText(0), "Systeemtaal");
            form.ScrollBarMouseSpeed->setValue(3);
            if (escape)
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
        });
        EXPECT_FALSE(result);
        EXPECT_EQ(TProgramDictionaries::Instance().LanguageName(), "English");
        EXPECT_EQ(Store.Settings.ProgramLanguage(), "English");
        EXPECT_EQ(Store.Settings.MouseSpeed(), 10);
        EXPECT_EQ(SystemSpeeds, (std::vector<int> { 3, 10 }));
        EXPECT_FALSE(StoredMouseSpeed());
    }
}

// OK (by Enter, the default button) keeps the live changes.
TEST_F(TKVSetupDialogTest, OkKeepsTheNewLanguageAndSpeed)
{
    const bool result = Run([](TKVSetupDialogForm& form) {
        Choose(form.ComboBoxLanguage, "Nederlands");
        form.ScrollBarMouseSpeed->setValue(14);
        QTest::keyClick(&form, Qt::Key_Return);
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(Store.Settings.ProgramLanguage(), "Nederlands");
    EXPECT_EQ(Store.Settings.MouseSpeed(), 14);
    EXPECT_EQ(TProgramDictionaries::Instance().LanguageName(), "Nederlands");
    EXPECT_EQ(SystemSpeeds.back(), 14);
    // OK alone stores nothing; the caller decides.
    EXPECT_FALSE(StoredMouseSpeed());
}

// Item 0 is the system language: choosing it gives the language the system
// speaks (English under the tests' locale), and it is stored under its shown
// name, which no language has.
TEST_F(TKVSetupDialogTest, SystemLanguageItemSelectsTheSystemsLanguage)
{
    Store.Settings.SetProgramLanguage("NEDERLANDS");
    TProgramDictionaries::Instance().SelectLanguage("Nederlands");
    Run([](TKVSetupDialogForm& form) {
        // A stored name is matched without regard to case.
        EXPECT_EQ(form.ComboBoxLanguage->currentData().toString(), "Nederlands");
        form.ComboBoxLanguage->setCurrentIndex(0);
        EXPECT_EQ(form.ComboBoxLanguage->itemText(0), "System language");
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    });
    EXPECT_EQ(TProgramDictionaries::Instance().LanguageName(), "English");
    EXPECT_EQ(Store.Settings.ProgramLanguage(), "System language");
}

// The screen modes offered depend on the desktop: a window needs a desktop
// larger than the program. A stored mode that is not offered stays stored.
TEST_F(TKVSetupDialogTest, ScreenModesFollowTheDesktopSize)
{
    struct TCase {
        QSize desktop;
        TKVScreenMode stored;
        std::vector<int> offered;
        int selected;
    };
    const TCase cases[] = {
        { { 640, 480 }, smStandard, { smFullScreen }, -1 },
        { { 641, 480 }, smFullScreen, { smFullScreen }, 0 },
        { { 800, 600 }, smHiddenDeskTop, { smStandard, smHiddenDeskTop, smFullScreen }, 1 },
    };
    for (const TCase& c : cases) {
        Store.Settings.SetScreenmode(c.stored);
        TKVSetupDialogForm form(Store.Settings);
        form.SetDesktopSize(c.desktop);
        form.show();
        std::vector<int> offered;
        for (int i = 0; i < form.ComboBoxScreenMode->count(); ++i)
            offered.push_back(form.ComboBoxScreenMode->itemData(i).toInt());
        EXPECT_EQ(offered, c.offered) << c.desktop.width();
        EXPECT_EQ(form.ComboBoxScreenMode->currentIndex(), c.selected) << c.desktop.width();
        form.ControlsToSettings();
        EXPECT_EQ(Store.Settings.Screenmode(), c.stored);
        form.reject();
    }
}

// The language list shows the program dictionary's languages with a capital
// but keeps their names; with one language there is nothing to choose.
TEST_F(TKVSetupDialogTest, LanguageListFromTheProgramDictionary)
{
    {
        TKVSetupDialogForm form(Store.Settings);
        form.show();
        ASSERT_EQ(form.ComboBoxLanguage->count(), 4);
        EXPECT_TRUE(form.ComboBoxLanguage->isEnabled());
        EXPECT_EQ(form.ComboBoxLanguage->itemText(2), "Français");
        EXPECT_EQ(form.ComboBoxLanguage->itemData(2).toString(), "français");
        form.reject();
    }
    ASSERT_TRUE(TProgramDictionaries::Instance().Program().LoadFromText(
        "QUILO-DICTIONARY 1\nSource\tNederlands\nQuilo\tQuilo\n"));
    TKVSetupDialogForm form(Store.Settings);
    form.show();
    EXPECT_EQ(form.ComboBoxLanguage->count(), 2);
    EXPECT_FALSE(form.ComboBoxLanguage->isEnabled());
    form.reject();
}

// The child drag box is there only when the settings use it; a colour the box
// does not offer is kept; the picture is centred in its box, its corner
// colour transparent.
TEST_F(TKVSetupDialogTest, ControlsFollowTheSettings)
{
    Store.Settings.SetBackGroundColor(RGBColor(1, 2, 3));
    Store.Settings.SetUseSettings({ useScreenmode, useMouseSpeed, useProgramLanguage });
    TKVSetupDialogForm form(Store.Settings);
    QImage picture(190, 200, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    picture.setPixel(95, 100, qRgb(0, 0, 255));
    form.SetPicture(picture);
    form.show();
    EXPECT_FALSE(form.CheckBoxChildDrag->isVisible());
    EXPECT_EQ(form.Image1->geometry(), QRect(282, 19, 190, 200));
    const QImage shown = form.Image1->pixmap().toImage();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(95, 100)), 255);
    form.ControlsToSettings();
    EXPECT_EQ(Store.Settings.BackGroundColor(), RGBColor(1, 2, 3));
    form.reject();
}

// Pictures of the dialog in the three languages with the shipped texts; every
// text fits its control.
TEST_F(TKVSetupDialogTest, ScreenshotsInEveryLanguage)
{
    if (!DialogTest::LoadShippedDictionaries())
        GTEST_SKIP() << "the data build has not made the dictionaries";
    for (const TProgramLanguages::TLanguage& shipped : TProgramLanguages::All()) {
        const QString& language = shipped.Name;
        Store.Settings.SetProgramLanguage(language);
        TProgramDictionaries::Instance().SelectLanguage(language);
        TKVSetupDialogForm form(Store.Settings);
        form.SetPicture(DialogTest::ShippedPicture("IntroQuilo.bmp"));
        form.SetDesktopSize({ 1280, 1024 });
        form.show();
        EXPECT_EQ(form.ComboBoxLanguage->currentData().toString(), language);
        EXPECT_EQ(DialogTest::ClippedTexts(&form), "") << language.toStdString();
        DialogTest::SaveScreenshot(form, "settings-" + language);
        form.reject();
    }
}

namespace {

// Whether the text of a list row stands out from the row's background: in
// the band where the text goes (clear of any frame around the row), enough
// pixels far lighter or darker than the row's commonest colour.
bool ShowsReadableText(const QImage& picture, const QRect& row, int textWidth)
{
    const QRect band = QRect(row.left() + 3, row.center().y() - row.height() / 5, textWidth, 2 * row.height() / 5 + 1)
        & picture.rect();
    std::map<QRgb, int> counts;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            ++counts[picture.pixel(x, y)];
    const QRgb background
        = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    int ink = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            ink += std::abs(qGray(picture.pixel(x, y)) - qGray(background)) > 90 ? 1 : 0;
    return ink >= 15;
}

} // namespace

// The open screen-mode list shows its current entry and the entry under the
// pointer in colours that can be read.
TEST_F(TKVSetupDialogTest, ScreenModeListShowsCurrentAndHoveredEntriesReadably)
{
    TKVSetupDialogForm form(Store.Settings);
    form.SetDesktopSize({ 1280, 1024 });
    form.show();
    QComboBox* list = form.ComboBoxScreenMode;
    ASSERT_EQ(list->count(), 3);
    list->setCurrentIndex(0);
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(WaitUntil([view] { return view->isVisible(); }));
    const auto rowShown = [view](int row) {
        QCoreApplication::processEvents();
        const QImage picture = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QModelIndex index = view->model()->index(row, 0);
        const int textWidth = view->fontMetrics().horizontalAdvance(index.data().toString());
        return ShowsReadableText(picture, view->visualRect(index), textWidth);
    };
    EXPECT_TRUE(rowShown(0)) << "current entry";
    EXPECT_TRUE(rowShown(1)) << "plain entry";

    const QPoint over = view->visualRect(view->model()->index(2, 0)).center();
    QTest::mouseMove(view->viewport(), over);
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(view->viewport()->mapToGlobal(over)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(rowShown(2)) << "entry under the pointer";
    DialogTest::SaveScreenshot(*view, "settings-screen-mode-list");
    list->hidePopup();
    form.reject();
}
