// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TForm.h"

#include "platform/TApplication.h"
#include "platform/TDirectPresenter.h"
#include "platform/TFormWidget.h"
#include "platform/TGraphicControl.h"
#include "platform/TMouse.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

TForm::TForm(TComponent* owner)
    : TComponent(owner)
    , m_widget(new TFormWidget(this))
{
    m_surface = QImage(DefaultWidth, DefaultHeight, QImage::Format_RGB32);
    m_surface.fill(ColorToQRgb(m_color));
    m_canvas.SetImage(&m_surface);
    m_marginColor = m_color;
    m_widget->resize(DefaultWidth, DefaultHeight);
    RecomputePresentation();
}

TForm::~TForm()
{
    *m_life = false;
    // A ShowModal still waiting further up the stack gets out of its loop this way, finds m_life
    // false and returns without touching a member.
    if (m_modalLoop)
        m_modalLoop->quit();
    // Owned controls refer back to the form: delete them while it is whole.
    DestroyComponents();
    for (TGraphicControl* control : std::vector<TGraphicControl*>(m_controls))
        control->SetParent(nullptr);
    // SetParent erases the child from m_childForms, so the loop runs over a copy. It also
    // unparents the child's widget, which Qt would otherwise delete together with this form's
    // widget.
    for (TForm* child : std::vector<TForm*>(m_childForms))
        child->SetParent(nullptr);
    if (m_parent)
        m_parent->m_childForms.erase(std::find(m_parent->m_childForms.begin(), m_parent->m_childForms.end(), this));
    TMouse::FormDestroyed(this);
    Application().FormDestroyed(this);
    if (m_widget) {
        m_widget->Detach();
        // The widget may be inside one of its own event handlers right now.
        m_widget->hide();
        m_widget->deleteLater();
    }
}

QWidget* TForm::Widget() const { return m_widget; }

intptr_t TForm::Perform(uint32_t msg, intptr_t wparam, intptr_t lparam)
{
    // The message is handled before Perform returns, and the form may be gone by then. The result
    // can still be read because the message lives on the stack.
    TMessage message { msg, wparam, lparam, 0 };
    WndProc(message);
    return message.Result;
}

void TForm::WndProc(TMessage& message) { Dispatch(message); }

void TForm::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        RouteMouse(message);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        HandleKey(message);
        break;
    case WM_SETCURSOR:
        HandleSetCursor(message);
        break;
    case WM_MOUSELEAVE:
        UpdateHover(nullptr);
        break;
    case WM_SHOWWINDOW:
        if (message.WParam)
            DoShow();
        else
            DoHide();
        break;
    case WM_ACTIVATE:
        if (message.WParam != WA_INACTIVE)
            Activate();
        else
            Deactivate();
        break;
    case WM_SIZE:
        Resize();
        break;
    case WM_CLOSE:
        Close();
        break;
    default:
        break;
    }
}

void TForm::SetCaption(const QString& caption)
{
    m_caption = caption;
    if (m_widget)
        m_widget->setWindowTitle(caption);
}

void TForm::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    // Until SetMarginColor has given the margin a colour of its own, it follows the form's.
    if (m_marginFollowsColor)
        m_marginColor = color;
    Invalidate();
    if (m_widget)
        m_widget->update();
}

void TForm::SetMarginColor(TColor color)
{
    m_marginColor = color;
    m_marginFollowsColor = false;
    if (m_widget)
        m_widget->update();
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    ApplyWindowFlags();
}

void TForm::SetWindowState(TWindowState state)
{
    m_windowState = state;
    // A hidden form only stores the state; Show applies it later through ShowWidgetState.
    if (Visible())
        ShowWidgetState();
}

void TForm::SetAlign(TAlign align)
{
    m_align = align;
    if (m_parent)
        m_parent->LayoutChildren();
}

void TForm::SetFont(const TFont& font)
{
    m_font = font;
    for (TGraphicControl* control : m_controls)
        if (control->ParentFont())
            control->Changed();
}

void TForm::SetCursor(int cursor)
{
    m_cursor = cursor;
    ApplyCursor(cursor);
}

