// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TFormWidget.h"

#include "platform/TApplication.h"
#include "platform/TColor.h"
#include "platform/TDirectPresenter.h"
#include "platform/TForm.h"
#include "platform/TGraphicControl.h"
#include "platform/TMouse.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QToolTip>
#include <QTouchEvent>
#include <QWheelEvent>
#include <exception>

// The id is registered once, on the first call, and stays the same afterwards. Each of the three
// functions like this one gets its own id, which lets event() tell the requests apart.
QEvent::Type TPostedMessageEvent::EventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type TFormWidget::PaintRequestType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type TFormWidget::ReleaseRequestType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

namespace {

intptr_t MouseKeys(const QSinglePointEvent* event)
{
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    intptr_t keys = 0;
    if (event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
        keys |= MK_TOUCH;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        keys |= MK_ALT;
    return keys;
}

// The same value accompanies WM_KEYDOWN, WM_CHAR and WM_KEYUP, and keyPressEvent reads its
// KF_ALTDOWN bit back to decide whether text is sent.
intptr_t KeyData(const QKeyEvent* event)
{
    intptr_t data = 1;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier)
        data |= KF_SHIFTDOWN;
    if (modifiers & Qt::ControlModifier)
        data |= KF_CTRLDOWN;
    if (modifiers & Qt::AltModifier)
        data |= KF_ALTDOWN;
    if (event->isAutoRepeat())
        data |= KF_REPEAT;
    return data;
}

// The device of the mouse events made from a finger: a touch screen of its
// own, since a mouse event records its place in its device's points, and
// those of the real screen are Qt's record of the fingers down.
const QPointingDevice* FingerMouse()
{
    // Made again should the application it belongs to be made again.
    static QPointer<QPointingDevice> device;
    if (!device) {
        device = new QPointingDevice(QStringLiteral("finger as mouse"), 0, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 1, QString(),
            QPointingDeviceUniqueId(), QCoreApplication::instance());
    }
    return device;
}

// Buttons other than these three yield WM_NULL, which SendMouse drops, so extra buttons never
// reach the form.
uint32_t ButtonMessage(Qt::MouseButton button, uint32_t left, uint32_t right, uint32_t middle)
{
    switch (button) {
    case Qt::LeftButton:
        return left;
    case Qt::RightButton:
        return right;
    case Qt::MiddleButton:
        return middle;
    default:
        return WM_NULL;
    }
}

}

