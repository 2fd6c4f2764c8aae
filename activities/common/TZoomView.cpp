// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TZoomView.h"

#include "activities/common/TScenFormQuilo.h"
#include "activities/common/TScenPicture.h"
#include "controls/TKVFrame.h"
#include "platform/TPointerWatch.h"
#include "platform/TTimer.h"
#include "sprites/TKVRect.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps an enlarged copy of the form's surface round the pointer up to date. Pointer moves and
// repaints come in through PointerMoved and AreaPresented, which do no drawing but start the
// form's DelayTimer through ScheduleRefresh. Refresh, the timer's handler, stops the timer, draws
// the image and shows or hides frame and view together. Between Pause and Resume a due update is
// only noted in m_stale. The form's timer and OnPresented are in use from constructor to
// destructor, so the form must outlive this object.
constexpr int Columns = 25;
constexpr int Rows = 13;
// Columns and Rows times Scale must equal the view's Width and Height (25 x 4 = 100, 13 x 4 = 52):
// Magnify writes by the former into an image sized by the latter.
constexpr int Scale = 4;
constexpr int FrameBorder = 3;

bool SamePixels(const TKVSpriteBitmap& a, const TKVSpriteBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), size_t(a.Width()) * sizeof(uint32_t)) != 0)
            return false;
    return true;
}

}

TZoomView::TZoomView(TScenFormQuilo& form, int left, int top, int level)
    : m_form(form)
{
    m_frame = new TKVFrame(&form);
    m_frame->SetName(QStringLiteral("zoom_frame"));
    m_frame->SetBounds(left, top, Width + 2 * FrameBorder, Height + 2 * FrameBorder);
    m_frame->SetVisible(false);
    m_view = new TKVSpriteCreator(&form);
    m_view->SetName(QStringLiteral("zoom_sprite"));
    m_view->SetBounds(left + FrameBorder, top + FrameBorder, 0, 0);
    m_view->SetLevel(level);
    m_view->Sprite()->SetAutoTransparent(false);
    m_view->SetSpriteVisible(false);
    form.DelayTimer->SetEnabled(false);
    form.DelayTimer->SetInterval(Interval);
    form.DelayTimer->SetOnTimer([this](TTimer*) { Refresh(); });
    m_pointerFollower
        = std::make_unique<TPointerWatch>(form, [this](std::optional<QPoint> client) { PointerMoved(client); });
    // The handler already there is kept and called first. The destructor puts it back, so no other
    // handler should take over OnPresented in between.
    m_otherPresented = form.OnPresented;
    form.OnPresented = [this](const TKVRect& area) {
        if (m_otherPresented)
            m_otherPresented(area);
        AreaPresented(area);
    };
}

TZoomView::~TZoomView()
{
    // The timer and OnPresented hold lambdas that capture this object, so both are detached before
    // it goes.
    m_form.DelayTimer->SetEnabled(false);
    m_form.DelayTimer->SetOnTimer(nullptr);
    m_form.OnPresented = m_otherPresented;
}

void TZoomView::Show(bool on)
{
    m_on = on;
    // The place is taken from the frame again, so the view stays inside the border if the frame
    // has moved.
    m_view->SetBounds(m_frame->Left() + FrameBorder, m_frame->Top() + FrameBorder, 0, 0);
    // Motion tells where the pointer goes from here; where it is now is asked once.
    if (on)
        m_pointer = TPointerWatch::PointerOn(m_form);
    Refresh();
}

void TZoomView::Pause()
{
    m_paused = true;
    // A running timer means that a refresh is due; without this note, stopping the timer would
    // lose it.
    if (m_form.DelayTimer->Enabled())
        m_stale = true;
    m_form.DelayTimer->SetEnabled(false);
}

void TZoomView::Resume()
{
    // Cleared first, or ScheduleRefresh would only set m_stale again.
    m_paused = false;
    if (m_stale)
        ScheduleRefresh();
}

