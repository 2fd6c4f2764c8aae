/*
 * Draws a magnified patch of the form's surface round the pointer into the view sprite. The
 * constructor makes the frame and the view and hooks Refresh to the form's DelayTimer, while Show
 * switches frame, view and timer together. A refresh builds a new bitmap, lets Magnify fill it
 * when the pointer is in an accepted place, and hands it to the sprite.
 */
#include "activities/common/TZoomView.h"

#include "activities/common/TScenFormQuilo.h"
#include "activities/common/TScenPicture.h"
#include "controls/TKVFrame.h"
#include "platform/TMouse.h"
#include "platform/TTimer.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int Columns = 25;
constexpr int Rows = 13;
constexpr int Scale = 4;
constexpr int FrameBorder = 3;

}

TZoomView::TZoomView(TScenFormQuilo& form, int left, int top, int level)
    : m_form(form)
{
    m_frame = new TKVFrame(&form);
    m_frame->SetName(QStringLiteral("zoom_frame"));
    m_frame->SetBounds(left, top, Width + 2 * FrameBorder, Height + 2 * FrameBorder);
    m_view = new TKVSpriteCreator(&form);
    m_view->SetName(QStringLiteral("zoom_sprite"));
    m_view->SetBounds(left + FrameBorder, top + FrameBorder, 0, 0);
    m_view->SetLevel(level);
    m_view->Sprite()->SetAutoTransparent(false);
    form.DelayTimer->SetInterval(Interval);
    form.DelayTimer->SetOnTimer([this](TTimer*) { Refresh(); });
}

void TZoomView::Show(bool on)
{
    m_on = on;
    m_view->SetBounds(m_frame->Left() + FrameBorder, m_frame->Top() + FrameBorder, 0, 0);
    m_frame->SetVisible(on);
    m_view->SetSpriteVisible(on);
    m_form.DelayTimer->SetEnabled(on);
}

void TZoomView::Pause() { m_form.DelayTimer->SetEnabled(false); }

void TZoomView::Resume()
{
    // m_on keeps a resume after a click from starting the timer of a hidden view.
    if (m_on)
        m_form.DelayTimer->SetEnabled(true);
}

void TZoomView::Refresh()
{
    // The timer rests during the drawing, so the next interval starts when this refresh is done.
    m_form.DelayTimer->SetEnabled(false);
    auto image = std::make_unique<TKVSpriteBitmap>();
    image->SetSize(Width, Height, IdleColor);
    const QPoint pointer = TMouse::GetCursorPos(m_form);
    if (m_magnifyWhere && m_magnifyWhere(pointer))
        Magnify(pointer, *image);
    TScenPicture::SetImage(*m_view->Sprite(), std::move(image));
    m_form.DelayTimer->SetEnabled(true);
}

void TZoomView::Magnify(QPoint pointer, TKVSpriteBitmap& image) const
{
    const QImage& screen = m_form.Surface();
    const uint32_t idle = TKVSpriteBitmap::ColorToPixel(IdleColor);
    for (int j = 0; j < Rows; ++j) {
        for (int i = 0; i < Columns; ++i) {
            // Columns / 2 is 12 and Rows / 2 is 6, so the pointer's own pixel becomes the block at
            // x 48 to 51 and y 24 to 27, which the cross lines at 50 and 26 run through.
            const QPoint source(pointer.x() + i - Columns / 2, pointer.y() + j - Rows / 2);
            // Beyond the surface's edges there is no pixel to read, so the idle grey fills in.
            const uint32_t pixel = screen.rect().contains(source) ? (screen.pixel(source) & 0x00FFFFFFu) : idle;
            for (int row = 0; row < Scale; ++row) {
                uint32_t* line = image.ScanLine(j * Scale + row) + i * Scale;
                std::fill(line, line + Scale, pixel);
            }
        }
    }
    const uint32_t black = TKVSpriteBitmap::ColorToPixel(clBlack);
    for (int y = 0; y < Height; ++y)
        image.ScanLine(y)[Width / 2] = black;
    uint32_t* middle = image.ScanLine(Height / 2);
    std::fill(middle, middle + Width, black);
}
