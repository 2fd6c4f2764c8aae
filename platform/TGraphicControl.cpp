// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TGraphicControl.h"

#include "platform/TForm.h"

// Holds a windowless control's state and turns messages into handler calls. Most setters return
// early when nothing changes; otherwise they store the value, notify through Perform where a
// message exists for it, and ask the parent form to redraw the control's rectangle. Messages enter
// through WndProc, which unpacks them and picks the handler. Without a parent the state still
// changes, but no redraw is requested.
TGraphicControl::TGraphicControl(TComponent* owner)
    : TComponent(owner)
{
    if (auto* form = dynamic_cast<TForm*>(owner))
        SetParent(form);
}

// Leaves the form while the object still exists, so RemoveControl gets a valid pointer.
TGraphicControl::~TGraphicControl() { SetParent(nullptr); }

void TGraphicControl::SetParent(TForm* parent)
{
    if (parent == m_parent)
        return;
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = parent;
    // Pointer state belongs to the old form: a press begun there must not become a click on the
    // new one. No leave message is sent.
    m_mouseInside = false;
    m_clicked = false;
    if (m_parent)
        m_parent->AddControl(this);
}

void TGraphicControl::SetBounds(int left, int top, int width, int height)
{
    const QRect bounds(left, top, std::max(0, width), std::max(0, height));
    if (bounds == m_bounds)
        return;
    // Moving from left 10 to 50 needs both places redrawn, so the old rectangle is invalidated
    // before it is overwritten.
    if (m_parent && m_visible)
        m_parent->InvalidateRect(m_bounds);
    m_bounds = bounds;
    Invalidate();
}

void TGraphicControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Calls the form directly because Invalidate skips a hidden control, which would leave its
    // picture on the form after hiding.
    if (m_parent)
        m_parent->InvalidateRect(m_bounds);
    Perform(CM_VISIBLECHANGED, visible);
}

void TGraphicControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Perform(CM_ENABLEDCHANGED);
    Changed();
}

void TGraphicControl::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

const TFont& TGraphicControl::Font() const { return (m_parentFont && m_parent) ? m_parent->Font() : m_font; }

void TGraphicControl::SetFont(const TFont& font)
{
    m_font = font;
    m_parentFont = false;
    Perform(CM_FONTCHANGED);
    Changed();
}

void TGraphicControl::SetParentFont(bool parentFont)
{
    if (parentFont == m_parentFont)
        return;
    // Copies the form's font before letting go of it, so the control keeps its look.
    if (!parentFont && m_parent)
        m_font = m_parent->Font();
    m_parentFont = parentFont;
    Changed();
}

void TGraphicControl::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Perform(CM_TEXTCHANGED);
    Changed();
}

void TGraphicControl::BringToFront()
{
    if (m_parent)
        m_parent->MoveControl(this, true);
}

void TGraphicControl::SendToBack()
{
    if (m_parent)
        m_parent->MoveControl(this, false);
}

void TGraphicControl::Invalidate()
{
    if (m_parent && m_visible)
        m_parent->InvalidateRect(m_bounds);
}

void TGraphicControl::Repaint()
{
    Invalidate();
    if (m_parent)
        m_parent->Update();
}

bool TGraphicControl::HitTest(int x, int y) const { return ClientRect().contains(x, y); }

intptr_t TGraphicControl::Perform(uint32_t msg, intptr_t wparam, intptr_t lparam)
{
    TMessage message { msg, wparam, lparam, 0 };
    WndProc(message);
    return message.Result;
}

void TGraphicControl::WndProc(TMessage& message)
{
    const int x = LParamX(message.LParam);
    const int y = LParamY(message.LParam);
    const TShiftState shift = KeysToShiftState(message.WParam);
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
        if (m_style & csClickEvents)
            m_clicked = true;
        MouseDown(TMouseButton::mbLeft, shift, x, y);
        break;
    case WM_LBUTTONDBLCLK:
        // A double click arrives as down, up, double, up. With csDoubleClicks the second press
        // leaves m_clicked unset, so Click and DblClick run once each; without it, Click runs
        // twice.
        if (m_style & csDoubleClicks) {
            DblClick();
            MouseDown(TMouseButton::mbLeft, shift | ssDouble, x, y);
        } else {
            if (m_style & csClickEvents)
                m_clicked = true;
            MouseDown(TMouseButton::mbLeft, shift, x, y);
        }
        break;
    case WM_LBUTTONUP:
        // A click needs the press and the release both on the control.
        if (m_clicked) {
            // Cleared first, so a message handled inside Click finds no press pending.
            m_clicked = false;
            if (ClientRect().contains(x, y))
                Click();
        }
        MouseUp(TMouseButton::mbLeft, shift, x, y);
        break;
    case CM_MOUSEENTER:
        MouseEnter();
        break;
    case CM_MOUSELEAVE:
        MouseLeave();
        break;
    default:
        HandleOtherButtons(message.Msg, shift, x, y);
        break;
    }
}

void TGraphicControl::Paint(TCanvas&) { }

void TGraphicControl::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TGraphicControl::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TGraphicControl::SetMouseInside(bool inside)
{
    if (inside == m_mouseInside)
        return;
    // Stored before the message goes out, so handlers already read the new MouseInside.
    m_mouseInside = inside;
    Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE);
}