void TZoomView::Refresh()
{
    // Stopping the timer here makes it fire once for each scheduled refresh.
    m_form.DelayTimer->SetEnabled(false);
    m_stale = false;
    const bool magnify = MagnifiesAt(m_pointer);
    if (magnify) {
        auto image = std::make_unique<TKVSpriteBitmap>();
        image->SetSize(Width, Height, OutsideColor);
        Magnify(*m_pointer, *image);
        // An unchanged view is not shown again.
        const TKVSpriteBitmap* shown = TScenPicture::Image(*m_view->Sprite());
        if (!shown || !SamePixels(*shown, *image))
            TScenPicture::SetImage(*m_view->Sprite(), std::move(image));
    }
    // Comes after the new image is set, so the view does not appear with an old one.
    ShowParts(magnify);
}

void TZoomView::PointerMoved(std::optional<QPoint> client)
{
    if (client == m_pointer)
        return;
    // The old place counts too: when the pointer leaves the magnified area, a refresh is needed to
    // hide frame and view.
    const bool wasMagnifying = MagnifiesAt(m_pointer);
    m_pointer = client;
    if (wasMagnifying || MagnifiesAt(m_pointer))
        ScheduleRefresh();
}

void TZoomView::AreaPresented(const TKVRect& area)
{
    if (!m_pointer || !MagnifiesAt(m_pointer))
        return;
    const QRect shown = area.ToQRect();
    // The view's own showing changes nothing it magnifies.
    if (m_frame->BoundsRect().contains(shown) || !shown.intersects(SourceRect(*m_pointer)))
        return;
    ScheduleRefresh();
}

void TZoomView::ScheduleRefresh()
{
    if (!m_on)
        return;
    if (m_paused) {
        m_stale = true;
        return;
    }
    // A running count is left alone, so that steady motion still refreshes every Interval.
    if (!m_form.DelayTimer->Enabled())
        m_form.DelayTimer->SetEnabled(true);
}

bool TZoomView::MagnifiesAt(std::optional<QPoint> pointer) const
{
    // The order matters: the pointer is read and the function called only once both are known to
    // be set.
    return m_on && pointer && m_magnifyWhere && m_magnifyWhere(*pointer);
}

void TZoomView::ShowParts(bool visible)
{
    if (m_frame->Visible() != visible)
        m_frame->SetVisible(visible);
    if (m_view->SpriteVisible() != visible)
        m_view->SetSpriteVisible(visible);
}

QRect TZoomView::SourceRect(QPoint pointer)
{
    // The halves round down, which puts the pointer's pixel in the middle: 12 columns and 6 rows
    // on each side. For a pointer at (100, 50) the rectangle starts at (88, 44).
    return QRect(pointer.x() - Columns / 2, pointer.y() - Rows / 2, Columns, Rows);
}

void TZoomView::Magnify(QPoint pointer, TKVSpriteBitmap& image) const
{
    const QImage& screen = m_form.Surface();
    const uint32_t outside = TKVSpriteBitmap::ColorToPixel(OutsideColor);
    const QPoint corner = SourceRect(pointer).topLeft();
    for (int j = 0; j < Rows; ++j) {
        for (int i = 0; i < Columns; ++i) {
            const QPoint source = corner + QPoint(i, j);
            const uint32_t pixel = screen.rect().contains(source) ? (screen.pixel(source) & 0x00FFFFFFu) : outside;
            for (int row = 0; row < Scale; ++row) {
                // Each source pixel becomes a 4 x 4 block: i = 2, j = 1 fills columns 8 to 11 of
                // rows 4 to 7.
                uint32_t* line = image.ScanLine(j * Scale + row) + i * Scale;
                std::fill(line, line + Scale, pixel);
            }
        }
    }
    const uint32_t black = TKVSpriteBitmap::ColorToPixel(clBlack);
    // The cross is drawn last, over the blocks. Column 50 and row 26 lie within the pointer's own
    // block (columns 48 to 51, rows 24 to 27), so part of that pixel's colour stays visible.
    for (int y = 0; y < Height; ++y)
        image.ScanLine(y)[Width / 2] = black;
    uint32_t* middle = image.ScanLine(Height / 2);
    std::fill(middle, middle + Width, black);
}
