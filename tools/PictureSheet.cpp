// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureSheet.h"

#include "platform/Exception.h"
#include "tools/PicturePalette.h"
#include "tools/PictureRenderer.h"

#include <QDir>
#include <QPainter>
#include <utility>

namespace {

// Draws the finished pictures for inspection by eye, both together on one sheet and singly at full
// size. WriteContactSheets colours a copy of each outline through ColourPicture, which runs
// FloodFillRegion from every colour point, and places the bare and the coloured version side by
// side. The fill relies on the outline being pure black on white, since only exact black stops it.
constexpr int LabelHeight = 22;
constexpr int SheetColumns = 4;
constexpr int Gap = 8;

// The mask drops alpha, so 0xFF000000 and 0 both count as line.
bool IsLine(QRgb pixel) { return (pixel & 0xFFFFFFu) == 0; }

void SavePng(const QImage& image, const QString& fileName)
{
    if (!image.save(fileName, "PNG"))
        throw EWriteError(QStringLiteral("Cannot write %1").arg(fileName));
}

void DrawLabel(QPainter& painter, const QRect& rect, const QString& text)
{
    QFont font = painter.font();
    // The size is in pixels rather than points, so the text fits LabelHeight whatever the
    // resolution of the image.
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, text);
}

}

// A scanline fill with an explicit stack, like the region labelling.
int FloodFillRegion(QImage& image, QPoint start, QRgb colour)
{
    // Must come first, because the pixel at Start is read below.
    if (!image.rect().contains(start))
        return 0;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // Palette colours carry no alpha, while pixels of an RGB32 image read as opaque. Without this,
    // white on white would not be recognised as already filled.
    colour |= 0xFF000000u;
    const QRgb target = image.pixel(start);
    // Filling with the target's own colour would never end, because filled pixels would still
    // match and be seeded again.
    if (IsLine(target) || target == colour || IsLine(colour))
        return 0;
    const int width = image.width();
    const int height = image.height();
    // scanLine detaches a shared image first, so writing through this reference leaves other
    // copies of the image alone.
    auto pixel = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; };
    int filled = 0;
    std::vector<std::pair<int, int>> seeds { { start.x(), start.y() } };
    while (!seeds.empty()) {
        const auto [seedX, y] = seeds.back();
        seeds.pop_back();
        // Another seed may have filled this run since the seed was pushed; skipping it keeps the
        // count right.
        if (pixel(seedX, y) != target)
            continue;
        int left = seedX;
        while (left > 0 && pixel(left - 1, y) == target)
            --left;
        int right = seedX;
        while (right + 1 < width && pixel(right + 1, y) == target)
            ++right;
        for (int x = left; x <= right; ++x)
            pixel(x, y) = colour;
        filled += right - left + 1;
        // The rows above and below are searched only between left and right, so the fill does not
        // slip diagonally between line pixels. Each open run gets one seed: open pixels at 3, 4
        // and 7 give seeds at 3 and 7.
        for (int nextY : { y - 1, y + 1 }) {
            if (nextY < 0 || nextY >= height)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool open = pixel(x, nextY) == target;
                if (open && !inRun)
                    seeds.emplace_back(x, nextY);
                inRun = open;
            }
        }
    }
    return filled;
}

QImage ColourPicture(const QImage& outline, const std::vector<PicturePoint>& points)
{
    // The fills change this image only; the picture's outline stays bare for drawing beside it.
    QImage coloured = outline.convertToFormat(QImage::Format_RGB32);
    for (const PicturePoint& point : points)
        FloodFillRegion(coloured, QPoint(point.X, point.Y), PicturePalette::CodeColor(point.Code));
    return coloured;
}

void WriteContactSheets(const std::vector<BuiltPicture>& pictures, const QString& outDir)
{
    if (!QDir().mkpath(outDir))
        throw EWriteError(QStringLiteral("Cannot create folder %1").arg(outDir));
    const QDir dir(outDir);
    const int w = PictureRenderer::Width;
    const int h = PictureRenderer::Height;

    // The sheet shows each picture at half size: lines on the left, colours on the right.
    const int cellWidth = w + Gap;
    const int cellHeight = h / 2 + LabelHeight + Gap;
    // Rounds up, so 9 pictures take 3 rows.
    const int rows = (int(pictures.size()) + SheetColumns - 1) / SheetColumns;
    // The added gap gives the right and bottom edges the same margin as the left and top.
    QImage sheet(SheetColumns * cellWidth + Gap, rows * cellHeight + Gap, QImage::Format_RGB32);
    sheet.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const BuiltPicture& picture = pictures[i];
        const QImage coloured = ColourPicture(picture.Outline, picture.Points);
        // Picture 5 falls in the second column of the second row, at x = 8 + 308 = 316 and y = 8 +
        // 170 = 178.
        const int x = Gap + int(i % SheetColumns) * cellWidth;
        const int y = Gap + int(i / SheetColumns) * cellHeight;
        painter.drawImage(QRect(x, y, w / 2, h / 2), picture.Outline);
        painter.drawImage(QRect(x + w / 2, y, w / 2, h / 2), coloured);
        DrawLabel(painter, QRect(x, y + h / 2, w, LabelHeight),
            QStringLiteral("%1 (%2)").arg(picture.Name).arg(picture.Points.size()));

        QImage single(2 * w + Gap, h + LabelHeight, QImage::Format_RGB32);
        single.fill(QColor(0xE8, 0xE8, 0xE8));
        QPainter singlePainter(&single);
        singlePainter.drawImage(0, 0, picture.Outline);
        singlePainter.drawImage(w + Gap, 0, coloured);
        DrawLabel(singlePainter, QRect(0, h, 2 * w + Gap, LabelHeight), picture.Name);
        singlePainter.end();
        SavePng(single, dir.filePath(picture.Name + QStringLiteral(".png")));
    }
    // The painter must let go of the sheet before the image is saved.
    painter.end();
    SavePng(sheet, dir.filePath(QStringLiteral("sheet.png")));
}