TFormWidget::TFormWidget(TForm* form)
    : m_form(form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

TFormWidget::~TFormWidget() = default;

intptr_t TFormWidget::Send(uint32_t msg, intptr_t wparam, intptr_t lparam)
{
    if (!m_form)
        return 0;
    ++m_handling;
    // Also when the handler lets an error out: a form released meanwhile
    // must still go once the error has been caught.
    const auto handled = qScopeGuard([this] {
        if (--m_handling == 0 && m_releaseWaiting) {
            m_releaseWaiting = false;
            QCoreApplication::postEvent(this, new QEvent(ReleaseRequestType()));
        }
    });
    return m_form->Perform(msg, wparam, lparam);
}

bool TFormWidget::event(QEvent* event)
{
    // Every message of a form comes through here; an error a handler lets
    // out is reported before it can unwind through Qt's event delivery.
    try {
        return DeliverEvent(event);
    } catch (...) {
        Application().HandleException(std::current_exception());
        return true;
    }
}

bool TFormWidget::DeliverEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == TPostedMessageEvent::EventType()) {
        const TMessage& message = static_cast<TPostedMessageEvent*>(event)->Message;
        Send(message.Msg, message.WParam, message.LParam);
        return true;
    }
    if (type == PaintRequestType()) {
        if (m_form) {
            m_form->m_paintPosted = false;
            if (m_form->Visible())
                m_form->Update();
        }
        return true;
    }
    if (type == ReleaseRequestType()) {
        // A handler of the form may still be running, inside a loop of its
        // own (a modal dialog, a wait): it must come back to a living form.
        if (m_handling > 0)
            m_releaseWaiting = true;
        else
            delete m_form;
        return true;
    }
    if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) {
        // Let Qt pass the notice on to child forms first, then tell ours.
        QPointer<TFormWidget> self(this);
        const bool result = QWidget::event(event);
        if (self)
            Send(WM_ACTIVATE, type == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
        return result;
    }
    if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd
        || type == QEvent::TouchCancel) {
        FollowTouch(static_cast<QTouchEvent*>(event));
        return true;
    }
    if (type == QEvent::ToolTip && m_form) {
        // Graphic controls have no window of their own: the form shows the
        // help of the control under the pointer, disabled ones included.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPoint logical = m_form->Presentation().DeviceToLogical(help->pos());
        const TGraphicControl* control = m_form->ControlAtPos(logical, true);
        if (control && !control->Hint().isEmpty()) {
            QToolTip::showText(help->globalPos(), control->Hint(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void TFormWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_form) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    const TPresentation& presentation = m_form->Presentation();
    const QRect target = presentation.Target();
    // Margin and surface are painted as separate regions, so the margin colour is never drawn
    // under the image and does not flicker through.
    const QRegion margin = QRegion(rect()) - QRegion(target);
    const QColor marginColor = ColorToQColor(m_form->MarginColor());
    for (const QRect& r : event->region() & margin)
        painter.fillRect(r, marginColor);
    const QImage& surface = m_form->Surface();
    const int factor = int(presentation.Scale());
    // Only whole factors from 2 up take the fast path: a scale of 2.5 truncates to 2, fails the
    // comparison and goes through drawImage, as does 1.
    const bool enlarge
        = factor >= 2 && double(factor) == presentation.Scale() && surface.format() == QImage::Format_RGB32;
    for (const QRect& r : event->region() & QRegion(target)) {
        const QRect logical = presentation.DeviceToLogical(r);
        if (logical.isEmpty())
            continue;
        if (enlarge)
            DrawEnlarged(painter, surface, logical, factor, target.topLeft());
        else
            painter.drawImage(presentation.LogicalToDevice(logical), surface, logical);
    }
}

void TFormWidget::DrawEnlarged(
    QPainter& painter, const QImage& surface, const QRect& logical, int factor, QPoint origin)
{
    const QSize size = surface.size() * factor;
    // The buffer is kept between paints and replaced only when the size or format changes. Its
    // other pixels may be stale or unset, which is harmless because just the rectangle written
    // below is copied to the window.
    if (m_enlarged.size() != size || m_enlarged.format() != surface.format())
        m_enlarged = QImage(size, surface.format());
    TDirectPresenter::WriteEnlarged(m_enlarged, surface, logical, factor, logical.topLeft() * factor);
    // With factor 3, the logical rectangle at (10, 20) sized 5 x 4 becomes (30, 60) sized 15 x 12
    // in the buffer, and lands at origin + (30, 60).
    const QRect enlarged(logical.topLeft() * factor, logical.size() * factor);
    painter.drawImage(origin + enlarged.topLeft(), m_enlarged, enlarged);
}

void TFormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_form)
        m_form->WidgetResized();
}

void TFormWidget::SendMouse(uint32_t msg, QMouseEvent* event)
{
    if (!m_form || msg == WM_NULL)
        return;
    // A form that captured the mouse gets every mouse message, in its own
    // coordinates, even where the window system delivered it elsewhere.
    const QPoint global = event->globalPosition().toPoint();
    const QPoint held = TMouse::HeldPosition(global);
    TForm* capture = TMouse::GetCapture();
    if (capture && capture != m_form && capture->Widget()) {
        const QPoint client = capture->ScreenToClient(held);
        if (msg == WM_MOUSEMOVE)
            TMouse::EnforceClip();
        capture->Perform(msg, MouseKeys(event), MakeLParam(client.x(), client.y()));
        return;
    }
    const QPoint logical = m_form->Presentation().DeviceToLogical(event->position().toPoint() + (held - global));
    const bool inside = m_form->ClientRect().contains(logical);
    const bool buttonsHeld = event->buttons() != Qt::NoButton;
    const bool isPress = msg != WM_MOUSEMOVE && msg != WM_LBUTTONUP && msg != WM_RBUTTONUP && msg != WM_MBUTTONUP;
    // Presses in the margin around the surface belong to no one; moves and
    // releases still count while a button is held or the mouse is captured.
    if (!inside && (isPress || (!buttonsHeld && TMouse::GetCapture() != m_form && msg == WM_MOUSEMOVE)))
        return;
    m_lastMouse = logical;
    QPointer<TFormWidget> self(this);
    if (msg == WM_MOUSEMOVE) {
        TMouse::EnforceClip();
        Send(WM_SETCURSOR, 0, intptr_t(HTCLIENT) | (intptr_t(WM_MOUSEMOVE) << 16));
        if (!self)
            return;
    }
    Send(msg, MouseKeys(event), MakeLParam(logical.x(), logical.y()));
}

