// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVBaseSpriteForm.h"

#include "platform/TApplication.h"
#include "platform/TMouse.h"
#include "sprites/TKVPalette.h"
#include "sprites/TKVPixelSpans.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteSurface.h"

namespace {

// Turns a form's window messages into sprite events and paints the form beneath its sprites.
// WndProc answers erase and cursor messages itself and hands mouse messages to RouteMouse, which
// finds the sprite through SpriteAt and keeps the pressed, hovered and dragged sprites as plain
// pointers. SpriteDestroyed and AbandonPointerState clear those pointers. PaintHandler draws the
// form and its controls into the control's background, while the control's callback leads to
// PresentComposition, which puts composed changes on the window. Mouse routing stays off from
// DoShow until the first complete paint.
bool IsRoutedMouseMessage(uint32_t msg)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Holds a control's lock for a scope, released even when painting fails.
class TKVControlLock {
public:
    explicit TKVControlLock(TKVSpriteControl* control)
        : m_control(control)
    {
        m_control->Lock();
    }
    // A copy would unlock the control a second time.
    TKVControlLock(const TKVControlLock&) = delete;
    TKVControlLock& operator=(const TKVControlLock&) = delete;
    ~TKVControlLock() { m_control->Unlock(); }

private:
    TKVSpriteControl* m_control;
};

}

TKVBaseSpriteForm::TKVBaseSpriteForm(TComponent* owner)
    : TForm(owner)
{
}

TKVBaseSpriteForm::~TKVBaseSpriteForm()
{
    // The sprites refer back to the form through their control while they
    // are destroyed, so the components go while the form is still whole.
    AbandonPointerState();
    DestroyComponents();
}

TKVSpriteControl* TKVBaseSpriteForm::SpriteControl()
{
    if (!m_spriteControl) {
        m_spriteControl = FindControlOfType<TKVSpriteControl>();
        if (!m_spriteControl) {
            m_spriteControl = new TKVSpriteControl(this);
            m_spriteControl->SetName(QStringLiteral("TheSpriteControl"));
        }
        // Installed once, when the control is first found or made, so PresentComposition can use
        // m_spriteControl without a check.
        m_spriteControl->OnCompositionWaiting = [this] { PresentComposition(); };
    }
    m_spriteControl->EnsureSurfaces(2);
    return m_spriteControl;
}

TKVSprite* TKVBaseSpriteForm::SpriteAt(QPoint point, bool enabledOnly)
{
    TKVSpriteControl* control = SpriteControl();
    // Higher surfaces lie on top, so the search runs downwards and the first hit wins.
    for (int i = control->SurfaceCount() - 1; i >= 1; --i) {
        TKVSpriteSurface* surface = control->Surface(i);
        // Form coordinates become surface coordinates by adding the corner of the surface's
        // bounds: with bounds starting at (10, 20), form point (5, 5) is looked up at (15, 25).
        const QPoint local = point + QPoint(surface->BoundsRect().Left, surface->BoundsRect().Top);
        if (TKVSprite* sprite = surface->SpriteAt(local, enabledOnly))
            return sprite;
    }
    return nullptr;
}

void TKVBaseSpriteForm::PickUp(TKVSprite* sprite, int offsetX, int offsetY)
{
    if (!sprite)
        return;
    // With the capture, moves and the release still reach the form when the pointer leaves its
    // window during a drag.
    TMouse::SetCapture(this);
    m_draggedSprite = sprite;
    m_dragOffsetX = offsetX;
    m_dragOffsetY = offsetY;
    sprite->PickUp();
}

void TKVBaseSpriteForm::Drop(TKVSprite* sprite)
{
    // Cleared before the sprite is told, so its Drop already finds no drag under way. A null
    // sprite ends the drag without telling anyone, as SpriteDestroyed and AbandonPointerState
    // need.
    m_draggedSprite = nullptr;
    // Another window may have taken the capture meanwhile, and that one must be left alone.
    if (TMouse::GetCapture() == this)
        TMouse::ReleaseCapture();
    if (sprite)
        sprite->Drop();
}

void TKVBaseSpriteForm::PresentComposition()
{
    const TKVRect changed = m_spriteControl->Compose(Surface());
    if (!changed.IsValid())
        return;
    // On the window before the change returns, as a drag needs: waiting for
    // the next refresh would add a posted event and a repaint to every step.
    UpdateRect(changed.ToQRect(), true);
    if (OnPresented)
        OnPresented(changed);
}

void TKVBaseSpriteForm::SetPalette(std::shared_ptr<const TKVLogicalPalette> palette) { m_palette = std::move(palette); }

void TKVBaseSpriteForm::SpriteDestroyed(TKVSprite* sprite)
{
    if (m_pressedSprite == sprite)
        m_pressedSprite = nullptr;
    if (m_hoverSprite == sprite)
        m_hoverSprite = nullptr;
    // Passing null matters: a sprite that is being destroyed must not receive a Drop call.
    if (m_draggedSprite == sprite)
        Drop(nullptr);
}

