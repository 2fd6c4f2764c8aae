#include "platform/TFormWidget.h"

#include "platform/TForm.h"

#include <QCoreApplication>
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
