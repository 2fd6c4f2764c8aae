// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog takes the scale at which the host shows the program's surface
// and stands centred on the host, in every screen mode.
#include "dialogs/TKVDialog.h"

#include "DialogTestSupport.h"
#include "dialogs/TKVExitDialogForm.h"
#include "dialogs/TKVSetupDialogForm.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

using DialogTest::WhenShown;

namespace {

// A host window of the given size that is the application's main form while
// it exists; the form shown inside it (if any) fills it.
class THostFixture : public ::testing::Test {
protected:
    void ShowHost(QSize window, bool withChild)
    {
        m_host.SetBorderStyle(TBorderStyle::bsNone);
        m_host.Show();
        m_host.SetBounds(40, 30, window.width(), window.height());
        if (withChild) {
            m_child.SetParent(&m_host);
            m_child.SetAlign(TAlign::alClient);
            m_child.Show();
        }
        QCoreApplication::processEvents();
        Application().SetMainForm(&m_host);
    }
    void TearDown() override
    {
        Application().SetMainForm(nullptr);
        DialogTest::ForgetDictionaries();
    }

    QPoint HostCentre() const
    {
        const QWidget* widget = m_host.Widget();
        return widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
    }

    TForm m_host;
    TForm m_child;
};

QPoint Centre(const QRect& rect) { return rect.topLeft() + QPoint(rect.width() / 2, rect.height() / 2); }

struct TScaleCase {
    const char* Mode;
    QSize Window;
    bool WithChild;
    int Factor;
};

class TKVDialogScaleTest : public THostFixture, public ::testing::WithParamInterface<TScaleCase> { };

} // namespace

// The exit question over a surface shown twice as large is twice as large,
// picture, buttons and text alike, and stands in the middle of the host.
TEST_P(TKVDialogScaleTest, ExitQuestionTakesTheHostsFactorAndStandsInItsMiddle)
{
    const TScaleCase& c = GetParam();
    ShowHost(c.Window, c.WithChild);
    ASSERT_EQ(TKVDialog::HostFactor(), c.Factor);
    QImage picture(290, 212, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    picture.setPixel(10, 10, qRgb(200, 0, 0));

    TKVExitDialogForm form(m_host.Widget());
    form.SetPicture(picture);
    // The dialogs' style sheet gives the buttons their font.
    form.ensurePolished();
    form.ButtonOK->ensurePolished();
    const int designFont = form.ButtonOK->font().pixelSize();
    // Shown twice: the second showing starts again from the design.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        WhenShown<TKVExitDialogForm>([&](TKVExitDialogForm& shown) {
            const int f = c.Factor;
            EXPECT_EQ(shown.ScaleFactor(), f);
            EXPECT_EQ(shown.size(), QSize(290, 212) * f);
            EXPECT_EQ(shown.ButtonOK->geometry(), QRect(16 * f, 163 * f, 121 * f, 41 * f));
            EXPECT_EQ(shown.ButtonOK->iconSize(), QSize(26, 26) * f);
            EXPECT_EQ(shown.ButtonOK->fontInfo().pixelSize(), designFont * f);
            const QPixmap shownPicture = shown.Image1->pixmap();
            ASSERT_EQ(shownPicture.size(), picture.size() * f);
            // Whole pixels repeated, like the program's own surface.
            const QImage image = shownPicture.toImage();
            for (int dy = 0; dy < f; ++dy)
                for (int dx = 0; dx < f; ++dx)
                    EXPECT_EQ(image.pixel(10 * f + dx, 10 * f + dy), qRgb(200, 0, 0));
            EXPECT_EQ(Centre(shown.geometry()), HostCentre());
            shown.reject();
        });
        form.exec();
        // Hidden again, the form is back at its design.
        EXPECT_EQ(form.ScaleFactor(), 1);
        EXPECT_EQ(form.maximumSize(), QSize(290, 212));
        EXPECT_EQ(form.ButtonOK->geometry(), QRect(16, 163, 121, 41));
        EXPECT_EQ(form.ButtonOK->font().pixelSize(), designFont);
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenModes, TKVDialogScaleTest,
    ::testing::Values(TScaleCase { "window", QSize(640, 480), true, 1 },
        TScaleCase { "full screen at twice the surface", QSize(1280, 1024), true, 2 },
        // On the hidden desktop the host is large but the menu inside it is
        // shown one to one; the dialog follows the menu.
        TScaleCase { "host without a form inside", QSize(1300, 980), false, 2 }),
    [](const auto& info) { return std::string(info.param.WithChild ? "Child" : "Host") + std::to_string(info.index); });

