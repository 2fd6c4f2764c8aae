// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers for form tests: synthetic mouse and key events delivered to a
// form's window the way the window system would, and a graphic control that
// fills itself with one colour and records what reaches it.

#include "platform/TForm.h"
#include "platform/TGraphicControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <vector>

// Saves what the form shows as <build>/screenshots/<name>, for people to look
// at; false when it could not be written.
inline bool SaveFormScreenshot(TForm& form, const QString& name)
{
    // The form is brought up to date first, so that the saved picture doesn't miss changes still
    // waiting to be painted.
    form.Update();
    // The macro has to expand to a string literal, because the compiler joins it to the folder
    // name.
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    // mkpath also succeeds when the folder already exists, and save picks the image format from
    // the suffix of the name, so the name needs one, such as .png.
    return QDir().mkpath(folder) && form.Surface().save(folder + u'/' + name);
}

// Delivers one event synchronously: sendEvent bypasses the queue, so the form's handlers have run
// by the time this returns. The point is in the widget's own pixels, not in the form's logical
// ones, which differ once the form is scaled.
inline void SendMouse(TForm& form, QEvent::Type type, QPoint device, Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* widget = form.Widget();
    QMouseEvent event(type, QPointF(device), QPointF(widget->mapToGlobal(device)), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

inline void Press(TForm& form, QPoint device, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt's held-button state already includes the button that is going down.
    SendMouse(form, QEvent::MouseButtonPress, device, button, button);
}

inline void Release(TForm& form, QPoint device, Qt::MouseButton button = Qt::LeftButton)
{
    // After the release the state no longer holds the button, so this suits only a single button
    // held at a time.
    SendMouse(form, QEvent::MouseButtonRelease, device, button, Qt::NoButton);
}

inline void Move(TForm& form, QPoint device, Qt::MouseButtons buttons = Qt::NoButton)
{
    // A move has no causing button; to imitate a drag, pass the held ones, such as Qt::LeftButton,
    // between Press and Release.
    SendMouse(form, QEvent::MouseMove, device, Qt::NoButton, buttons);
}

inline void Click(TForm& form, QPoint device)
{
    Press(form, device);
    Release(form, device);
}

inline void SendKey(TForm& form, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(form.Widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(form.Widget(), &release);
}

struct MouseRecord {
    const char* What;
    int X;
    int Y;
    TShiftState Shift;
};

class ColourControl : public TGraphicControl {
public:
    ColourControl(TForm* form, TColor colour, QRect bounds)
        : TGraphicControl(form)
    {
        SetColor(colour);
        SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    }

    int Paints = 0;
    int Clicks = 0;
    int DoubleClicks = 0;
    int Enters = 0;
    int Leaves = 0;
    std::vector<MouseRecord> Mouse;

protected:
    void Paint(TCanvas& canvas) override
    {
        ++Paints;
        canvas.Brush = TBrush { Color(), TBrushStyle::bsSolid };
        canvas.FillRect(ClientRect());
    }
    // The handlers below only record or count and do not call the base class.
    void MouseDown(TMouseButton, TShiftState shift, int x, int y) override { Mouse.push_back({ "down", x, y, shift }); }
    void MouseMove(TShiftState shift, int x, int y) override { Mouse.push_back({ "move", x, y, shift }); }
    void MouseUp(TMouseButton, TShiftState shift, int x, int y) override { Mouse.push_back({ "up", x, y, shift }); }
    void Click() override { ++Clicks; }
    void DblClick() override { ++DoubleClicks; }
    void MouseEnter() override { ++Enters; }
    void MouseLeave() override { ++Leaves; }
};
