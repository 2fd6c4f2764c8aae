// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Qt window behind a TForm: it turns Qt's events into the form's
// messages (mouse, keys, focus, activation, close, timers, posted messages)
// and shows the form's off-screen surface scaled to the window. It holds no
// state of its own beyond the link to its form, which is cut when the form
// goes away first.

#include "platform/TMessages.h"
#include "platform/TPrimaryTouch.h"

#include <QEvent>
#include <QImage>
#include <QWidget>

class QPainter;
class QTouchEvent;
class TForm;

// A message queued by PostMessage.
class TPostedMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit TPostedMessageEvent(const TMessage& message)
        : QEvent(EventType())
        , Message(message)
    {
    }
    TMessage Message;
};

class TFormWidget : public QWidget {
public:
    static QEvent::Type PaintRequestType();
    static QEvent::Type ReleaseRequestType();

    explicit TFormWidget(TForm* form);
    ~TFormWidget() override;

    TForm* Form() const { return m_form; }
    void Detach() { m_form = nullptr; }
    // The last pointer position seen, in logical client coordinates.
    QPoint LastMousePos() const { return m_lastMouse; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool DeliverEvent(QEvent* event);
    // Shows a logical rectangle of the surface enlarged by a whole factor:
    // each pixel repeated into a square of the window image kept here, then
    // put on the window unscaled. Qt's general scaler takes several times as
    // long for the same nearest-pixel result.
    void DrawEnlarged(QPainter& painter, const QImage& surface, const QRect& logical, int factor, QPoint origin);
    void SendMouse(uint32_t msg, QMouseEvent* event);
    // A tap or a touch drag reaches the form as the mouse would, marked
    // MK_TOUCH: a move to the finger, the press, moves, the release, and
    // then the pointer leaves, since no finger hovers.
    void FollowTouch(QTouchEvent* event);
    void SendTouchMouse(QEvent::Type type, const TPrimaryTouch::TPointerStep& step, Qt::MouseButton button,
        Qt::MouseButtons buttons, const QTouchEvent& touch);
    intptr_t Send(uint32_t msg, intptr_t wparam, intptr_t lparam);

    TForm* m_form;
    // How many of the form's messages are being handled right now, and
    // whether a release arrived meanwhile: it waits until they are done.
    int m_handling = 0;
    bool m_releaseWaiting = false;
    QPoint m_lastMouse;
    TPrimaryTouch m_touch;
    QImage m_enlarged;
};