// Changes what the widget shows and leaves m_cursor alone, so HandleSetCursor can show a control's
// cursor and later return to the form's.
void TForm::ApplyCursor(int cursor)
{
    if (m_widget)
        m_widget->setCursor(Application().Cursors().Cursor(cursor));
}

// These are widget pixels, which differ from the client size when the surface is shown scaled.
// Without a widget they read as 0.
int TForm::Left() const { return m_widget ? m_widget->x() : 0; }
int TForm::Top() const { return m_widget ? m_widget->y() : 0; }
int TForm::Width() const { return m_widget ? m_widget->width() : 0; }
int TForm::Height() const { return m_widget ? m_widget->height() : 0; }

void TForm::SetBounds(int left, int top, int width, int height)
{
    if (!m_widget)
        return;
    width = std::max(1, width);
    height = std::max(1, height);
    // Such a window is held at one size by equal minimum and maximum sizes. They have to change
    // before setGeometry, which would otherwise be limited to the old size.
    if (!m_parent && (m_borderStyle == TBorderStyle::bsSingle || m_borderStyle == TBorderStyle::bsDialog))
        m_widget->setFixedSize(width, height);
    m_widget->setGeometry(left, top, width, height);
}

void TForm::SetClientSize(int width, int height)
{
    if (width <= 0 || height <= 0 || (width == ClientWidth() && height == ClientHeight()))
        return;
    // The old picture stays at the top left and added space takes the form's colour. Going from
    // 100 x 100 to 150 x 80 adds 50 columns and drops the bottom 20 rows.
    QImage surface(width, height, QImage::Format_RGB32);
    surface.fill(ColorToQRgb(m_color));
    TCanvas(&surface).Draw(0, 0, m_surface);
    m_surface = std::move(surface);
    m_canvas.SetImage(&m_surface);
    // A child that fills its parent and a window that isn't in its normal state keep their widget
    // size; there the new surface is only fitted in afresh.
    if (!(m_parent && m_align == TAlign::alClient) && m_windowState == TWindowState::wsNormal)
        SetBounds(Left(), Top(), width, height);
    RecomputePresentation();
    Invalidate();
}

QPoint TForm::ClientToScreen(QPoint client) const
{
    return m_widget ? m_widget->mapToGlobal(m_presentation.LogicalToDevice(client)) : client;
}

QPoint TForm::ScreenToClient(QPoint screen) const
{
    return m_widget ? m_presentation.DeviceToLogical(m_widget->mapFromGlobal(screen)) : screen;
}