void TKVBaseSpriteForm::AbandonPointerState()
{
    if (m_draggedSprite)
        Drop(nullptr);
    m_pressedSprite = nullptr;
    // Dropped without a MouseMoveOut, unlike in PointerLeft.
    m_hoverSprite = nullptr;
    m_lastPointer.reset();
    m_pressPoint.reset();
}

void TKVBaseSpriteForm::PointerLeft()
{
    // Without a last position, HandleSetCursor asks for the real cursor position instead of using
    // a stale one.
    m_lastPointer.reset();
    if (TKVSprite* old = m_hoverSprite) {
        m_hoverSprite = nullptr;
        old->MouseMoveOut();
    }
}

void TKVBaseSpriteForm::WndProc(TMessage& message)
{
    // Reported as erased because PaintHandler fills the dirty area itself; a separate erase would
    // flicker.
    if (message.Msg == WM_ERASEBKGND) {
        message.Result = 1;
        return;
    }
    // The low word of LParam is the hit-test code, so only the client area is handled here. The
    // result 1 keeps the default cursor from being set over the sprite's.
    if (message.Msg == WM_SETCURSOR && (message.LParam & 0xFFFF) == HTCLIENT && HandleSetCursor()) {
        message.Result = 1;
        return;
    }
    if (IsMouseMessage(message.Msg))
        m_pointerIsTouch = (message.WParam & MK_TOUCH) != 0;
    // There is no return here: the base class gets the leave message too.
    if (message.Msg == WM_MOUSELEAVE)
        PointerLeft();
    // A message that no sprite consumed falls through to the form's own handling.
    if (m_mouseActive && IsRoutedMouseMessage(message.Msg) && RouteMouse(message)) {
        message.Result = 0;
        return;
    }
    TForm::WndProc(message);
}

bool TKVBaseSpriteForm::RouteMouse(TMessage& message)
{
    const int x = LParamX(message.LParam);
    const int y = LParamY(message.LParam);
    const QPoint point(x, y);
    const TShiftState shift = KeysToShiftState(message.WParam);
    m_lastPointer = point;

    switch (message.Msg) {
    case WM_MOUSEMOVE: {
        if (MovedPastDragThreshold(point, message.WParam)) {
            // The lift runs click handlers, which may destroy the form. The token tells whether
            // the members can still be touched.
            const std::weak_ptr<const bool> life = LifeToken();
            LiftPressedSprite(message.WParam);
            if (life.expired())
                return true;
            // The simulated release went through this method with the press point and stored that,
            // so the move's own position is put back.
            m_lastPointer = point;
        }
        // The platform asks for the cursor just before each move; asking
        // again with the move's own position keeps the hover sprite current.
        UpdateHover(point);
        if (m_hoverSprite)
            m_hoverSprite->MouseMove(shift, x, y);
        // Read only now, because the hover and move handlers above may have ended the drag.
        TKVSprite* dragged = m_draggedSprite;
        if (!dragged)
            return false;
        // The offset keeps the grabbed spot under the pointer: a sprite at x 100 pressed at 130
        // has offset -30, so a move to 150 puts it at 120.
        if (dragged->AutoMouse())
            dragged->MoveTo(x + m_dragOffsetX, y + m_dragOffsetY);
        else
            dragged->MouseDrag(shift, x, y);
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        const TMouseButton button = message.Msg == WM_LBUTTONDOWN ? TMouseButton::mbLeft : TMouseButton::mbRight;
        TKVSprite* hit = SpriteAt(point, true);
        m_pressedSprite = hit;
        m_pressPoint.reset();
        if (!hit)
            return false;
        // A click-to-lift sprite is not picked up by the press. The point is kept so that a move
        // past the threshold can lift it early; otherwise the release does.
        if (hit->ChildDrag()) {
            m_pressPoint = point;
            m_pressRelease = message.Msg == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP;
        }
        hit->MouseDown(button, shift, x, y);
        if (!hit->ChildDrag())
            PickUp(hit, hit->X() - x, hit->Y() - y);
        return true;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        const TMouseButton button = message.Msg == WM_LBUTTONDBLCLK ? TMouseButton::mbLeft : TMouseButton::mbRight;
        TKVSprite* hit = SpriteAt(point, true);
        m_pressedSprite = hit;
        // Without a press point, a move after the double-click cannot lift the sprite.
        m_pressPoint.reset();
        if (!hit)
            return false;
        hit->MouseDown(button, shift | ssDouble, x, y);
        hit->DblClick();
        return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const TMouseButton button = message.Msg == WM_LBUTTONUP ? TMouseButton::mbLeft : TMouseButton::mbRight;
        m_pressPoint.reset();
        TKVSprite* hit = SpriteAt(point, true);
        if (!hit) {
            m_pressedSprite = nullptr;
            return false;
        }
        hit->MouseUp(button, shift, x, y);
        // A click needs press and release on the same sprite.
        if (hit == m_pressedSprite)
            hit->Click();
        if (hit->ChildDrag()) {
            // The second click on a lifted sprite puts it down. A click on another one first drops
            // the sprite being carried, so no more than one is dragged.
            if (hit == m_draggedSprite) {
                Drop(hit);
            } else {
                if (m_draggedSprite)
                    Drop(m_draggedSprite);
                PickUp(hit, hit->X() - x, hit->Y() - y);
            }
        } else {
            Drop(hit);
        }
        m_pressedSprite = nullptr;
        return true;
    }
    default:
        return false;
    }
}

