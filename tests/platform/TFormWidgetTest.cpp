// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TFormWidget.h"

#include "platform/TForm.h"
#include "tests/common/TouchScreen.h"
#include "tests/platform/FormTestSupport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QTouchEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A window size and the rectangle that a 64 x 48 surface must fill in it.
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

    // Converted so that pixels come back opaque and can be compared directly with qRgb values.
    const QImage shown = form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), c.Window);
    for (int y = 0; y < c.Window.height(); ++y) {
        for (int x = 0; x < c.Window.width(); ++x) {
            const QPoint logical = form.Presentation().DeviceToLogical(QPoint(x, y));
            // Device pixels in the margin map outside the client rectangle, where the surface has
            // no pixel to read. They must show the black margin colour.
            const QRgb expected = form.ClientRect().contains(logical) ? form.Surface().pixel(logical) : qRgb(0, 0, 0);
            ASSERT_EQ(shown.pixel(x, y), expected) << "device " << x << "," << y;
        }
    }
}

// The smaller ratio decides, rounded down: 150 x 100 allows 2.3 across and 2.08 down, so the
// factor is 2 and the margins are (150 - 128) / 2 = 11 and (100 - 96) / 2 = 2.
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
    // The shift changes the picture, so a window still showing the old pattern can be told from
    // one that shows the new.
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
        // Steps of 3 over 2 x 2 squares land on odd and even device pixels in turn, so both halves
        // of the squares are sampled at a fraction of the cost.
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
    // Queued before exec blocks, so it runs inside the dialog's own loop, with the dialog open.
    // The accept at its end is what lets exec return.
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
    // The surface had not changed when this image was taken, so the whole window must be
    // identical. The later image is compared with the surface as the direct update and the paint
    // left it.
    EXPECT_EQ(whileOpen, before);
    expectEnlarged(afterDirectUpdate);
}

namespace {

// A form with one control on it that writes down every mouse message the
// two receive, as "<who> <what> x,y" with " touch" when it came from a finger.
class TouchForm {
public:
    TouchForm()
    {
        form.SetClientSize(200, 100);
        form.SetBorderStyle(TBorderStyle::bsNone);
        form.OnMouseDown
            = [this](TForm*, TMouseButton, TShiftState shift, int x, int y) { Note("form down", x, y, shift); };
        form.OnMouseMove = [this](TForm*, TShiftState shift, int x, int y) { Note("form move", x, y, shift); };
        form.OnMouseUp
            = [this](TForm*, TMouseButton, TShiftState shift, int x, int y) { Note("form up", x, y, shift); };
        form.Show();
        QCoreApplication::processEvents();
    }

    std::vector<std::string> Log()
    {
        for (const MouseRecord& record : control->Mouse)
            Note((std::string("control ") + record.What).c_str(), record.X, record.Y, record.Shift);
        control->Mouse.clear();
        return std::exchange(m_log, {});
    }

    TForm form;
    ColourControl* control = new ColourControl(&form, clRed, QRect(10, 10, 50, 50));

private:
    void Note(const char* what, int x, int y, TShiftState shift)
    {
        // The control's records are added when the log is read; the form's
        // come first only when the control has none, which the cases keep apart.
        m_log.push_back(std::string(what) + ' ' + std::to_string(x) + ',' + std::to_string(y)
            + ((shift & ssTouch) ? " touch" : "") + ((shift & ssLeft) ? " left" : ""));
    }

    std::vector<std::string> m_log;
};

struct TouchCase {
    const char* Name;
    std::function<void(TForm&)> Gesture;
    std::vector<std::string> Expected;
    int Clicks;
};

void PrintTo(const TouchCase& c, std::ostream* out) { *out << c.Name; }

void SendTouchCancel(TForm& form)
{
    QTouchEvent cancel(QEvent::TouchCancel, TestTouchScreen());
    QCoreApplication::sendEvent(form.Widget(), &cancel);
}

class FormWidgetTouchTest : public ::testing::TestWithParam<TouchCase> { };

// The first finger is the mouse with its left button, from its press to its
// lifting: the control under it sees a move there, the press, the moves and
// the release, all marked as touch. Other fingers do nothing, not even once
// the first is lifted, until the screen was free.
TEST_P(FormWidgetTouchTest, TheFirstFingerIsTheMouseUntilItIsLifted)
{
    const TouchCase& c = GetParam();
    TouchForm touch;
    c.Gesture(touch.form);
    EXPECT_EQ(touch.Log(), c.Expected);
    EXPECT_EQ(touch.control->Clicks, c.Clicks);
    EXPECT_FALSE(touch.control->MouseInside()) << "no finger hovers once it is lifted";
    EXPECT_EQ(touch.control->Enters, touch.control->Leaves);
}

INSTANTIATE_TEST_SUITE_P(Gestures, FormWidgetTouchTest,
    ::testing::Values(
        TouchCase { "tap",
            [](TForm& form) {
                TouchTap(form, { 20, 30 });
            },
            { "control move 10,20 touch", "control down 10,20 touch left", "control up 10,20 touch" }, 1 },
        TouchCase { "drag off the control",
            [](TForm& form) {
                TFingers(form).Press(0, { 20, 20 }).Move(0, { 40, 20 }).Move(0, { 100, 50 }).Release(0, { 100, 50 });
            },
            { "control move 10,10 touch", "control down 10,10 touch left", "control move 30,10 touch left",
                "control move 90,40 touch left", "control up 90,40 touch" },
            0 },
        TouchCase { "second finger while the first is down",
            [](TForm& form) {
                TFingers(form)
                    .Press(0, { 20, 20 })
                    .Press(1, { 150, 50 })
                    .Move(1, { 30, 30 })
                    .Release(0, { 20, 20 })
                    .Move(1, { 40, 40 })
                    .Release(1, { 40, 40 });
            },
            { "control move 10,10 touch", "control down 10,10 touch left", "control up 10,10 touch" }, 1 },
        TouchCase { "a new first finger once the screen is free",
            [](TForm& form) {
                TFingers(form)
                    .Press(0, { 150, 50 })
                    .Release(0, { 150, 50 })
                    .Press(1, { 160, 60 })
                    .Release(1, { 160, 60 });
            },
            { "form move 150,50 touch", "form down 150,50 touch left", "form up 150,50 touch", "form move 160,60 touch",
                "form down 160,60 touch left", "form up 160,60 touch" },
            0 },
        TouchCase { "cancelled touch",
            [](TForm& form) {
                TFingers(form).Press(0, { 20, 20 }).Move(0, { 25, 20 });
                SendTouchCancel(form);
            },
            { "control move 10,10 touch", "control down 10,10 touch left", "control move 15,10 touch left",
                "control up 15,10 touch" },
            1 }));

}