void TForm::SetParent(TForm* parent)
{
    if (parent == m_parent || parent == this)
        return;
    if (m_parent) {
        auto& siblings = m_parent->m_childForms;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    m_parent = parent;
    if (m_parent)
        m_parent->m_childForms.push_back(this);
    // QWidget::setParent hides the widget, and ApplyWindowFlags shows it again when m_visible is
    // set. The layout comes last, once the widget sits in the new parent.
    if (m_widget) {
        m_widget->setParent(m_parent ? m_parent->m_widget.data() : nullptr);
        ApplyWindowFlags();
    }
    if (m_parent)
        m_parent->LayoutChildren();
}

void TForm::ApplyWindowFlags()
{
    if (!m_widget)
        return;
    Qt::WindowFlags flags = m_parent ? Qt::Widget : Qt::Window;
    if (!m_parent) {
        if (m_borderStyle == TBorderStyle::bsNone)
            flags |= Qt::FramelessWindowHint;
        else if (m_borderStyle == TBorderStyle::bsDialog)
            flags |= Qt::Dialog;
    }
    // Changing the flags hides the window; show it again as it was.
    m_widget->setWindowFlags(flags);
    // Lifts the limits that setFixedSize left behind. Without this, a form that changed to a
    // sizeable border or became a child would stay stuck at its old size.
    if (m_parent || !(m_borderStyle == TBorderStyle::bsSingle || m_borderStyle == TBorderStyle::bsDialog)) {
        m_widget->setMinimumSize(0, 0);
        m_widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (m_visible)
        ShowWidgetState();
}

void TForm::ShowWidgetState()
{
    if (!m_widget)
        return;
    // Minimized, maximized and full screen are states of top-level windows, so a child is simply
    // shown.
    if (m_parent) {
        m_widget->show();
        return;
    }
    switch (m_windowState) {
    case TWindowState::wsMinimized:
        m_widget->showMinimized();
        break;
    case TWindowState::wsMaximized:
        m_widget->showMaximized();
        break;
    case TWindowState::wsFullScreen:
        m_widget->showFullScreen();
        break;
    default:
        m_widget->showNormal();
        break;
    }
}

void TForm::LayoutChildren()
{
    if (!m_widget)
        return;
    for (TForm* child : m_childForms)
        if (child->m_align == TAlign::alClient && child->m_widget)
            child->m_widget->setGeometry(m_widget->rect());
}

void TForm::RecomputePresentation()
{
    // Has to be redone whenever the surface or the widget changes size, because ClientToScreen,
    // ScreenToClient and UpdateRect all convert through it.
    m_presentation = TPresentation(m_surface.size(), m_widget ? m_widget->size() : m_surface.size());
    if (m_widget)
        m_widget->update();
}

void TForm::WidgetResized()
{
    // The presentation and the aligned children are brought up to date first, so an OnResize
    // handler already finds the new sizes in place.
    RecomputePresentation();
    LayoutChildren();
    Perform(WM_SIZE, 0, MakeLParam(Width(), Height()));
}

bool TForm::Visible() const { return m_visible; }

void TForm::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void TForm::Show()
{
    if (!m_visible) {
        // Set before the widget is shown and OnShow runs, so a nested Show from either goes
        // straight to BringToFront.
        m_visible = true;
        ShowWidgetState();
        const auto life = m_life;
        Perform(WM_SHOWWINDOW, 1, 0);
        if (!*life)
            return;
        Invalidate();
    }
    BringToFront();
}

void TForm::Hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    if (m_widget)
        m_widget->hide();
    // The mouse is given up before OnHide runs, or a hidden form would go on receiving it.
    if (TMouse::GetCapture() == this)
        TMouse::ReleaseCapture();
    m_captureControl = nullptr;
    const auto life = m_life;
    Perform(WM_SHOWWINDOW, 0, 0);
    // Hiding a modal form from elsewhere ends its loop. ShowModal clears m_modalLoop before its
    // own Hide, so that call skips this.
    if (*life && m_modalLoop)
        m_modalLoop->quit();
}

TModalResult TForm::ShowModal()
{
    if (m_modalLoop || !m_widget)
        return mrCancel;
    m_modalResult = mrNone;
    if (!m_parent)
        m_widget->setWindowModality(Qt::ApplicationModal);
    const auto life = m_life;
    QEventLoop loop;
    m_modalLoop = &loop;
    Show();
    if (!*life)
        return mrCancel;
    // OnShow may already have set a result, hidden the form or ended the program. A quit() sent
    // before exec() has no effect, so the loop must not start in those cases.
    if (m_modalResult == mrNone && m_visible && !Application().Terminated())
        loop.exec();
    if (!*life)
        return mrCancel;
    m_modalLoop = nullptr;
    // Having no result by now means that the form was hidden or the loop ended without an answer,
    // which counts as cancel.
    if (m_modalResult == mrNone)
        m_modalResult = mrCancel;
    // Copied first because Hide runs OnHide, which may change m_modalResult or delete the form.
    const TModalResult result = m_modalResult;
    Hide();
    // Qt only takes a change of modality from a hidden window.
    if (*life && m_widget) {
        m_widget->hide();
        m_widget->setWindowModality(Qt::NonModal);
    }
    return result;
}

void TForm::SetModalResult(TModalResult result)
{
    m_modalResult = result;
    if (result != mrNone && m_modalLoop)
        m_modalLoop->quit();
}

void TForm::Close()
{
    const auto life = m_life;
    // OnCloseQuery can refuse or delete the form; either way nothing more may be done with it
    // here.
    if (!CloseQuery() || !*life)
        return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (!*life || action == TCloseAction::caNone)
        return;
    // A modal form isn't hidden here: setting the result ends the loop and ShowModal does the
    // hiding, whatever the action was. A result set earlier, such as mrOk, is kept.
    if (m_modalLoop) {
        SetModalResult(m_modalResult == mrNone ? mrCancel : m_modalResult);
        return;
    }
    // Closing the main form ends the program for any action except caNone, which has already
    // returned above.
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caMinimize:
        if (m_widget)
            m_widget->showMinimized();
        break;
    case TCloseAction::caFree:
        Hide();
        Release();
        break;
    default:
        Hide();
        break;
    }
}

