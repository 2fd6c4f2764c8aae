// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKVFocusFrame.h"

#include "platform/TCanvas.h"
#include "sprites/TKVSpriteBitmap.h"

namespace {

// Widths from the outside in, with their colours.
struct TRing {
    int Width;
    TColor Color;
};
// Both painters walk this table from the edge inwards. Its widths, 2 + 3 + 2, must add up to
// RingWidth (7), or the ring would no longer end where the marked rectangle begins.
constexpr TRing Rings[] = {
    { TKVFocusFrame::OuterWidth, TKVFocusFrame::OuterColor },
    { TKVFocusFrame::MiddleWidth, TKVFocusFrame::MiddleColor },
    { TKVFocusFrame::OuterWidth, TKVFocusFrame::OuterColor },
};

} // namespace

TKVFocusFrame::TKVFocusFrame(TComponent* owner)
    : TGraphicControl(owner)
{
    SetVisible(false);
}

void TKVFocusFrame::ShowAround(const QRect& around)
{
    // A 40 x 20 rectangle at (100, 50) gives a 54 x 34 control at (93, 43); Around undoes this
    // from the bounds.
    const QRect outer = Outer(around);
    SetBounds(outer.left(), outer.top(), outer.width(), outer.height());
    BringToFront();
    Show();
}

QRect TKVFocusFrame::Around() const
{
    return QRect(Left(), Top(), Width(), Height()).adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth);
}

void TKVFocusFrame::Paint(TCanvas& canvas)
{
    QRect edge(0, 0, Width(), Height());
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // The leading :: reaches the table; plain Rings would name the static method here.
    for (const TRing& ring : ::Rings) {
        canvas.Brush.Color = ring.Color;
        for (int line = 0; line < ring.Width; ++line) {
            canvas.FrameRect(edge);
            // Each pass moves one pixel inwards, so the edge carries over from ring to ring.
            edge.adjust(1, 1, -1, -1);
        }
    }
}

bool TKVFocusFrame::HitTest(int, int) const { return false; }

void TKVFocusFrame::Rings(TKVSpriteBitmap& image)
{
    TKVRect edge(0, 0, image.Width(), image.Height());
    for (const TRing& ring : ::Rings) {
        const uint32_t pixel = TKVSpriteBitmap::ColorToPixel(ring.Color);
        for (int line = 0; line < ring.Width; ++line) {
            image.FrameRect(edge, pixel);
            edge = TKVRect(edge.Left + 1, edge.Top + 1, edge.Right - 1, edge.Bottom - 1);
        }
    }
}
