// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKVLed.h"

#include "controls/ControlTypes.h"

#include <QPainter>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

// Angle in sixteenths of a degree, counter-clockwise from three o'clock as
// the screen shows it, of the radial from Centre through Point.
int RadialAngle16(QPointF centre, QPoint point)
{
    // Screen y grows downwards, so it is subtracted the other way round: a point straight above
    // the centre gives 90 degrees, returned as 1440. Results lie between -2880 and 2880.
    const double degrees = std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180.0 / std::numbers::pi;
    return int(std::lround(degrees * 16.0));
}

}

TKVLed::TKVLed(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), 25, 25);
}

void TKVLed::SetState(bool state)
{
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
}

void TKVLed::Paint(TCanvas& canvas)
{
    // The pen style and width set here also serve PaintHighlight, which changes only the pen
    // colour for its lines.
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = ControlColorToRGB(m_state ? m_onColor : m_offColor);
    canvas.Pen.Style = TPenStyle::psSolid;
    // Without an outline the pen takes the fill colour, so the border pixels of the shape belong
    // to the lamp.
    if (m_kaderDikte == 0) {
        canvas.Pen.Color = canvas.Brush.Color;
        canvas.Pen.Width = 1;
    } else {
        canvas.Pen.Color = clBlack;
        canvas.Pen.Width = m_kaderDikte;
    }
    PaintShape(canvas);
    if (m_kaderDikte > 0)
        PaintHighlight(canvas);
}

void TKVLed::PaintShape(TCanvas& canvas) const
{
    const int w = Width();
    const int h = Height();
    // Moves the ellipse inwards for a thick pen: width 3 gives 2, so a 25 by 25 lamp gets the box
    // 2, 2, 22, 22. Widths 0 and 1 both give 0. The straight-edged shapes do not use it.
    const int c = m_kaderDikte > 0 ? m_kaderDikte - 1 : 0;
    switch (m_ledVorm) {
    case TLedVorm::rond:
        canvas.Ellipse(c, c, w - c - 1, h - c - 1);
        break;
    case TLedVorm::rechthoek:
        canvas.Rectangle(0, 0, w - 1, h - 1);
        break;
    case TLedVorm::linksdriehoek:
        canvas.Polygon({ { 0, h / 2 }, { w - 1, 0 }, { w - 1, h - 1 } });
        break;
    case TLedVorm::updriehoek:
        canvas.Polygon({ { w / 2, 0 }, { w - 1, h - 1 }, { 0, h } });
        break;
    case TLedVorm::rechtsdriehoek:
        canvas.Polygon({ { w, h / 2 }, { 0, h }, { 0, 0 } });
        break;
    case TLedVorm::downdriehoek:
        canvas.Polygon({ { 0, 0 }, { w - 1, 0 }, { w / 2, h - 1 } });
        break;
    }
}

void TKVLed::PaintHighlight(TCanvas& canvas) const
{
    const int w = Width();
    const int h = Height();
    // Paint comes here only with a width above 0, so this cannot go negative.
    const int c = m_kaderDikte - 1;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Color = clWhite;
    auto polyline = [&canvas](std::initializer_list<QPoint> points) {
        const QPoint* point = points.begin();
        canvas.MoveTo(point->x(), point->y());
        for (++point; point != points.end(); ++point)
            canvas.LineTo(point->x(), point->y());
    };
    switch (m_ledVorm) {
    case TLedVorm::rond: {
        // The canvas has no arc of its own: draw it with a painter set up as
        // the canvas sets up its own (clip, origin, no smoothing).
        QImage* image = canvas.Image();
        QPainter painter;
        // Without an image to paint on, the round lamp keeps its plain outline.
        if (!image || image->isNull() || !painter.begin(image))
            return;
        // The clip is in image coordinates, so it must be set before the translation; afterwards
        // the painter would shift it by the origin.
        painter.setClipRect(canvas.ClipRect());
        painter.translate(canvas.Origin());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::white, m_kaderDikte));
        painter.setBrush(Qt::NoBrush);
        // The same box the outline ellipse was drawn in.
        const QRect box = QRect(QPoint(c, c), QPoint(w - c - 2, h - c - 2)).adjusted(0, 0, -1, -1);
        // QRect::right() is one less than left plus width, hence the + 1. A 25 by 25 lamp with
        // outline width 1 has box columns 0 to 22 and its centre at 11.5.
        const QPointF centre((box.left() + box.right() + 1) / 2.0, (box.top() + box.bottom() + 1) / 2.0);
        const int start = RadialAngle16(centre, QPoint(0, w - 1));
        int span = RadialAngle16(centre, QPoint(h - 1, 0)) - start;
        if (span <= 0)
            span += 360 * 16;
        painter.drawArc(box, start, span);
        break;
    }
    // The straight-edged shapes get white only along left and upper edges, drawn over the outline.
    case TLedVorm::rechthoek:
        polyline({ { 0, h - 1 }, { 0, 0 }, { w - 1, 0 } });
        break;
    case TLedVorm::linksdriehoek:
        polyline({ { 0, h / 2 }, { w - 1, 0 } });
        break;
    case TLedVorm::updriehoek:
        polyline({ { 0, h - 1 }, { w / 2, 0 } });
        break;
    case TLedVorm::rechtsdriehoek:
        polyline({ { 0, h - 1 }, { 0, 0 }, { w - 1, h / 2 } });
        break;
    case TLedVorm::downdriehoek:
        polyline({ { w / 2, h - 1 }, { 0, 0 }, { w - 1, 0 } });
        break;
    }
}