void TForm::Release()
{
    // Posted instead of deleting at once, since Release may be called, through Close, from inside
    // one of the form's own event handlers, which has to return first.
    if (m_widget)
        QCoreApplication::postEvent(m_widget, new QEvent(TFormWidget::ReleaseRequestType()));
}

void TForm::BringToFront()
{
    if (!m_widget)
        return;
    m_widget->raise();
    if (!m_parent && m_visible)
        m_widget->activateWindow();
}

void TForm::SetFocus()
{
    if (!m_widget)
        return;
    if (!m_parent)
        m_widget->activateWindow();
    m_widget->setFocus(Qt::OtherFocusReason);
}

bool TForm::Focused() const { return m_widget && m_widget->hasFocus(); }

void TForm::Invalidate() { InvalidateRect(ClientRect()); }

void TForm::InvalidateRect(const QRect& rect)
{
    const QRect clipped = rect.intersected(ClientRect());
    if (clipped.isEmpty())
        return;
    m_invalid += clipped;
    SchedulePaint();
}

void TForm::SchedulePaint()
{
    // While a request is pending, further InvalidateRect calls only add to m_invalid, so many
    // small changes lead to one paint.
    if (m_paintPosted || !m_widget)
        return;
    m_paintPosted = true;
    // Like a system paint, it waits behind the messages already queued.
    QCoreApplication::postEvent(m_widget, new QEvent(TFormWidget::PaintRequestType()), Qt::LowEventPriority);
}

void TForm::Update()
{
    const QRect rect = m_invalid.boundingRect().intersected(ClientRect());
    m_invalid = QRegion();
    if (rect.isEmpty())
        return;
    m_paintRect = rect;
    const auto life = m_life;
    // A direct call: painting is the form's own business, not a message
    // every WndProc on the way would have to pass on.
    PaintHandler(rect);
    if (*life)
        m_paintRect = QRect();
}

// Shows pixels the surface already holds and draws nothing on it. With now set, the direct copy is
// tried first and repaint() is the fallback; otherwise Qt gathers the area into a later paint
// event.
void TForm::UpdateRect(const QRect& rect, bool now)
{
    if (!m_widget || rect.isEmpty())
        return;
    const QRect logical = rect.intersected(ClientRect());
    if (now && TDirectPresenter::Present(*m_widget, m_surface, m_presentation, logical))
        return;
    const QRect device = m_presentation.LogicalToDevice(logical);
    if (now)
        m_widget->repaint(device);
    else
        m_widget->update(device);
}

void TForm::PaintHandler(const QRect& dirty)
{
    // The surface is built from back to front: background, the form's own Paint, then the
    // controls. The widget is asked to show the area only after that, so half-drawn states stay
    // off the window.
    m_canvas.SetClipRect(dirty);
    m_canvas.SetOrigin(QPoint());
    m_canvas.Brush = TBrush { m_color, TBrushStyle::bsSolid };
    m_canvas.FillRect(dirty);
    m_canvas.SetClipRect(QRect());
    PaintControls(m_canvas, dirty);
    UpdateRect(dirty);
}

