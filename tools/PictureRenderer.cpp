// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureRenderer.h"

#include "platform/Exception.h"
#include "tools/PictureSource.h"

#include <QPainter>
#include <QSvgRenderer>
#include <zlib.h>

// Renders a picture's SVG at the program's fixed size and computes the checksum of bitmap bytes.
// Outline and fills both go through Render, which insists on a viewBox equal to the bitmap size,
// so one drawing unit is one pixel and the stroke width checked by PictureRules is the width in
// pixels. The outline is then reduced to two values, while the fills keep their blended edges.
QImage PictureRenderer::Render(const PictureSource& source, const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        throw EInvalidFormat(QStringLiteral("Picture %1: the SVG cannot be rendered").arg(source.Name()));
    const QRectF viewBox = renderer.viewBoxF();
    if (viewBox != QRectF(0, 0, Width, Height))
        throw EInvalidFormat(QStringLiteral("Picture %1: the drawing must use viewBox=\"0 0 %2 %3\"")
                                 .arg(source.Name())
                                 .arg(Width)
                                 .arg(Height));
    QImage image(Width, Height, QImage::Format_RGB32);
    // A new QImage has undefined contents, so places no shape covers need this white.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, Width, Height));
    // Painting must be finished before the image is handed out.
    painter.end();
    return image;
}

QImage PictureRenderer::RenderOutline(const PictureSource& source)
{
    QImage image = Render(source, source.OutlineSvg());
    // The SVG renderer always anti-aliases; the program's flood fill needs
    // pure black borders, so every pixel is decided by a threshold.
    for (int y = 0; y < Height; ++y) {
        // RGB32 stores one 32-bit value per pixel, which makes the cast to QRgb valid.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Width; ++x)
            line[x] = qGray(line[x]) < LineThreshold ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return image;
}

QImage PictureRenderer::RenderFills(const PictureSource& source) { return Render(source, source.FillSvg()); }

uint32_t PictureRenderer::Crc32(const QByteArray& bytes)
{
    // This call returns zlib's starting value, which is also the result for empty input.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
    return uint32_t(crc);
}
