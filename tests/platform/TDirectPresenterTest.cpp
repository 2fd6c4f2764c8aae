// SPDX-License-Identifier: GPL-3.0-or-later
// Showing part of a form at once: what lands in the window's backing store,
// at every scale, in a child window, and under a widget that covers it.
#include "platform/TDirectPresenter.h"

#include "platform/TColor.h"
#include "platform/TForm.h"
#include "platform/TPresentation.h"
#include "tests/common/EventLoopWait.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The window image Qt keeps for the form's top-level window.
const QImage& WindowImage(TForm& form)
{
    QPaintDevice* device = form.Widget()->window()->backingStore()->paintDevice();
    EXPECT_EQ(device->devType(), QInternal::Image);
    return *static_cast<QImage*>(device);
}

void PaintPattern(TForm& form, int seed)
{
    for (int y = 0; y < form.ClientHeight(); ++y)
        for (int x = 0; x < form.ClientWidth(); ++x)
            form.Surface().setPixel(x, y, qRgb((x * 4 + seed) & 0xFF, (y * 5 + seed) & 0xFF, (x ^ y) * 3));
}

void ShowAndSettle(TForm& form)
{
    form.Show();
    ASSERT_TRUE(WaitUntil([&] { return WindowImage(form).size() == form.Widget()->window()->size(); }));
    QCoreApplication::processEvents();
}

struct ScaleCase {
    QSize Window;
    bool Direct;
};

class DirectPresenterScaleTest : public ::testing::TestWithParam<ScaleCase> { };