void TForm::PaintControls(TCanvas& target, const QRect& rect)
{
    const QPoint savedOrigin = target.Origin();
    const QRect savedClip = target.ClipRect();
    const QRect area = rect.intersected(ClientRect());
    if (!area.isEmpty()) {
        target.SetOrigin(QPoint());
        target.SetClipRect(area.intersected(savedClip));
        Paint(target);
        // Later controls cover earlier ones, which is why ControlAtPos searches from the end. The
        // copy keeps the iteration valid if a control's Paint changes the list.
        for (TGraphicControl* control : std::vector<TGraphicControl*>(m_controls)) {
            if (!control->Visible())
                continue;
            const QRect clip = control->BoundsRect().intersected(area).intersected(savedClip);
            if (clip.isEmpty())
                continue;
            // The control draws in its own coordinates: for one placed at 30,40, its 0,0 lands
            // there. The clip is still given in form coordinates.
            target.SetOrigin(control->BoundsRect().topLeft());
            target.SetClipRect(clip);
            target.Font = control->Font();
            control->Paint(target);
        }
    }
    target.SetOrigin(savedOrigin);
    target.SetClipRect(savedClip);
}

void TForm::Paint(TCanvas& canvas)
{
    if (OnPaint)
        OnPaint(this, canvas);
}

void TForm::AddControl(TGraphicControl* control)
{
    m_controls.push_back(control);
    if (control->Visible())
        InvalidateRect(control->BoundsRect());
}

void TForm::RemoveControl(TGraphicControl* control)
{
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it == m_controls.end())
        return;
    m_controls.erase(it);
    // Neither pointer may outlive the control's place in the list, as RouteMouse and UpdateHover
    // call through them without looking it up.
    if (m_captureControl == control)
        m_captureControl = nullptr;
    if (m_hoverControl == control)
        m_hoverControl = nullptr;
    if (control->Visible())
        InvalidateRect(control->BoundsRect());
}

void TForm::MoveControl(TGraphicControl* control, bool toFront)
{
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it == m_controls.end())
        return;
    m_controls.erase(it);
    if (toFront)
        m_controls.push_back(control);
    else
        m_controls.insert(m_controls.begin(), control);
    if (control->Visible())
        InvalidateRect(control->BoundsRect());
}

TGraphicControl* TForm::ControlAtPos(QPoint point, bool allowDisabled) const
{
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TGraphicControl* control = *it;
        if (!control->Visible() || (!allowDisabled && !control->Enabled()))
            continue;
        if (control->BoundsRect().contains(point)) {
            // The rectangle is only a first test. HitTest, asked in the control's own coordinates,
            // can let the point fall through to a control below.
            const QPoint local = control->ParentToClient(point);
            if (control->HitTest(local.x(), local.y()))
                return control;
        }
    }
    return nullptr;
}

void TForm::SetCaptureControl(TGraphicControl* control)
{
    m_captureControl = (control && control->Parent() == this) ? control : nullptr;
}

void TForm::Broadcast(TMessage& message)
{
    for (TGraphicControl* control : std::vector<TGraphicControl*>(m_controls)) {
        // An earlier handler may have removed controls that are still in the copy, so each is
        // looked up in the live list before its pointer is used.
        if (std::find(m_controls.begin(), m_controls.end(), control) == m_controls.end())
            continue;
        control->WndProc(message);
        if (message.Result != 0)
            break;
    }
}

void TForm::SetTimer(int id, int milliseconds)
{
    // Setting an id again replaces its timer, and a time of 0 or less just stops it. The map leads
    // from the form's id to the one Qt gave.
    KillTimer(id);
    if (m_widget && milliseconds > 0)
        m_timers[id] = m_widget->startTimer(milliseconds, Qt::PreciseTimer);
}

void TForm::KillTimer(int id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    if (m_widget)
        m_widget->killTimer(it->second);
    m_timers.erase(it);
}

namespace {

bool IsButtonDown(uint32_t msg)
{
    // In Win32 a double-click message takes the place of the second press, so it counts as a press
    // here.
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_LBUTTONDBLCLK
        || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
}

bool IsButtonUp(uint32_t msg) { return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP; }

}

void TForm::UpdateHover(TGraphicControl* control)
{
    if (control == m_hoverControl)
        return;
    TGraphicControl* previous = m_hoverControl;
    // Changed before the leaving control is told, because its handler may delete the form, remove
    // the new control or move the hover again. The test below catches each of these.
    m_hoverControl = control;
    const auto life = m_life;
    if (previous)
        previous->SetMouseInside(false);
    if (*life && m_hoverControl == control && control)
        control->SetMouseInside(true);
}

