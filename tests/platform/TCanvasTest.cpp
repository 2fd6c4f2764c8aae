// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on a canvas: edges of shapes, colour conversions, origins and
// clipping, and the span flood fill.
#include "platform/TCanvas.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int CountPixels(const QImage& image, TColor color)
{
    int count = 0;
    // Only the low 24 bits are compared, so the alpha byte of the image's pixels plays no part.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (ColorToQRgb(color) & 0xFFFFFF))
                ++count;
    return count;
}

TEST(ColorTest, ConversionsSwapRedAndBlueAndResolveSystemColours)
{
    // A TColor holds blue in its high colour byte and red in its low one, the reverse of a QRgb:
    // 0xFE3C00 has red 0x00, green 0x3C and blue 0xFE. The last two cases set the top byte: with
    // 0x02 the colour below it is used, with 0x05 the result is black.
    struct Case {
        TColor Color;
        QRgb Rgb;
        uint32_t Pixel;
    } cases[] = {
        { clRed, qRgb(255, 0, 0), 0xFF0000 },
        { clBlue, qRgb(0, 0, 255), 0x0000FF },
        { clNavy, qRgb(0, 0, 128), 0x000080 },
        { RGBColor(0x12, 0x34, 0x56), qRgb(0x12, 0x34, 0x56), 0x123456 },
        { 0xFE3C00, qRgb(0x00, 0x3C, 0xFE), 0x003CFE },
        { clBtnFace, qRgb(240, 240, 240), 0xF0F0F0 },
        { clBtnHighlight, qRgb(255, 255, 255), 0xFFFFFF },
        { TColor(0x028F8F8F), qRgb(0x8F, 0x8F, 0x8F), 0x8F8F8F },
        { TColor(0x05123456), qRgb(0, 0, 0), 0x000000 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToQRgb(c.Color), c.Rgb) << std::hex << c.Color;
        EXPECT_EQ(ColorToPixel(c.Color), c.Pixel) << std::hex << c.Color;
        // A system colour cannot come back as its own constant, so the pixel is compared with the
        // resolved colour.
        EXPECT_EQ(PixelToColor(c.Pixel), ColorToRGB(c.Color)) << std::hex << c.Color;
    }
    EXPECT_EQ(QRgbToColor(qRgb(1, 2, 3)), RGBColor(1, 2, 3));
}

TEST(CanvasTest, RectangleAndLinesLeaveOutTheRightAndBottomEdges)
{
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clRed;
    // Right and bottom are exclusive: the outline covers x 2 to 7 and y 3 to 9, which leaves x 3
    // to 6 and y 4 to 8 for the brush, 4 by 5 pixels.
    canvas.Rectangle(2, 3, 8, 10);
    EXPECT_EQ(canvas.Pixel(2, 3), clBlack);
    EXPECT_EQ(canvas.Pixel(7, 9), clBlack);
    EXPECT_EQ(canvas.Pixel(8, 9), clWhite);
    EXPECT_EQ(canvas.Pixel(7, 10), clWhite);
    EXPECT_EQ(canvas.Pixel(3, 4), clRed);
    EXPECT_EQ(CountPixels(image, clRed), 4 * 5);

    canvas.Pen.Color = clBlue;
    canvas.MoveTo(10, 15);
    // The end point is not drawn, but the pen moves there, so a following LineTo would start with
    // that pixel.
    canvas.LineTo(15, 15);
    EXPECT_EQ(canvas.Pixel(10, 15), clBlue);
    EXPECT_EQ(canvas.Pixel(14, 15), clBlue);
    EXPECT_EQ(canvas.Pixel(15, 15), clWhite);
    EXPECT_EQ(canvas.PenPos(), QPoint(15, 15));
}

TEST(CanvasTest, ClearBrushLeavesTheInsideAndFillRectUsesTheBrush)
{
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(&image);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(0, 0, 10, 10);
    // The outline alone: 10 x 10 less the untouched 8 x 8 inside is 36.
    EXPECT_EQ(CountPixels(image, clBlack), 36);
    canvas.Brush = TBrush { clLime, TBrushStyle::bsSolid };
    canvas.FillRect(QRect(1, 1, 3, 2));
    EXPECT_EQ(CountPixels(image, clLime), 6);
    canvas.Brush.Color = clRed;
    // The frame is one pixel wide and takes the brush's colour, not the pen's: 4 x 4 less 2 x 2 is
    // 12 pixels.
    canvas.FrameRect(QRect(5, 5, 4, 4));
    EXPECT_EQ(CountPixels(image, clRed), 12);
}