// The settings dialog, with its frame, also stands in the middle of the
// host and keeps its layout at twice the size: every control at twice its
// designed place.
TEST_F(THostFixture, SettingsDialogIsCentredAndScaledAsAWhole)
{
    ShowHost(QSize(1280, 1024), true);
    DialogTest::TSettingsFixture settings({ useActionSound, useRealSound, useSpeech, useMusic, useChildDragmode });
    TKVSetupDialogForm form(settings.Settings, m_host.Widget());
    WhenShown<TKVSetupDialogForm>([&](TKVSetupDialogForm& shown) {
        EXPECT_EQ(shown.size(), QSize(489, 390) * 2);
        EXPECT_EQ(shown.GroupBoxDisplay->geometry(), QRect(16, 200, 514, 282));
        EXPECT_EQ(shown.ComboBoxScreenMode->geometry(), QRect(28, 48, 450, 52));
        EXPECT_EQ(shown.ButtonCancel->geometry(), QRect(644, 672, 242, 82));
        // Every text is twice as large as designed, not only the buttons'.
        for (QWidget* widget : std::initializer_list<QWidget*> {
                 shown.LabelDesktopColor, shown.GroupBoxDisplay, shown.ComboBoxScreenMode, shown.CheckBoxChildDrag })
            EXPECT_EQ(widget->fontInfo().pixelSize(), 26) << widget->metaObject()->className();
        EXPECT_EQ(Centre(shown.geometry()), HostCentre());
        shown.reject();
    });
    form.exec();
}

// A dialog never grows beyond its host: over a small surface shown twice as
// large in a host narrower than twice the dialog, it keeps its design.
TEST_F(THostFixture, ADialogThatWouldNotFitStaysAtItsDesign)
{
    m_child.SetClientSize(400, 300);
    ShowHost(QSize(900, 700), true);
    ASSERT_EQ(TKVDialog::HostFactor(), 2);
    DialogTest::TSettingsFixture settings({ useActionSound, useRealSound, useSpeech, useMusic, useChildDragmode });
    TKVSetupDialogForm form(settings.Settings, m_host.Widget());
    WhenShown<TKVSetupDialogForm>([&](TKVSetupDialogForm& shown) {
        EXPECT_EQ(shown.ScaleFactor(), 1);
        EXPECT_EQ(shown.size(), QSize(489, 390));
        EXPECT_EQ(Centre(shown.geometry()), HostCentre());
        shown.reject();
    });
    form.exec();
}

// Pictures of the dialogs over a menu shown full screen at twice its size,
// in French, as the teacher sees them: the dialog keeps its proportions to
// what is behind it, its texts fit, and its picture shows whole pixels.
TEST_F(THostFixture, ScreenshotsOverAFullScreenSurface)
{
    if (!DialogTest::LoadShippedDictionaries())
        GTEST_SKIP() << "the data build has not made the dictionaries";
    TProgramDictionaries::Instance().SelectLanguage(QStringLiteral("français"));
    m_child.SetColor(clTeal);
    ShowHost(QSize(1280, 1024), true);
    ASSERT_EQ(TKVDialog::HostFactor(), 2);
    const auto screenshot = [this](QDialog& shown, const QString& name) {
        EXPECT_EQ(DialogTest::ClippedTexts(&shown), "") << name.toStdString();
        QImage screen = m_host.Widget()->grab().toImage();
        QPainter painter(&screen);
        painter.drawPixmap(m_host.Widget()->mapFromGlobal(shown.geometry().topLeft()), shown.grab());
        painter.end();
        const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(screen.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    };

    TKVExitDialogForm exit(m_host.Widget());
    exit.SetPicture(DialogTest::ShippedPicture("ExitQuestion.bmp"));
    WhenShown<TKVExitDialogForm>([&](TKVExitDialogForm& shown) {
        screenshot(shown, "fullscreen-exit-français");
        EXPECT_EQ(shown.size(), QSize(580, 424));
        shown.reject();
    });
    exit.exec();

    DialogTest::TSettingsFixture settings({ useScreenmode, useScreenSaverActive, useBackGroundColor, useChildDragmode,
        useMouseSpeed, useProgramLanguage });
    settings.Settings.SetProgramLanguage(QStringLiteral("français"));
    TKVSetupDialogForm setup(settings.Settings, m_host.Widget());
    setup.SetPicture(DialogTest::ShippedPicture("IntroQuilo.bmp"));
    setup.SetDesktopSize({ 1280, 1024 });
    WhenShown<TKVSetupDialogForm>([&](TKVSetupDialogForm& shown) {
        screenshot(shown, "fullscreen-settings-français");
        // The picture stands in the middle of its doubled box.
        const QRect picture = shown.Image1->geometry();
        EXPECT_EQ(picture.center().x() / 10, (280 + 194 / 2) * 2 / 10);
        shown.reject();
    });
    setup.exec();
    TProgramDictionaries::Instance().SelectLanguage(QString());
}
