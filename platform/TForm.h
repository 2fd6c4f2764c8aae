// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window of the program. It receives everything that happens to it as
// TMessage records through WndProc, whose default handling calls the
// overridable handlers (MouseDown, KeyDown ...). The form keeps an
// off-screen 32-bit image of its fixed logical surface: Update calls
// PaintHandler, which repaints the invalid part of that image (the form's own
// painting, then its graphic controls), and the window shows the image scaled
// to its size. A form can be
// placed borderless inside another form (the host).

#include "platform/TCanvas.h"
#include "platform/TComponent.h"
#include "platform/TMessages.h"
#include "platform/TMouseHandlers.h"
#include "platform/TPresentation.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QEventLoop;
class QWidget;
class TFormWidget;
class TGraphicControl;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized, wsFullScreen };
enum class TAlign { alNone, alClient };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// Hit-test code in the low word of WM_SETCURSOR's LParam.
constexpr int HTCLIENT = 1;

class TForm : public TComponent, public TMouseHandlers<TForm> {
public:
    using TKeyEvent = std::function<void(TForm* sender, int& key, TShiftState shift)>;
    using TKeyPressEvent = std::function<void(TForm* sender, QChar& key)>;
    using TPaintEvent = std::function<void(TForm* sender, TCanvas& canvas)>;
    using TCloseEvent = std::function<void(TForm* sender, TCloseAction& action)>;
    using TCloseQueryEvent = std::function<void(TForm* sender, bool& canClose)>;

    static constexpr int DefaultWidth = 640;
    static constexpr int DefaultHeight = 480;

    explicit TForm(TComponent* owner = nullptr);
    ~TForm() override;

    // Messages. WndProc sees every message first; the default handling
    // (Dispatch) calls the handlers below. Perform delivers synchronously.
    virtual void WndProc(TMessage& message);
    void Dispatch(TMessage& message);
    intptr_t Perform(uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);

    // Window.
    QWidget* Widget() const;
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // The colour around the scaled surface when the window is larger than it.
    TColor MarginColor() const { return m_marginColor; }
    void SetMarginColor(TColor color);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState state);
    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool preview) { m_keyPreview = preview; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    // The cursor number (application cursor table) shown over the form.
    int Cursor() const { return m_cursor; }
    void SetCursor(int cursor);
    // Shows a cursor of the table over the form without changing Cursor.
    void ApplyCursor(int cursor);

    // Window geometry in device pixels (inside the host for a child form).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetBounds(int left, int top, int width, int height);

    // The logical surface. Setting it also sizes the window 1:1.
    int ClientWidth() const { return m_surface.width(); }
    int ClientHeight() const { return m_surface.height(); }
    QRect ClientRect() const { return m_surface.rect(); }
    void SetClientSize(int width, int height);
    const TPresentation& Presentation() const { return m_presentation; }
    // Logical client coordinates to and from global screen coordinates.
    QPoint ClientToScreen(QPoint client) const;
    QPoint ScreenToClient(QPoint screen) const;

    // The host this form is shown in, borderless (nullptr: a top-level window).
    TForm* Parent() const { return m_parent; }
    void SetParent(TForm* parent);
    const std::vector<TForm*>& ChildForms() const { return m_childForms; }

    bool Visible() const;
    void SetVisible(bool visible);
    void Show();
    void Hide();
    // Shows the form and runs a nested loop until ModalResult is set or the
    // form is hidden or closed; returns ModalResult (mrCancel when closed).
    TModalResult ShowModal();
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result);
    bool Modal() const { return m_modalLoop != nullptr; }
    // Asks CloseQuery, runs OnClose and carries out its action.
    void Close();
    // Deletes the form from the message loop, after the current message.
    void Release();
    void BringToFront();
    void SetFocus();
    bool Focused() const;

    // Painting.
    TCanvas& Canvas() { return m_canvas; }
    QImage& Surface() { return m_surface; }
    void Invalidate();
    void InvalidateRect(const QRect& rect);
    QRect InvalidRect() const { return m_invalid.boundingRect(); }
    // Repaints the invalid part now, through PaintHandler.
    void Update();
    // Shows a logical rectangle of the surface on the window: later (with the
    // window system's next refresh) or, with Now, before returning.
    void UpdateRect(const QRect& rect, bool now = false);
    // During PaintHandler: the logical rectangle being repainted.
    QRect PaintRect() const { return m_paintRect; }
    // Paints the form's own painting (Paint and OnPaint) and its visible
    // graphic controls, clipped to Rect, onto Target (whose origin is the
    // form's top-left). The background is not erased.
    void PaintControls(TCanvas& target, const QRect& rect);

    // Graphic controls, bottom first.
    const std::vector<TGraphicControl*>& Controls() const { return m_controls; }
    int ControlCount() const { return int(m_controls.size()); }
    template <class T> T* FindControlOfType() const
    {
        for (TGraphicControl* control : m_controls)
            if (auto* match = dynamic_cast<T*>(control))
                return match;
        return nullptr;
    }
    // The topmost visible control at a logical point; disabled ones only with AllowDisabled.
    TGraphicControl* ControlAtPos(QPoint point, bool allowDisabled = false) const;
    // The control that receives all mouse messages until the buttons are released.
    TGraphicControl* CaptureControl() const { return m_captureControl; }
    void SetCaptureControl(TGraphicControl* control);
    // Sends a message to every control (for example a button group notice).
    void Broadcast(TMessage& message);

    // Window timers that arrive as WM_TIMER with the id in WParam.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnResize;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TPaintEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void KeyUp(int& key, TShiftState shift);
    virtual void KeyPress(QChar& key);
    // The form's own painting, onto a canvas with the form's coordinates.
    virtual void Paint(TCanvas& canvas);
    // Repaints Dirty (logical) into the surface and shows it.
    virtual void PaintHandler(const QRect& dirty);
    virtual void Resize();
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoShow();
    virtual void DoHide();
    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& action);