TEST(CanvasTest, OriginShiftsAndClipCutsEveryOperation)
{
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    canvas.SetOrigin(QPoint(5, 5));
    // The clip is given in image coordinates and is not shifted by the origin. The fill below
    // would reach image pixels 5 to 14, and the clip cuts it to 5 to 8 each way, 16 pixels.
    canvas.SetClipRect(QRect(5, 5, 4, 4));
    canvas.Brush.Color = clRed;
    canvas.FillRect(QRect(0, 0, 10, 10));
    canvas.SetPixel(6, 6, clBlue); // image (11, 11): clipped away
    EXPECT_EQ(CountPixels(image, clRed), 16);
    EXPECT_EQ(CountPixels(image, clBlue), 0);
    EXPECT_EQ(canvas.Pixel(0, 0), clRed);
    // Reading obeys the clip too: this is image pixel (9, 9), which exists and is white but lies
    // just outside the clip.
    EXPECT_EQ(canvas.Pixel(4, 4), clInvalid);
    EXPECT_EQ(QRgbToColor(image.pixel(5, 5)), clRed);
    EXPECT_EQ(QRgbToColor(image.pixel(9, 9)), clWhite);
}

TEST(CanvasTest, PixelsOutsideTheImageAreInvalidAndIgnored)
{
    QImage image = WhiteImage(4, 4);
    TCanvas canvas(&image);
    canvas.SetPixel(-1, 0, clRed);
    canvas.SetPixel(4, 0, clRed);
    EXPECT_EQ(CountPixels(image, clRed), 0);
    EXPECT_EQ(canvas.Pixel(-1, 2), clInvalid);
    EXPECT_EQ(canvas.Pixel(2, 4), clInvalid);
    // A canvas without an image accepts every call here: painting does nothing, reading gives
    // clInvalid and a fill finds an empty region.
    TCanvas empty;
    empty.FillRect(QRect(0, 0, 5, 5));
    EXPECT_EQ(empty.Pixel(0, 0), clInvalid);
    EXPECT_TRUE(empty.FloodFill(0, 0, clBlack, TFillStyle::fsBorder).Empty());
}

TEST(CanvasTest, TextIsDrawnInsideItsMeasuredBoxInTheFontColour)
{
    QImage image = WhiteImage(200, 60);
    TCanvas canvas(&image);
    canvas.Font.Size = 16;
    canvas.Font.Style = fsBold;
    canvas.Font.Color = clBlue;
    // With no background painted, every pixel that is not white belongs to a glyph.
    canvas.Brush.Style = TBrushStyle::bsClear;
    const QString text = QStringLiteral("12:05");
    const int width = canvas.TextWidth(text);
    const int height = canvas.TextHeight(text);
    ASSERT_GT(width, 10);
    ASSERT_GT(height, 10);
    canvas.TextOut(20, 10, text);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                // Two pixels of slack for glyph overhang.
                const bool in = x >= 18 && x < 22 + width && y >= 10 && y < 10 + height;
                (in ? inside : outside)++;
            }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // Smoothed glyph edges may mix blue with white, so only some pixels need to be pure blue.
    EXPECT_GT(CountPixels(image, clBlue), 0);

    // A solid brush paints the text's background box.
    QImage boxed = WhiteImage(200, 60);
    TCanvas solid(&boxed);
    solid.Font = canvas.Font;
    solid.Brush.Color = clYellow;
    solid.TextOut(0, 0, text);
    // The glyphs cover part of the box, so a third of its area is enough to show that the
    // background was painted.
    EXPECT_GT(CountPixels(boxed, clYellow), width * height / 3);
}

