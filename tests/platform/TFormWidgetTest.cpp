// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TFormWidget.h"

#include "platform/TForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct WindowCase {
    QSize Window;
    QRect Target;
};

class FormWidgetScaleTest : public ::testing::TestWithParam<WindowCase> { };

// Every device pixel of the surface's place shows the logical pixel under
// it, whether Qt scales the surface or the window enlarges it itself.
TEST_P(FormWidgetScaleTest, EveryDevicePixelShowsTheLogicalPixelUnderIt)
{
    const WindowCase& c = GetParam();
    TForm form;
    form.SetClientSize(64, 48);
    form.SetMarginColor(clBlack);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            form.Surface().setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
    form.SetBorderStyle(TBorderStyle::bsNone);
    form.Show();
    form.SetBounds(0, 0, c.Window.width(), c.Window.height());
    QCoreApplication::processEvents();
    ASSERT_EQ(form.Presentation().Target(), c.Target);

    const QImage shown = form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), c.Window);
    for (int y = 0; y < c.Window.height(); ++y) {
        for (int x = 0; x < c.Window.width(); ++x) {
            const QPoint logical = form.Presentation().DeviceToLogical(QPoint(x, y));
            const QRgb expected = form.ClientRect().contains(logical) ? form.Surface().pixel(logical) : qRgb(0, 0, 0);
            ASSERT_EQ(shown.pixel(x, y), expected) << "device " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FormWidgetScaleTest,
    ::testing::Values(WindowCase { QSize(64, 48), QRect(0, 0, 64, 48) },
        WindowCase { QSize(128, 96), QRect(0, 0, 128, 96) }, WindowCase { QSize(150, 100), QRect(11, 2, 128, 96) },
        WindowCase { QSize(200, 150), QRect(4, 3, 192, 144) }));

}

// A form shown inside a host window at twice its size keeps showing every
// logical pixel as a 2 x 2 square while a modal dialog stands over the host,
// whether it repaints through a paint request, a direct update or a repaint
// that the window system asks for.
TEST(FormWidgetModalTest, AModalDialogLeavesTheEnlargedFormAsItWas)
{
    TForm host;
    host.SetBorderStyle(TBorderStyle::bsNone);
    host.Show();
    host.SetBounds(0, 0, 1280, 1024);
    TForm child;
    child.SetParent(&host);
    child.SetAlign(TAlign::alClient);
    const auto paintPattern = [&child](int shift) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                child.Surface().setPixel(x, y, qRgb((x + shift) % 256, y % 256, ((x ^ y) + shift) & 255));
    };
    paintPattern(0);
    child.Show();
    QCoreApplication::processEvents();
    ASSERT_EQ(child.Presentation().Scale(), 2.0);
    const auto expectEnlarged = [&child](const QImage& shown) {
        ASSERT_EQ(shown.size(), QSize(1280, 1024));
        for (int y = 0; y < shown.height(); y += 3) {
            for (int x = 0; x < shown.width(); x += 3) {
                const QPoint logical = child.Presentation().DeviceToLogical(QPoint(x, y));
                if (child.ClientRect().contains(logical)) {
                    ASSERT_EQ(shown.pixel(x, y), child.Surface().pixel(logical)) << "device " << x << "," << y;
                }
            }
        }
    };
    const auto windowShows = [&host] { return host.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage before = windowShows();
    expectEnlarged(before);

    QDialog dialog(host.Widget());
    dialog.resize(300, 200);
    QImage whileOpen;
    QImage afterDirectUpdate;
    QTimer::singleShot(0, &dialog, [&] {
        host.Widget()->repaint();
        child.Widget()->repaint();
        whileOpen = windowShows();
        paintPattern(7);
        child.UpdateRect(child.ClientRect(), true);
        child.InvalidateRect(QRect(10, 10, 50, 50));
        child.Update();
        afterDirectUpdate = windowShows();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(whileOpen, before);
    expectEnlarged(afterDirectUpdate);
}