// Every device pixel of the changed area shows the new logical pixel under it
// before any event runs; the rest of the window keeps what it showed.
TEST_P(DirectPresenterScaleTest, ChangedAreaIsOnTheWindowBeforeReturning)
{
    const ScaleCase& c = GetParam();
    TForm form;
    form.SetClientSize(64, 48);
    form.SetBorderStyle(TBorderStyle::bsNone);
    PaintPattern(form, 0);
    form.SetBounds(0, 0, c.Window.width(), c.Window.height());
    ShowAndSettle(form);
    const QImage before = WindowImage(form).copy();

    const QRect changed(10, 6, 20, 15);
    const QImage old = form.Surface().copy();
    PaintPattern(form, 77);
    const QImage changedSurface = form.Surface().copy();
    // Outside the changed area the surface keeps its old pixels.
    form.Surface() = old;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x)
            form.Surface().setPixel(x, y, changedSurface.pixel(x, y));

    EXPECT_EQ(TDirectPresenter::Present(*form.Widget(), form.Surface(), form.Presentation(), changed), c.Direct);
    form.UpdateRect(changed, true);

    const QImage& shown = WindowImage(form);
    const QRect device = form.Presentation().LogicalToDevice(changed);
    if (!c.Direct) {
        // Qt shrinks with its own rounding; the middle of the area is sure.
        const QPoint middle = device.center();
        EXPECT_NE(shown.pixel(middle), before.pixel(middle));
        return;
    }
    for (int y = 0; y < c.Window.height(); ++y) {
        for (int x = 0; x < c.Window.width(); ++x) {
            const QPoint logical = form.Presentation().DeviceToLogical(QPoint(x, y));
            if (!device.contains(x, y)) {
                ASSERT_EQ(shown.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            } else {
                ASSERT_TRUE(changed.contains(logical));
                ASSERT_EQ(shown.pixel(x, y) | 0xFF000000u, form.Surface().pixel(logical)) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DirectPresenterScaleTest,
    ::testing::Values(ScaleCase { QSize(64, 48), true }, ScaleCase { QSize(128, 96), true },
        ScaleCase { QSize(150, 100), true }, ScaleCase { QSize(200, 150), true }, ScaleCase { QSize(48, 36), false }),
    [](const ::testing::TestParamInfo<ScaleCase>& info) {
        return std::to_string(info.param.Window.width()) + "x" + std::to_string(info.param.Window.height());
    });

// A 64 x 48 child form at (10, 20) in a 120 x 90 host, as the program places
// its activity forms.
class DirectPresenterChildTest : public ::testing::Test {
protected:
    DirectPresenterChildTest()
    {
        host.SetBorderStyle(TBorderStyle::bsNone);
        host.SetClientSize(120, 90);
        host.SetColor(clBlack);
        child.SetBorderStyle(TBorderStyle::bsNone);
        child.SetParent(&host);
        child.SetClientSize(64, 48);
        child.SetBounds(10, 20, 64, 48);
        child.SetColor(clRed);
        child.Show();
        ShowAndSettle(host);
        EXPECT_TRUE(WaitUntil([&] { return Shown(5, 25) == qRgb(0, 0, 0) && Shown(15, 25) == qRgb(255, 0, 0); }));
    }

    void ShowBlue(const QRect& rect)
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                child.Surface().setPixel(x, y, qRgb(0, 0, 255));
        child.UpdateRect(rect, true);
    }

    QRgb Shown(int x, int y) { return WindowImage(host).pixel(x, y) | 0xFF000000u; }

    TForm host;
    TForm child;
};

TEST_F(DirectPresenterChildTest, LandsAtTheChildsPlaceInTheWindow)
{
    ShowBlue(QRect(5, 5, 10, 10));
    EXPECT_EQ(Shown(15, 25), qRgb(0, 0, 255));
    EXPECT_EQ(Shown(24, 34), qRgb(0, 0, 255));
    EXPECT_EQ(Shown(25, 35), qRgb(255, 0, 0));
    EXPECT_EQ(Shown(5, 25), qRgb(0, 0, 0)) << "the host beside the child is untouched";
}

TEST_F(DirectPresenterChildTest, NeverDrawsOverAWidgetStackedAbove)
{
    // A green widget over the child's right half, as a dialog panel would be.
    auto* cover = new QWidget(host.Widget());
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, Qt::green);
    cover->setPalette(palette);
    cover->setAutoFillBackground(true);
    cover->setGeometry(42, 20, 32, 48);
    cover->show();
    ASSERT_TRUE(WaitUntil([&] { return Shown(50, 30) == qRgb(0, 255, 0); }));

    EXPECT_FALSE(
        TDirectPresenter::Present(*child.Widget(), child.Surface(), child.Presentation(), QRect(0, 0, 64, 48)));
    ShowBlue(QRect(0, 0, 64, 48));
    EXPECT_EQ(Shown(50, 30), qRgb(0, 255, 0));
    EXPECT_EQ(Shown(20, 30), qRgb(0, 0, 255));
}

TEST(DirectPresenterTest, TakesNothingAParentCutsOff)
{
    TForm host;
    host.SetBorderStyle(TBorderStyle::bsNone);
    host.SetClientSize(120, 90);
    auto* panel = new QWidget(host.Widget());
    panel->setGeometry(10, 10, 40, 40);
    // Sticks out of the panel on the right and at the bottom.
    auto* inner = new QWidget(panel);
    inner->setGeometry(20, 20, 64, 48);
    ShowAndSettle(host);
    const QImage surface(64, 48, QImage::Format_RGB32);
    const TPresentation presentation(QSize(64, 48), QSize(64, 48));

    EXPECT_TRUE(TDirectPresenter::Present(*inner, surface, presentation, QRect(0, 0, 20, 20)));
    EXPECT_FALSE(TDirectPresenter::Present(*inner, surface, presentation, QRect(0, 0, 64, 48)));
}

TEST(DirectPresenterTest, TakesNothingFromAHiddenForm)
{
    TForm form;
    form.SetClientSize(64, 48);
    EXPECT_FALSE(TDirectPresenter::Present(*form.Widget(), form.Surface(), form.Presentation(), QRect(0, 0, 8, 8)));
}

}