TEST(CanvasTest, DrawAndCopyRectCopyPixelsExactly)
{
    QImage source = WhiteImage(4, 4);
    source.setPixel(1, 1, qRgb(0x10, 0x20, 0x30));
    QImage target = WhiteImage(10, 10);
    TCanvas canvas(&target);
    canvas.Draw(5, 5, source);
    EXPECT_EQ(target.pixel(6, 6), qRgb(0x10, 0x20, 0x30));

    TCanvas from(&source);
    // Source pixel (1, 1) is the top left of the copied part and so lands on (0, 0).
    canvas.CopyRect(QRect(0, 0, 2, 2), from, QRect(1, 1, 2, 2));
    EXPECT_EQ(target.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    // Doubling the size turns source pixel (1, 1) into the block from (2, 2) to (3, 3). Pixel (4,
    // 4) comes from the white source pixel (2, 2), and exact values show that nothing is smoothed.
    canvas.StretchDraw(QRect(0, 0, 8, 8), source);
    EXPECT_EQ(target.pixel(2, 2), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(target.pixel(3, 3), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(target.pixel(4, 4), qRgb(255, 255, 255));
}

// A 30 x 30 white image with a black square ring from (5,5) to (24,24).
QImage RingImage()
{
    QImage image = WhiteImage(30, 30);
    TCanvas canvas(&image);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(5, 5, 25, 25);
    return image;
}

TEST(FloodFillTest, BorderFillOfARingStopsAtTheBorder)
{
    QImage image = RingImage();
    TCanvas canvas(&image);
    canvas.Brush.Color = clRed;
    // With fsBorder the colour given is the one to stop at, whatever lies before it. The ring's
    // inside runs from 6 to 23, hence 18 pixels each way.
    const TFloodRegion region = canvas.FloodFill(15, 15, clBlack, TFillStyle::fsBorder);
    EXPECT_EQ(region.Bounds, QRect(6, 6, 18, 18));
    EXPECT_EQ(region.PixelCount(), 18 * 18);
    EXPECT_EQ(CountPixels(image, clRed), 18 * 18);
    // The border itself is not painted over: a 20 x 20 ring one pixel wide has 4 x 19 pixels.
    EXPECT_EQ(CountPixels(image, clBlack), 4 * 19);
    EXPECT_EQ(QRgbToColor(image.pixel(2, 2)), clWhite);
}

TEST(FloodFillTest, FillFromOutsideTheRingLeavesItsInside)
{
    QImage image = RingImage();
    TCanvas canvas(&image);
    canvas.Brush.Color = clLime;
    // With fsSurface the colour given is the one to replace, so the fill spreads over white only.
    // It covers the image less the 20 x 20 square that the ring encloses, border included: 500
    // pixels.
    canvas.FloodFill(0, 0, clWhite, TFillStyle::fsSurface);
    EXPECT_EQ(CountPixels(image, clLime), 30 * 30 - 20 * 20);
    EXPECT_EQ(QRgbToColor(image.pixel(15, 15)), clWhite);
}

TEST(FloodFillTest, FillDoesNotLeakThroughDiagonalGaps)
{
    // A diagonal line of border pixels splits the image in two: a
    // four-connected fill must stay on its side.
    QImage image = WhiteImage(16, 16);
    for (int i = 0; i < 16; ++i)
        image.setPixel(i, i, qRgb(0, 0, 0));
    TCanvas canvas(&image);
    canvas.Brush.Color = clRed;
    const TFloodRegion region = canvas.FloodFill(10, 2, clBlack, TFillStyle::fsBorder);
    // The 16 diagonal pixels leave 240 of 256, and each side holds half of them, 120.
    EXPECT_EQ(region.PixelCount(), 16 * 15 / 2);
    EXPECT_EQ(QRgbToColor(image.pixel(2, 10)), clWhite);
}

TEST(FloodFillTest, StartOnBorderOrOutsideFillsNothing)
{
    QImage image = RingImage();
    TCanvas canvas(&image);
    canvas.Brush.Color = clRed;
    // Three starts that find nothing: on the border colour itself, outside the image, and on a
    // white pixel when the surface to replace is black.
    EXPECT_TRUE(canvas.FloodFill(5, 5, clBlack, TFillStyle::fsBorder).Empty());
    EXPECT_TRUE(canvas.FloodFill(-1, 5, clBlack, TFillStyle::fsBorder).Empty());
    EXPECT_TRUE(canvas.FloodFill(15, 15, clBlack, TFillStyle::fsSurface).Empty());
    EXPECT_EQ(CountPixels(image, clRed), 0);
}

TEST(FloodFillTest, RefillingWithTheSameColourTerminates)
{
    QImage image = RingImage();
    TCanvas canvas(&image);
    // The brush matches what is already there, so painted pixels look the same as unpainted ones.
    // A fill that told them apart by colour alone could go round for ever.
    canvas.Brush.Color = clWhite;
    const TFloodRegion region = canvas.FloodFill(15, 15, clBlack, TFillStyle::fsBorder);
    EXPECT_EQ(region.PixelCount(), 18 * 18);
}

TEST(FloodFillTest, HugeWindingRegionNeedsNoRecursion)
{
    // A comb of vertical walls, each open at alternate ends, makes one
    // serpentine region of millions of pixels and thousands of spans.
    const int size = 2000;
    QImage image = WhiteImage(size, size);
    for (int x = 2; x < size - 1; x += 2) {
        // Walls stand on the even columns from 2 on. The one at x = 2 is open at the bottom row,
        // the one at x = 4 at the top, and so on in turn, so the fill has to run the full height
        // of each corridor to reach the next.
        const int gap = (x / 2) % 2 == 0 ? 0 : size - 1;
        for (int y = 0; y < size; ++y)
            if (y != gap)
                image.setPixel(x, y, qRgb(0, 0, 0));
    }
    TCanvas canvas(&image);
    canvas.Brush.Color = clRed;
    const TFloodRegion region = canvas.FloodFill(0, 0, clBlack, TFillStyle::fsBorder);
    EXPECT_EQ(region.Bounds, QRect(0, 0, size, size));
    EXPECT_EQ(region.PixelCount(), int64_t(CountPixels(image, clRed)));
    // Red and black together make up the whole image, so no white pixel was missed.
    EXPECT_EQ(int64_t(CountPixels(image, clRed)) + CountPixels(image, clBlack), int64_t(size) * size);
}

TEST(FloodFillTest, FindDoesNotPaintAndHonoursTheClip)
{
    QImage image = WhiteImage(20, 20);
    // Find only reports the region. The clip acts as a wall around x 2 to 6 and y 2 to 5, which
    // gives 5 x 4 = 20 pixels in an otherwise open image.
    const TFloodRegion region
        = TFloodFill::Find(image, QPoint(3, 3), qRgb(0, 0, 0), TFillStyle::fsBorder, QRect(2, 2, 5, 4));
    EXPECT_EQ(region.Bounds, QRect(2, 2, 5, 4));
    EXPECT_EQ(region.PixelCount(), 20);
    // Each row must span the whole clip, from 2 up to but not including 7.
    for (const TFloodSpan& span : region.Spans)
        EXPECT_EQ(span, (TFloodSpan { span.Y, 2, 7 })) << "right edges are exclusive";
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
}

TEST(FloodFillTest, RowsWiderThanTheAreaAreSteppedByTheirStride)
{
    // Rows of 8 words of which the walk may enter columns 1 to 5 of rows 1
    // to 3; a wall at column 3 closes the left part except on row 3.
    constexpr qsizetype Stride = 8;
    // Wall and Black differ only in the top byte, so the wall is told from the paint only when
    // whole words are compared.
    constexpr uint32_t Wall = 0x7F000000u;
    constexpr uint32_t Black = 0x00000000u;
    std::vector<uint32_t> bits(Stride * 5, 0x00FFFFFFu);
    // The wall stands on rows 0 to 2 and leaves row 3 open, the last row of the area.
    for (int y = 0; y < 3; ++y)
        bits[size_t(y * Stride + 3)] = Wall;
    const QRect area(1, 1, 5, 3);
    const TFloodRegion region
        = TFloodFill::Find(bits.data(), Stride, area, QPoint(2, 1), Wall, TFloodFill::WholeWord, TFillStyle::fsBorder);
    // Rows 1 and 2 give two columns on either side of the wall, and row 3 gives all five: 13
    // pixels. The part right of the wall is reached only by going down to row 3 and up again.
    EXPECT_EQ(region.PixelCount(), 2 + 2 + 5 + 2 + 2) << "the region rounds the wall on the last row";
    EXPECT_EQ(region.Bounds, area);
    EXPECT_FALSE(region.Contains(3, 2));
    // Points and bounds count from the start of the buffer, not from the corner of the area.
    EXPECT_TRUE(region.Contains(5, 1));
    TFloodFill::Paint(bits.data(), Stride, area, region, Black);
    EXPECT_EQ(std::count(bits.begin(), bits.end(), Black), region.PixelCount());
    // Row 1, column 6 is the first word to the right of the area.
    EXPECT_EQ(bits[size_t(Stride + 6)], 0x00FFFFFFu) << "nothing outside the area is painted";
    // Column 0 exists in the buffer but lies outside the area, so a start there finds nothing.
    EXPECT_TRUE(
        TFloodFill::Find(bits.data(), Stride, area, QPoint(0, 1), Wall, TFloodFill::WholeWord, TFillStyle::fsBorder)
            .Empty());
}

}
