// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A drawing surface over a 32-bit image with the classic pen, brush and font
// model: lines and shapes use the pen for outlines and the brush for filling,
// text uses the font (and the brush as its background when the brush is
// solid). Right and bottom edges of rectangles are exclusive, as in TRect.
// An origin and a clip rectangle let a form hand the same canvas to each of
// its graphic controls in turn.

#include "platform/TColor.h"
#include "platform/TFloodFill.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class TBitmap;
class QPainter;

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum class TBrushStyle { bsSolid, bsClear };

using TFontStyles = uint32_t;
constexpr TFontStyles fsBold = 0x1;
constexpr TFontStyles fsItalic = 0x2;
constexpr TFontStyles fsUnderline = 0x4;
constexpr TFontStyles fsStrikeOut = 0x8;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TFont {
    QString Name = QStringLiteral("Arial");
    // Size in points at 96 pixels per inch, as the forms were designed.
    int Size = 8;
    TColor Color = clWindowText;
    TFontStyles Style = 0;

    int PixelHeight() const;
    QFont ToQFont() const;
    bool operator==(const TFont&) const = default;
};

class TCanvas {
public:
    // A canvas with no image draws nothing and reads black.
    TCanvas() = default;
    explicit TCanvas(QImage* image);

    QImage* Image() const { return m_image; }
    void SetImage(QImage* image) { m_image = image; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Drawing coordinates are offset by the origin and cut to the clip
    // rectangle (in image coordinates; empty means the whole image).
    QPoint Origin() const { return m_origin; }
    void SetOrigin(QPoint origin) { m_origin = origin; }
    QRect ClipRect() const;
    void SetClipRect(const QRect& clip) { m_clip = clip; }

    QPoint PenPos() const { return m_penPos; }
    void MoveTo(int x, int y);
    // Draws from the pen position up to, not including, (x, y).
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const QRect& rect)
    {
        Rectangle(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
    }
    void FillRect(const QRect& rect);
    // A one-pixel frame in the brush colour.
    void FrameRect(const QRect& rect);
    void Polygon(const std::vector<QPoint>& points);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const QRect& rect)
    {
        Ellipse(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
    }

    // Text with its top-left corner at (x, y).
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    QSize TextExtent(const QString& text) const { return { TextWidth(text), TextHeight(text) }; }
    // Text at (x, y) clipped to Rect, the rectangle first filled when the brush is solid.
    void TextRect(const QRect& rect, int x, int y, const QString& text);
    // Text laid out in Rect with Qt alignment flags (Qt::AlignHCenter,
    // Qt::TextWordWrap, Qt::TextExpandTabs ...).
    void TextRect(const QRect& rect, const QString& text, int flags);
    // The rectangle the text would take when laid out in Rect with Flags.
    QRect TextBounds(const QRect& rect, const QString& text, int flags) const;

    void Draw(int x, int y, const QImage& image);
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const QRect& rect, const QImage& image);
    void StretchDraw(const QRect& rect, const TBitmap& bitmap);
    // Copies Source's SourceRect onto Dest of this canvas, stretching when the sizes differ.
    void CopyRect(const QRect& dest, const TCanvas& source, const QRect& sourceRect);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Fills with the brush colour: with fsBorder the area around (x, y) up to
    // pixels of Colour, with fsSurface the area of Colour that (x, y) is in.
    // Returns the region filled, in canvas coordinates.
    TFloodRegion FloodFill(int x, int y, TColor color, TFillStyle style);

private:
    bool Begin(QPainter& painter) const;
    void ApplyPen(QPainter& painter) const;
    void ApplyBrush(QPainter& painter) const;
    void PlotLine(int x1, int y1, int x2, int y2);
    bool Opaque() const;

    QImage* m_image = nullptr;
    QPoint m_origin;
    QRect m_clip;
    QPoint m_penPos;
};
