// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TMouse.h"

#include "platform/TApplication.h"
#include "platform/TForm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace {

// Keeps the program's view of the pointer in one PointerState that the static methods of TMouse
// share. Confinement takes one of two paths, chosen by PointerCanBeMoved: EnforceClip puts the
// real pointer back, or HeldPosition corrects the coordinates that are read. CanBeMoved stays
// empty unless overridden. OverrideSet records whether a cursor pushed here is on Qt's override
// stack.
struct PointerState {
    TForm* Capture = nullptr;
    int Count = 0;
    std::optional<QRect> Clip;
    bool OverrideSet = false;
    std::optional<bool> CanBeMoved;
};

PointerState& State()
{
    static PointerState state;
    return state;
}

}

void TMouse::SetCapture(TForm* form)
{
    PointerState& state = State();
    if (state.Capture == form)
        return;
    ReleaseCapture();
    state.Capture = form;
    // Qt can grab the mouse only for a visible widget; the form is recorded as the capture either
    // way.
    if (form && form->Widget() && form->Widget()->isVisible())
        form->Widget()->grabMouse();
}

void TMouse::ReleaseCapture()
{
    PointerState& state = State();
    if (state.Capture && state.Capture->Widget())
        state.Capture->Widget()->releaseMouse();
    state.Capture = nullptr;
}

TForm* TMouse::GetCapture() { return State().Capture; }

QPoint TMouse::GetCursorPos() { return HeldPosition(QCursor::pos()); }

void TMouse::SetCursorPos(QPoint screen)
{
    // Where it cannot move, asking only earns a warning each time.
    if (PointerCanBeMoved())
        QCursor::setPos(screen);
}

QPoint TMouse::GetCursorPos(const TForm& form) { return form.ScreenToClient(GetCursorPos()); }

void TMouse::SetCursorPos(const TForm& form, QPoint client) { SetCursorPos(form.ClientToScreen(client)); }

bool TMouse::PointerCanBeMoved()
{
    // Tests whether an override exists, not its value, so an override of false is returned too.
    if (const std::optional<bool>& canBeMoved = State().CanBeMoved)
        return *canBeMoved;
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TMouse::OverridePointerCanBeMoved(std::optional<bool> canBeMoved) { State().CanBeMoved = canBeMoved; }

QPoint TMouse::HeldPosition(QPoint screen)
{
    const std::optional<QRect>& clip = State().Clip;
    if (!clip || PointerCanBeMoved())
        return screen;
    // QRect's right is left + width - 1: a clip with left 100 and width 50 turns x = 180 into 149.
    return QPoint(
        std::clamp(screen.x(), clip->left(), clip->right()), std::clamp(screen.y(), clip->top(), clip->bottom()));
}

int TMouse::ShowCursor(bool show)
{
    PointerState& state = State();
    // Not limited: after two hides from 0 the count is -2, and one show leaves the pointer hidden
    // at -1.
    state.Count += show ? 1 : -1;
    UpdateOverrideCursor();
    return state.Count;
}

int TMouse::CursorCount() { return State().Count; }

void TMouse::ClipCursor(std::optional<QRect> screen)
{
    // An empty rectangle has right below left or bottom below top, bounds that std::clamp must not
    // get.
    if (screen && screen->isEmpty())
        screen.reset();
    State().Clip = screen;
    EnforceClip();
}

std::optional<QRect> TMouse::ClipRect() { return State().Clip; }

bool TMouse::EnforceClip()
{
    const std::optional<QRect>& clip = State().Clip;
    if (!clip || !PointerCanBeMoved())
        return false;
    const QPoint position = QCursor::pos();
    const QPoint inside(
        std::clamp(position.x(), clip->left(), clip->right()), std::clamp(position.y(), clip->top(), clip->bottom()));
    if (inside == position)
        return false;
    QCursor::setPos(inside);
    return true;
}

void TMouse::UpdateOverrideCursor()
{
    PointerState& state = State();
    // Qt stacks override cursors, so the previous one is popped before another is pushed. A hidden
    // pointer wins over the screen cursor.
    if (state.OverrideSet) {
        QGuiApplication::restoreOverrideCursor();
        state.OverrideSet = false;
    }
    const int screenCursor = Application().ScreenCursor();
    if (state.Count < 0) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        state.OverrideSet = true;
    } else if (screenCursor != crDefault) {
        QGuiApplication::setOverrideCursor(Application().Cursors().Cursor(screenCursor));
        state.OverrideSet = true;
    }
}

void TMouse::FormDestroyed(TForm* form)
{
    // Drops just the stored pointer; unlike ReleaseCapture, it does not touch the form's widget.
    if (State().Capture == form)
        State().Capture = nullptr;
}