void TForm::RouteMouse(TMessage& message)
{
    const QPoint point(LParamX(message.LParam), LParamY(message.LParam));
    const auto life = m_life;
    if (message.Msg == WM_MOUSEMOVE) {
        // Disabled controls take part in hovering, while the target chosen below must be enabled
        // unless it holds the capture.
        UpdateHover(ControlAtPos(point, true));
        if (!*life)
            return;
    }
    TGraphicControl* target = m_captureControl ? m_captureControl : ControlAtPos(point, false);
    if (!target) {
        HandleMouse(message);
        return;
    }
    if (IsButtonDown(message.Msg) && (target->ControlStyle() & csCaptureMouse))
        m_captureControl = target;
    // The control gets a copy with its own coordinates, so the caller's message stays in form
    // coordinates and only Result is carried back.
    TMessage local = message;
    const QPoint client = target->ParentToClient(point);
    local.LParam = MakeLParam(client.x(), client.y());
    target->WndProc(local);
    message.Result = local.Result;
    if (!*life)
        return;
    // Capture lasts until the last button is up: releasing the left one while WParam still holds
    // MK_RBUTTON keeps it.
    if (IsButtonUp(message.Msg) && (message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
        m_captureControl = nullptr;
}

void TForm::HandleMouse(TMessage& message)
{
    const int x = LParamX(message.LParam);
    const int y = LParamY(message.LParam);
    const TShiftState shift = KeysToShiftState(message.WParam);
    const auto life = m_life;
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
        m_formClicked = true;
        MouseDown(TMouseButton::mbLeft, shift, x, y);
        break;
    case WM_LBUTTONDBLCLK:
        DblClick();
        if (*life)
            MouseDown(TMouseButton::mbLeft, shift | ssDouble, x, y);
        break;
    case WM_LBUTTONUP:
        if (m_formClicked) {
            m_formClicked = false;
            if (ClientRect().contains(x, y))
                Click();
        }
        if (*life)
            MouseUp(TMouseButton::mbLeft, shift, x, y);
        break;
    default:
        HandleOtherButtons(message.Msg, shift, x, y);
        break;
    }
}

void TForm::HandleKey(TMessage& message)
{
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    if (message.Msg == WM_CHAR) {
        QChar key(char16_t(message.WParam));
        KeyPress(key);
        // The handler may have changed the key, so it goes back to the sender in WParam. The
        // message isn't part of the form, so this holds even if the handler deleted it.
        message.WParam = key.unicode();
        return;
    }
    int key = int(message.WParam);
    if (message.Msg == WM_KEYDOWN)
        KeyDown(key, shift);
    else
        KeyUp(key, shift);
    message.WParam = key;
}

void TForm::HandleSetCursor(TMessage& message)
{
    // Outside the client area, or while a screen cursor is set, Result stays 0 and the widget's
    // cursor is left alone.
    if ((message.LParam & 0xFFFF) != HTCLIENT || Application().ScreenCursor() != crDefault)
        return;
    const QPoint point = m_widget ? m_widget->LastMousePos() : QPoint();
    TGraphicControl* control = ControlAtPos(point, true);
    // A control whose cursor is crDefault takes the form's. Disabled controls count here too.
    ApplyCursor(control && control->Cursor() != crDefault ? control->Cursor() : m_cursor);
    message.Result = 1;
}

void TForm::KeyDown(int& key, TShiftState shift)
{
    // The key is a reference, so a change made by the handler travels back to HandleKey and from
    // there into WParam.
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TForm::KeyUp(int& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TForm::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TForm::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

void TForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

bool TForm::CloseQuery()
{
    // Without a handler the form may close. A handler refuses by clearing the flag, and Close then
    // stops before DoClose.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& action)
{
    // Without a handler the action stays as Close set it, caHide.
    if (OnClose)
        OnClose(this, action);
}
