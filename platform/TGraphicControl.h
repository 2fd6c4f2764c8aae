// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A control without a window of its own: the form it sits on paints it into
// the form's off-screen image and routes mouse messages to it. Coordinates
// are the form's logical pixels; a control's handlers get its own client
// coordinates. Controls are stacked in the order they were placed on the form
// (the last one on top) unless moved with BringToFront/SendToBack.

#include "platform/TCanvas.h"
#include "platform/TComponent.h"
#include "platform/TMessages.h"
#include "platform/TMouseHandlers.h"

#include <QRect>
#include <QString>
#include <functional>

class TForm;

// Control style flags.
using TControlStyle = uint32_t;
constexpr TControlStyle csCaptureMouse = 0x01; // keeps the mouse from button down to up
constexpr TControlStyle csClickEvents = 0x02; // a press and release inside clicks
constexpr TControlStyle csDoubleClicks = 0x04; // double clicks arrive as such
constexpr TControlStyle csOpaque = 0x08; // paints every pixel of its rectangle

class TGraphicControl : public TComponent, public TMouseHandlers<TGraphicControl> {
public:
    // A control owned by a form is also placed on it.
    explicit TGraphicControl(TComponent* owner = nullptr);
    ~TGraphicControl() override;

    TForm* Parent() const { return m_parent; }
    void SetParent(TForm* parent);

    int Left() const { return m_bounds.left(); }
    int Top() const { return m_bounds.top(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    QRect BoundsRect() const { return m_bounds; }
    QRect ClientRect() const { return QRect(0, 0, m_bounds.width(), m_bounds.height()); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // The control's font; with ParentFont it follows the form's font.
    const TFont& Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont);
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // A number in the application's cursor table; 0 leaves the form's cursor.
    int Cursor() const { return m_cursor; }
    void SetCursor(int cursor) { m_cursor = cursor; }
    // The short help shown while the pointer rests on the control; none when empty.
    const QString& Hint() const { return m_hint; }
    void SetHint(const QString& hint) { m_hint = hint; }
    TControlStyle ControlStyle() const { return m_style; }
    void SetControlStyle(TControlStyle style) { m_style = style; }
    // True while the pointer is over the control (between enter and leave).
    bool MouseInside() const { return m_mouseInside; }

    void BringToFront();
    void SendToBack();
    // Asks the form to repaint the control's rectangle later; Repaint does it now.
    void Invalidate();
    void Repaint();

    QPoint ClientToParent(QPoint point) const { return point + m_bounds.topLeft(); }
    QPoint ParentToClient(QPoint point) const { return point - m_bounds.topLeft(); }
    // Whether a point in client coordinates belongs to the control.
    virtual bool HitTest(int x, int y) const;

    // Messages from the form: mouse messages carry client coordinates.
    virtual void WndProc(TMessage& message);
    intptr_t Perform(uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);

    // Paints the control on a canvas whose origin is the control's top-left
    // and whose clip is the control's rectangle.
    virtual void Paint(TCanvas& canvas);

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Called when a property that changes the look changed.
    virtual void Changed() { Invalidate(); }

private:
    friend class TForm;
    void SetMouseInside(bool inside);

    TForm* m_parent = nullptr;
    QRect m_bounds { 0, 0, 0, 0 };
    bool m_visible = true;
    bool m_enabled = true;
    TColor m_color = clBtnFace;
    TFont m_font;
    bool m_parentFont = true;
    QString m_caption;
    int m_cursor = 0;
    QString m_hint;
    TControlStyle m_style = csCaptureMouse | csClickEvents | csDoubleClicks;
    bool m_clicked = false;
    bool m_mouseInside = false;
};
