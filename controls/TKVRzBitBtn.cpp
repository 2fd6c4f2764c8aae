// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKVRzBitBtn.h"

#include "controls/ControlTypes.h"

namespace {

// Pixels between the glyph and the caption's area.
constexpr int GlyphSpacing = 4;

}

TKVRzBitBtn::TKVRzBitBtn(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), 75, 25);
    SetColor(clBtnFace);
    // csClickEvents leaves it to the base class to turn a press and release into Click; the mouse
    // methods here only keep the look. csOpaque holds because PaintFace fills the whole client
    // area.
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
}

void TKVRzBitBtn::SetTextDisabledColor(TColor color)
{
    if (color == m_textDisabledColor)
        return;
    m_textDisabledColor = color;
    Invalidate();
}

void TKVRzBitBtn::SetTextStyle(TTextStyle style)
{
    if (style == m_textStyle)
        return;
    m_textStyle = style;
    Invalidate();
}

void TKVRzBitBtn::SetTextHighlightColor(TColor color)
{
    m_textHighlightColor = color;
    Invalidate();
}

void TKVRzBitBtn::SetTextShadowColor(TColor color)
{
    m_textShadowColor = color;
    Invalidate();
}

void TKVRzBitBtn::SetTextShadowDepth(int depth)
{
    m_textShadowDepth = depth;
    Invalidate();
}

void TKVRzBitBtn::SetAlignmentVertical(TAlignmentVertical alignment)
{
    if (alignment == m_alignmentVertical)
        return;
    m_alignmentVertical = alignment;
    Invalidate();
}

void TKVRzBitBtn::SetRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    Invalidate();
}

void TKVRzBitBtn::SetGlyph(const TBitmap& glyph)
{
    // PaintGlyph reads the rows as QRgb values, which needs this 32-bit format.
    m_glyph = TBitmap(glyph.Image().convertToFormat(QImage::Format_RGB32));
    Invalidate();
}

void TKVRzBitBtn::Press()
{
    if (Enabled() && Visible())
        Click();
}

void TKVRzBitBtn::Click()
{
    // Set before the base class handles the click, so code that runs there finds the result in
    // place and can still change it.
    if (m_modalResult != mrNone && Parent())
        Parent()->SetModalResult(m_modalResult);
    TGraphicControl::Click();
}

void TKVRzBitBtn::WndProc(TMessage& message)
{
    // The key message ends here and does not reach the base class. Result stays untouched unless
    // this button took the key, so the sender can tell whether it was used.
    if (message.Msg == CM_DIALOGKEY) {
        const int key = int(message.WParam);
        if (((key == VK_RETURN && m_default) || (key == VK_ESCAPE && m_cancel)) && Enabled() && Visible()) {
            Click();
            message.Result = 1;
        }
        return;
    }
    TGraphicControl::WndProc(message);
}

void TKVRzBitBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft && Enabled()) {
        m_pressed = true;
        Invalidate();
    }
}

void TKVRzBitBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Enabled is not asked here, so a button disabled while held still comes up. The flag is
    // cleared before the base call, so code run by the click no longer finds the button pressed.
    if (button == TMouseButton::mbLeft && m_pressed) {
        m_pressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TKVRzBitBtn::MouseEnter()
{
    TGraphicControl::MouseEnter();
    Invalidate();
}

void TKVRzBitBtn::MouseLeave()
{
    TGraphicControl::MouseLeave();
    Invalidate();
}

void TKVRzBitBtn::Paint(TCanvas& canvas)
{
    // Looks pressed while held with the pointer over it.
    const bool pressed = m_pressed && MouseInside();
    PaintFace(canvas, pressed);
    // Four pixels clear the outline at 0 and the bevel at 1 and 2, and leave one free: a 75 by 25
    // button keeps 67 by 17.
    QRect area = ClientRect().adjusted(4, 4, -4, -4);
    if (pressed)
        area.translate(1, 1);
    area = PaintGlyph(canvas, area, pressed);
    PaintCaption(canvas, area);
}

void TKVRzBitBtn::PaintFace(TCanvas& canvas, bool pressed)
{
    const int w = Width();
    const int h = Height();
    // A light wash while the pointer is over an enabled button makes the
    // hot button easy to see for small hands.
    const bool hot = Enabled() && MouseInside() && !pressed;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = hot ? clBtnHighlight : ControlColorToRGB(Color());
    canvas.FillRect(ClientRect());
    if (hot) {
        canvas.Brush.Color = ControlColorToRGB(Color());
        canvas.FillRect(ClientRect().adjusted(3, 3, -3, -3));
    }

    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Color = m_default ? clBlack : cl3DDkShadow;
    canvas.Rectangle(0, 0, w, h);
    // Swapping the two colours turns the raised bevel into a sunken one.
    const TColor light = pressed ? clBtnShadow : clBtnHighlight;
    const TColor dark = pressed ? clBtnHighlight : clBtnShadow;
    for (int r = 1; r <= 2; ++r) {
        canvas.Pen.Color = light;
        canvas.MoveTo(r, h - r - 1);
        canvas.LineTo(r, r);
        canvas.LineTo(w - r, r);
        canvas.Pen.Color = dark;
        canvas.MoveTo(w - r - 1, r);
        canvas.LineTo(w - r - 1, h - r - 1);
        canvas.LineTo(r, h - r - 1);
    }
}

QRect TKVRzBitBtn::PaintGlyph(TCanvas& canvas, QRect area, bool)
{
    if (m_glyph.Empty())
        return area;
    const QImage& glyph = m_glyph.Image();
    const int y = area.top() + (area.height() - glyph.height()) / 2;
    // With a caption the glyph stands at the left edge of the area, otherwise in its middle.
    const int x = Caption().isEmpty() ? area.left() + (area.width() - glyph.width()) / 2 : area.left();
    // The glyph's bottom-left pixel colour is its background and lets the
    // face show through; a disabled glyph is a light grey silhouette.
    const QRgb background = glyph.pixel(0, glyph.height() - 1);
    for (int row = 0; row < glyph.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(glyph.constScanLine(row));
        for (int col = 0; col < glyph.width(); ++col) {
            if (pixels[col] == background)
                continue;
            QRgb pixel = pixels[col];
            if (!Enabled()) {
                // Maps black to 128 and white to 255, so even dark glyphs come out pale.
                const int grey = 128 + qGray(pixel) / 2;
                pixel = qRgb(grey, grey, grey);
            }
            canvas.SetPixel(x + col, y + row, QRgbToColor(pixel));
        }
    }
    // A glyph 16 wide takes 20 pixels from the caption's area. If nothing is left, PaintCaption
    // sees an empty area and draws no text.
    return area.adjusted(glyph.width() + GlyphSpacing, 0, 0, 0);
}

void TKVRzBitBtn::PaintCaption(TCanvas& canvas, QRect area)
{
    // Cleared first so that CaptionRect() does not report the place of a caption that is no longer
    // drawn.
    m_captionRect = QRect();
    if (Caption().isEmpty() || area.isEmpty())
        return;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font = Font();
    int flags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::TextShowMnemonic;
    if (m_rightToLeft)
        flags |= Qt::AlignRight;
    // Measured at the full width of the area, so the height includes lines added by word wrap.
    const int height = canvas.TextBounds(area, Caption(), flags).height();
    int top = area.top();
    switch (m_alignmentVertical) {
    case TAlignmentVertical::avTop:
        break;
    case TAlignmentVertical::avCenter:
        // With top 4, area height 17 and text height 13 this gives (4 + 4 + 17 - 13) / 2 = 6;
        // avBottom would give 7, one pixel clear of the end.
        top = (area.top() + area.top() + area.height() - height) / 2;
        break;
    case TAlignmentVertical::avBottom:
        top = area.top() + area.height() - height - 1;
        break;
    }
    const QRect rect(area.left(), top, area.width(), height);
    m_captionRect = rect;

    // The disabled caption is drawn once, flat, whatever the text style.
    if (!Enabled()) {
        canvas.Font.Color = m_textDisabledColor;
        canvas.TextRect(rect, Caption(), flags);
        return;
    }
    auto drawAt = [&](QPoint offset, TColor color) {
        canvas.Font.Color = color;
        canvas.TextRect(rect.translated(offset), Caption(), flags);
    };
    // The offset copies must come before the caption itself, which is drawn over them. Raised text
    // has its light copy up and left, recessed text down and right, with the shadow opposite.
    switch (m_textStyle) {
    case TTextStyle::tsNone:
        break;
    case TTextStyle::tsRaised:
        drawAt({ -1, -1 }, m_textHighlightColor);
        drawAt({ 1, 1 }, m_textShadowColor);
        break;
    case TTextStyle::tsRecessed:
        drawAt({ 1, 1 }, m_textHighlightColor);
        drawAt({ -1, -1 }, m_textShadowColor);
        break;
    case TTextStyle::tsShadow:
        drawAt({ m_textShadowDepth, m_textShadowDepth }, m_textShadowColor);
        break;
    }
    drawAt({ 0, 0 }, ControlColorToRGB(Font().Color));
}