bool TKVBaseSpriteForm::MovedPastDragThreshold(QPoint point, intptr_t keys) const
{
    if (!m_pressPoint || !m_pressedSprite || m_pressedSprite == m_draggedSprite)
        return false;
    // No button is held any more, so the release went elsewhere and the press must not turn into a
    // drag.
    if ((keys & (MK_LBUTTON | MK_RBUTTON)) == 0)
        return false;
    const QPoint moved = point - *m_pressPoint;
    // Squares are compared to avoid a root: the limit is 16, so a move by (4, 0) gives 16 and does
    // not lift, while (3, 3) gives 18 and does.
    return QPoint::dotProduct(moved, moved) > DragThreshold * DragThreshold;
}

void TKVBaseSpriteForm::LiftPressedSprite(intptr_t keys)
{
    // MovedPastDragThreshold has made sure that the point is set.
    const QPoint at = *m_pressPoint;
    // A real release message no longer carries the flag of its own button, so it is taken out here
    // too.
    const intptr_t released = m_pressRelease == WM_LBUTTONUP ? MK_LBUTTON : MK_RBUTTON;
    m_pressPoint.reset();
    // This release clears m_pressedSprite, so the real one that follows drops the sprite without a
    // second Click.
    Perform(m_pressRelease, keys & ~released, MakeLParam(at.x(), at.y()));
}

bool TKVBaseSpriteForm::HandleSetCursor()
{
    if (!m_mouseActive)
        return false;
    return UpdateHover(m_lastPointer ? *m_lastPointer : TMouse::GetCursorPos(*this));
}

bool TKVBaseSpriteForm::UpdateHover(QPoint point)
{
    // While an application-wide cursor is set, the hover sprite is left unchanged and gets no
    // events.
    if (Application().ScreenCursor() != crDefault)
        return false;
    TKVSprite* hit = SpriteAt(point, true);
    if (hit != m_hoverSprite) {
        if (TKVSprite* old = m_hoverSprite) {
            // Cleared before the call, so a handler that gets back here does not send the move-out
            // twice.
            m_hoverSprite = nullptr;
            old->MouseMoveOut();
        }
        m_hoverSprite = hit;
        if (hit)
            hit->MouseMoveIn();
    }
    // Tests the member rather than the local hit, because SpriteDestroyed may have cleared it
    // during MouseMoveIn.
    if (m_hoverSprite && m_hoverSprite->Cursor() != 0) {
        ApplyCursor(m_hoverSprite->Cursor());
        return true;
    }
    return false;
}

void TKVBaseSpriteForm::PaintHandler(const QRect& dirty)
{
    TKVSpriteControl* control = SpriteControl();
    // The control has moved: its new origin is taken over and the whole form is painted afresh. A
    // waiting show event stays pending, since this pass paints nothing.
    if (control->Left() != control->OriginX() || control->Top() != control->OriginY()) {
        control->SetOrigin(control->Left(), control->Top());
        Invalidate();
        return;
    }
    {
        // The update ends before the lock is released, and both are gone before the show event
        // below runs.
        TKVControlLock lock(control);
        TKVSpriteBackground* background = control->SpriteBackground();
        TKVBackgroundUpdate update(background);
        if (background->Width() != ClientWidth() || background->Height() != ClientHeight())
            control->SetSize(ClientWidth(), ClientHeight());
        const QRect area = dirty & ClientRect();
        if (!area.isEmpty() && !background->Empty()) {
            background->AddDirty(TKVRect::FromQRect(area));
            // The form and its graphic controls paint into the composition
            // bitmap; what they leave unpainted stays transparent.
            QImage& image = background->Image();
            // The bottom of a QRect is its last row, not one past it, hence the inclusive
            // comparison.
            for (int row = area.top(); row <= area.bottom(); ++row) {
                auto* line = reinterpret_cast<uint32_t*>(image.scanLine(row)) + area.left();
                KVPixelSpans::Fill(line, size_t(area.width()), TransparentPixel);
            }
            background->Changed();
            TCanvas canvas(&image);
            // Keeps the controls from painting over rows and columns that were not cleared in this
            // pass.
            canvas.SetClipRect(area);
            PaintControls(canvas, area);
        }
    }
    if (m_showPending) {
        // Reset before the handler runs, so a paint it causes does not raise the show event again.
        m_showPending = false;
        m_mouseActive = true;
        TForm::DoShow();
    }
}

void TKVBaseSpriteForm::DoShow()
{
    // The show event waits for the first complete paint.
    m_showPending = true;
    m_mouseActive = false;
    AbandonPointerState();
}

void TKVBaseSpriteForm::DoHide()
{
    // A form hidden before its first complete paint loses the waiting show event.
    m_showPending = false;
    m_mouseActive = false;
    AbandonPointerState();
    TForm::DoHide();
}