private:
    friend class TFormWidget;
    friend class TGraphicControl;

    void AddControl(TGraphicControl* control);
    void RemoveControl(TGraphicControl* control);
    void MoveControl(TGraphicControl* control, bool toFront);
    void RouteMouse(TMessage& message);
    void UpdateHover(TGraphicControl* control);
    void HandleMouse(TMessage& message);
    void HandleKey(TMessage& message);
    void HandleSetCursor(TMessage& message);
    void SchedulePaint();
    void ApplyWindowFlags();
    void LayoutChildren();
    void RecomputePresentation();
    void WidgetResized();
    void WidgetDestroyed();
    void ShowWidgetState();

    QPointer<TFormWidget> m_widget;
    QImage m_surface;
    TCanvas m_canvas;
    TPresentation m_presentation;
    QRegion m_invalid;
    QRect m_paintRect;
    bool m_paintPosted = false;
    QString m_caption;
    TColor m_color = clBtnFace;
    TColor m_marginColor = clBlack;
    bool m_marginFollowsColor = true;
    TBorderStyle m_borderStyle = TBorderStyle::bsSizeable;
    TWindowState m_windowState = TWindowState::wsNormal;
    TAlign m_align = TAlign::alNone;
    bool m_keyPreview = false;
    TFont m_font;
    int m_cursor = 0;
    bool m_visible = false;
    TForm* m_parent = nullptr;
    std::vector<TForm*> m_childForms;
    std::vector<TGraphicControl*> m_controls;
    TGraphicControl* m_captureControl = nullptr;
    TGraphicControl* m_hoverControl = nullptr;
    TGraphicControl* m_clickControl = nullptr;
    QEventLoop* m_modalLoop = nullptr;
    TModalResult m_modalResult = mrNone;
    std::map<int, int> m_timers;
    int m_dispatchDepth = 0;
    // Expires when the form is deleted, so code that called out can tell.
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
    bool m_formClicked = false;
};
