// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TCanvas.h"

#include "platform/TBitmap.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

// Draws on a QImage that the canvas points to but does not own. Most drawing methods make a local
// QPainter, let Begin set clip and origin, apply pen, brush or font, and release the image when
// the painter goes out of scope. Thin solid lines, single pixels and flood fills bypass QPainter
// and add the origin and respect the clip themselves. Pen, Brush and Font are read afresh at each
// call, so a change affects only later drawing.
int TFont::PixelHeight() const
{
    // The forms were laid out at 96 pixels per inch.
    return std::max(1, (Size * 96 + 36) / 72);
}

QFont TFont::ToQFont() const
{
    QFont font(Name);
    // Adding 36, half the divisor, rounds to the nearest pixel: size 8 gives (768 + 36) / 72 = 11.
    // A pixel size keeps the result independent of the screen's resolution.
    font.setPixelSize(PixelHeight());
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Only the pointer is kept, so the image must outlive its use by the canvas.
TCanvas::TCanvas(QImage* image)
    : m_image(image)
{
}

QRect TCanvas::ClipRect() const
{
    if (!m_image)
        return {};
    // A clip of zero width and height stands for the whole image; any other is cut to the image
    // bounds, which Pixel and SetPixel rely on for their range check.
    return m_clip.isNull() ? m_image->rect() : m_clip.intersected(m_image->rect());
}

bool TCanvas::Begin(QPainter& painter) const
{
    if (!m_image || m_image->isNull())
        return false;
    // Qt allows one active painter per image, so this fails while another is still painting on it.
    if (!painter.begin(m_image))
        return false;
    // The clip is in image coordinates and must be set before the translation; afterwards Qt would
    // shift it by the origin as well.
    painter.setClipRect(ClipRect());
    painter.translate(m_origin);
    painter.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

void TCanvas::ApplyPen(QPainter& painter) const
{
    if (Pen.Style == TPenStyle::psClear) {
        painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ColorToQColor(Pen.Color));
    pen.setWidth(std::max(1, Pen.Width));
    switch (Pen.Style) {
    case TPenStyle::psDash:
        pen.setStyle(Qt::DashLine);
        break;
    case TPenStyle::psDot:
        pen.setStyle(Qt::DotLine);
        break;
    case TPenStyle::psDashDot:
        pen.setStyle(Qt::DashDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    painter.setPen(pen);
}

void TCanvas::ApplyBrush(QPainter& painter) const
{
    if (Brush.Style == TBrushStyle::bsClear)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(ColorToQColor(Brush.Color));
}

bool TCanvas::Opaque() const { return Brush.Style == TBrushStyle::bsSolid; }

void TCanvas::MoveTo(int x, int y) { m_penPos = { x, y }; }

void TCanvas::LineTo(int x, int y)
{
    if (Pen.Style == TPenStyle::psSolid && Pen.Width <= 1) {
        PlotLine(m_penPos.x(), m_penPos.y(), x, y);
    } else if (Pen.Style != TPenStyle::psClear) {
        QPainter painter;
        if (Begin(painter)) {
            ApplyPen(painter);
            painter.drawLine(m_penPos, QPoint(x, y));
        }
    }
    // The position moves even when nothing was drawn, so a chain of LineTo calls keeps its shape
    // with a clear pen.
    m_penPos = { x, y };
}

// Bresenham's line without its last point, so that joined lines meet without
// painting a corner twice.
void TCanvas::PlotLine(int x1, int y1, int x2, int y2)
{
    // dy is kept negative, so error holds the balance between the two axes. From (0,0) to (3,1),
    // dx = 3, dy = -1 and error starts at 2; the loop paints (0,0), (1,0) and (2,1), then stops at
    // (3,1) unpainted.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    while (x1 != x2 || y1 != y2) {
        SetPixel(x1, y1, Pen.Color);
        // Taken once, so both tests judge the same error although the first changes it; when both
        // hold, the step is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    // The corners may come in any order. QRect's second corner is inclusive, hence the -1: (10,10)
    // to (20,15) covers x 10..19 and y 10..14, and equal x or y values give an empty rectangle.
    const QRect rect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (rect.isEmpty())
        return;
    QPainter painter;
    if (!Begin(painter))
        return;
    if (Opaque())
        painter.fillRect(rect, ColorToQColor(Brush.Color));
    if (Pen.Style == TPenStyle::psClear)
        return;
    if (Pen.Width <= 1) {
        ApplyPen(painter);
        painter.setBrush(Qt::NoBrush);
        // Qt's one-pixel outline covers one more pixel each way than the size it is given, so a 10
        // x 5 rectangle is passed as 9 x 4.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    // Wide outlines are drawn inside the rectangle, so the shape never grows.
    const QColor color = ColorToQColor(Pen.Color);
    // The width is capped at the shorter side: a pen of 8 on a 10 x 5 rectangle becomes 5, and the
    // bars cover it all without spilling over.
    const int w = std::min(Pen.Width, std::min(rect.width(), rect.height()));
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), color);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), color);
    painter.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), color);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), color);
}

void TCanvas::FillRect(const QRect& rect)
{
    QPainter painter;
    if (!rect.isEmpty() && Begin(painter))
        painter.fillRect(rect, ColorToQColor(Brush.Color));
}