void TFormWidget::FollowTouch(QTouchEvent* event)
{
    // A touch pad moves the pointer itself; only a screen is touched where it shows.
    if (event->pointingDevice()->type() != QInputDevice::DeviceType::TouchScreen) {
        event->ignore();
        return;
    }
    event->accept();
    const std::optional<TPrimaryTouch::TPointerStep> step = m_touch.Follow(*event);
    if (!step)
        return;
    QPointer<TFormWidget> self(this);
    switch (step->Step) {
    case TPrimaryTouch::TStep::tsPress:
        SendTouchMouse(QEvent::MouseMove, *step, Qt::NoButton, Qt::NoButton, *event);
        if (self)
            SendTouchMouse(QEvent::MouseButtonPress, *step, Qt::LeftButton, Qt::LeftButton, *event);
        break;
    case TPrimaryTouch::TStep::tsMove:
        SendTouchMouse(QEvent::MouseMove, *step, Qt::NoButton, Qt::LeftButton, *event);
        break;
    case TPrimaryTouch::TStep::tsRelease: {
        SendTouchMouse(QEvent::MouseButtonRelease, *step, Qt::LeftButton, Qt::NoButton, *event);
        QEvent leave(QEvent::Leave);
        if (self)
            QCoreApplication::sendEvent(this, &leave);
        break;
    }
    }
}

void TFormWidget::SendTouchMouse(QEvent::Type type, const TPrimaryTouch::TPointerStep& step, Qt::MouseButton button,
    Qt::MouseButtons buttons, const QTouchEvent& touch)
{
    // Sent through the application like the window system's own, so that
    // whoever watches this window's mouse events sees the finger too.
    QMouseEvent mouse(type, step.Position, mapTo(window(), step.Position), step.GlobalPosition, button, buttons,
        touch.modifiers(), FingerMouse());
    QCoreApplication::sendEvent(this, &mouse);
}

void TFormWidget::mousePressEvent(QMouseEvent* event)
{
    SendMouse(ButtonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN), event);
}

void TFormWidget::mouseReleaseEvent(QMouseEvent* event)
{
    SendMouse(ButtonMessage(event->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP), event);
}

void TFormWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    SendMouse(ButtonMessage(event->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK), event);
}

void TFormWidget::mouseMoveEvent(QMouseEvent* event) { SendMouse(WM_MOUSEMOVE, event); }

void TFormWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_form)
        return;
    const QPoint logical = m_form->Presentation().DeviceToLogical(event->position().toPoint());
    const intptr_t keys = MouseKeys(event);
    const int delta = event->angleDelta().y();
    Send(WM_MOUSEWHEEL, keys | (intptr_t(int16_t(delta)) << 16), MakeLParam(logical.x(), logical.y()));
}

void TFormWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    Send(WM_MOUSELEAVE, 0, 0);
}

void TFormWidget::keyPressEvent(QKeyEvent* event)
{
    if (!m_form)
        return;
    QPointer<TFormWidget> self(this);
    const intptr_t data = KeyData(event);
    const int key = QtKeyToVirtualKey(event->key());
    // A key without a virtual code sends no WM_KEYDOWN, but its text can still arrive as WM_CHAR
    // below.
    if (key != 0)
        Send(WM_KEYDOWN, key, data);
    if (!self || !m_form)
        return;
    // Characters come as a separate message, as they would after translation;
    // with Alt held the key is a command, not text.
    const QString text = event->text();
    if (!text.isEmpty() && !(data & KF_ALTDOWN)) {
        // Only the first UTF-16 unit of the text is sent. Control characters outside the listed
        // four, such as U+0001, are dropped.
        const QChar ch = text.at(0);
        if (ch.isPrint() || ch == u'\r' || ch == u'\x1b' || ch == u'\b' || ch == u'\t')
            Send(WM_CHAR, ch.unicode(), data);
    }
}

void TFormWidget::keyReleaseEvent(QKeyEvent* event)
{
    const int key = QtKeyToVirtualKey(event->key());
    if (key != 0)
        Send(WM_KEYUP, key, KeyData(event));
}

void TFormWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    Send(WM_SETFOCUS, 0, 0);
}

void TFormWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    Send(WM_KILLFOCUS, 0, 0);
}

void TFormWidget::closeEvent(QCloseEvent* event)
{
    // The form decides for itself (CloseQuery, OnClose) and hides or frees
    // its window; Qt must not close it behind the form's back.
    event->ignore();
    Send(WM_CLOSE, 0, 0);
}

void TFormWidget::timerEvent(QTimerEvent* event)
{
    if (!m_form)
        return;
    // Qt knows the timer by its own id, so the map is searched by value to find the form's id. The
    // return right after Send matters: a handler may set or kill timers, and the loop must not go
    // on over a changed map.
    for (const auto& [id, qtId] : m_form->m_timers) {
        if (qtId == event->timerId()) {
            Send(WM_TIMER, id, 0);
            return;
        }
    }
}

// Qt asks this before handing Tab to keyPressEvent; the refusal is what makes Tab arrive there and
// reach the form as a message.
bool TFormWidget::focusNextPrevChild(bool)
{
    // Tab is a key like any other for the forms; it never moves the focus.
    return false;
}
