// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKVFrame.h"

namespace {

// The top-left and bottom-right colours of one edge line.
struct EdgeColours {
    TColor TopLeft;
    TColor BottomRight;
};

}

TKVFrame::TKVFrame(TComponent* owner)
    : TGraphicControl(owner)
{
}

// The field is one of the four colour members, passed by reference; setting an equal colour causes
// no repaint.
void TKVFrame::SetColorValue(TColor& field, TColor color)
{
    if (field == color)
        return;
    field = color;
    Invalidate();
}

void TKVFrame::SetColorShadow(TColor color) { SetColorValue(m_colorShadow, color); }
void TKVFrame::SetColorLight(TColor color) { SetColorValue(m_colorLight, color); }
void TKVFrame::SetColorBorder(TColor color) { SetColorValue(m_colorBorder, color); }
void TKVFrame::SetColorFrame(TColor color) { SetColorValue(m_colorFrame, color); }

void TKVFrame::SetControlString(const QString& controlString)
{
    if (controlString == m_controlString)
        return;
    m_controlString = controlString;
    Invalidate();
}

void TKVFrame::SetBorder(bool border)
{
    // A custom recipe already counts as a border, so passing true leaves it alone instead of
    // resetting it to "+.-".
    if (border == Border())
        return;
    SetControlString(border ? QStringLiteral("+.-") : QString());
}

void TKVFrame::Assign(const TComponent* source)
{
    const auto* frame = dynamic_cast<const TKVFrame*>(source);
    // The cast also yields null for a null source, so that is ignored too.
    if (!frame || frame == this)
        return;
    m_colorShadow = frame->m_colorShadow;
    m_colorLight = frame->m_colorLight;
    m_colorBorder = frame->m_colorBorder;
    m_colorFrame = frame->m_colorFrame;
    m_controlString = frame->m_controlString;
    // Only the size is taken over; this frame stays at its own position.
    SetBounds(Left(), Top(), frame->Width(), frame->Height());
    Invalidate();
}

void TKVFrame::Paint(TCanvas& canvas) { PaintFrame(canvas); }

void TKVFrame::PaintFrame(TCanvas& canvas)
{
    const int w = Width();
    const int h = Height();
    const int n = EdgeWidth();

    // The inside first; the edge lines are drawn over its border afterwards.
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = ControlColorToRGB(m_colorFrame);
    // A QRect built from two points includes the second one: with w = 100 and n = 3 it reaches
    // column 97, which the innermost edge line (r = 2) then covers.
    canvas.FillRect(QRect(QPoint(n, n), QPoint(w - n, h - n)));

    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    // Black shows only when the recipe starts with a character other than the three below, as
    // there is no previous line to continue.
    EdgeColours colours { clBlack, clBlack };
    for (int r = 0; r < n; ++r) {
        switch (m_controlString.at(r).toLatin1()) {
        case '+':
            colours = { m_colorLight, m_colorShadow };
            break;
        case '.':
            colours = { m_colorBorder, m_colorBorder };
            break;
        case '-':
            // The raised pair swapped, so the light seems to fall into the frame.
            colours = { m_colorShadow, m_colorLight };
            break;
        default:
            // Any other character continues the previous line's colours.
            break;
        }
        canvas.Pen.Color = ControlColorToRGB(colours.TopLeft);
        canvas.MoveTo(r, h - r - 1);
        canvas.LineTo(r, r);
        canvas.LineTo(w - r, r);
        canvas.Pen.Color = ControlColorToRGB(colours.BottomRight);
        // This stroke starts on the top-right corner pixel that the first one crossed, so the
        // bottom-right colour wins there; the order of the two strokes matters.
        canvas.MoveTo(w - r - 1, r);
        canvas.LineTo(w - r - 1, h - r - 1);
        canvas.LineTo(r, h - r - 1);
    }
}