void TCanvas::FrameRect(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    QPainter painter;
    if (!Begin(painter))
        return;
    // The frame takes its colour from the brush, whatever the pen or the brush style is.
    painter.setPen(QPen(ColorToQColor(Brush.Color), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TCanvas::Polygon(const std::vector<QPoint>& points)
{
    if (points.size() < 2)
        return;
    QPainter painter;
    if (!Begin(painter))
        return;
    ApplyPen(painter);
    ApplyBrush(painter);
    // Qt joins the last point to the first, so callers need not repeat it.
    painter.drawPolygon(points.data(), int(points.size()));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    const QRect rect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (rect.isEmpty())
        return;
    QPainter painter;
    if (!Begin(painter))
        return;
    ApplyPen(painter);
    ApplyBrush(painter);
    painter.drawEllipse(rect.adjusted(0, 0, -1, -1));
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    QPainter painter;
    if (!Begin(painter))
        return;
    const QFont font = Font.ToQFont();
    const QFontMetrics metrics(font);
    if (Opaque())
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), ColorToQColor(Brush.Color));
    painter.setFont(font);
    painter.setPen(ColorToQColor(Font.Color));
    // drawText wants the baseline, so the ascent is added to turn the top edge y into it.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    // Moves the pen to the end of the text, so PenPos tells where a following piece starts; the
    // early returns leave it alone.
    m_penPos = { x + metrics.horizontalAdvance(text), y };
}

int TCanvas::TextWidth(const QString& text) const { return QFontMetrics(Font.ToQFont()).horizontalAdvance(text); }

int TCanvas::TextHeight(const QString&) const { return QFontMetrics(Font.ToQFont()).height(); }

void TCanvas::TextRect(const QRect& rect, int x, int y, const QString& text)
{
    QPainter painter;
    if (rect.isEmpty() || !Begin(painter))
        return;
    // IntersectClip keeps the canvas clip set by Begin; replacing it would let text spill outside
    // that area.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (Opaque())
        painter.fillRect(rect, ColorToQColor(Brush.Color));
    const QFont font = Font.ToQFont();
    painter.setFont(font);
    painter.setPen(ColorToQColor(Font.Color));
    painter.drawText(QPoint(x, y + QFontMetrics(font).ascent()), text);
}

void TCanvas::TextRect(const QRect& rect, const QString& text, int flags)
{
    QPainter painter;
    if (rect.isEmpty() || !Begin(painter))
        return;
    painter.setFont(Font.ToQFont());
    painter.setPen(ColorToQColor(Font.Color));
    // No background is painted here, even with a solid brush. Qt cuts the text to rect unless
    // flags contain Qt::TextDontClip.
    painter.drawText(rect, flags, text);
}

QRect TCanvas::TextBounds(const QRect& rect, const QString& text, int flags) const
{
    return QFontMetrics(Font.ToQFont()).boundingRect(rect, flags, text);
}

void TCanvas::Draw(int x, int y, const QImage& image)
{
    QPainter painter;
    if (image.isNull() || !Begin(painter))
        return;
    // Source mode replaces the target pixels instead of blending the image over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), image);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) { Draw(x, y, bitmap.Image()); }

void TCanvas::StretchDraw(const QRect& rect, const QImage& image)
{
    QPainter painter;
    if (image.isNull() || rect.isEmpty() || !Begin(painter))
        return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect, image);
}

void TCanvas::StretchDraw(const QRect& rect, const TBitmap& bitmap) { StretchDraw(rect, bitmap.Image()); }

void TCanvas::CopyRect(const QRect& dest, const TCanvas& source, const QRect& sourceRect)
{
    if (!source.m_image || source.m_image->isNull() || dest.isEmpty() || sourceRect.isEmpty())
        return;
    // Copying from our own image needs a snapshot, as source and target overlap.
    const QImage from
        = source.m_image == m_image ? source.m_image->copy(sourceRect.translated(source.m_origin)) : QImage();
    QPainter painter;
    if (!Begin(painter))
        return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A null snapshot means the two images differ, so the source can be read directly.
    if (from.isNull())
        painter.drawImage(dest, *source.m_image, sourceRect.translated(source.m_origin));
    else
        painter.drawImage(dest, from);
}

TColor TCanvas::Pixel(int x, int y) const
{
    const QPoint p = QPoint(x, y) + m_origin;
    // The cast below reads 32-bit words, so other depths are refused. A point outside the clip
    // gives clInvalid even if it lies in the image.
    if (!m_image || m_image->depth() != 32 || !ClipRect().contains(p))
        return clInvalid;
    return QRgbToColor(reinterpret_cast<const QRgb*>(m_image->constScanLine(p.y()))[p.x()]);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    const QPoint p = QPoint(x, y) + m_origin;
    if (!m_image || m_image->depth() != 32 || !ClipRect().contains(p))
        return;
    // scanLine detaches an image that shares its data, so other QImage copies keep their pixels;
    // Pixel uses constScanLine to avoid that copy.
    reinterpret_cast<QRgb*>(m_image->scanLine(p.y()))[p.x()] = ColorToQRgb(color);
}

TFloodRegion TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style)
{
    if (!m_image)
        return {};
    TFloodRegion region = TFloodFill::Find(*m_image, QPoint(x, y) + m_origin, ColorToQRgb(color), style, ClipRect());
    // Paint needs image coordinates, so it must run before the region is shifted back for the
    // caller. With an origin of (10,5), a span on image row 8 is returned as row 3.
    TFloodFill::Paint(*m_image, region, ColorToQRgb(Brush.Color));
    for (TFloodSpan& span : region.Spans) {
        span.Y -= m_origin.y();
        span.Left -= m_origin.x();
        span.Right -= m_origin.x();
    }
    region.Bounds.translate(-m_origin);
    return region;
}
