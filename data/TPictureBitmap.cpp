// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TPictureBitmap.h"

#include "platform/Exception.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// 96 dots per inch, written into the bitmap header so that it never depends
// on the screen the program happens to run on.
constexpr int DotsPerMeter = 3780;

}

QByteArray TPictureBitmap::Encode(const QImage& outline)
{
    QImage indexed(outline.size(), QImage::Format_Indexed8);
    indexed.setColorTable({ 0xFF000000u, 0xFFFFFFFFu });
    indexed.setDotsPerMeterX(DotsPerMeter);
    indexed.setDotsPerMeterY(DotsPerMeter);
    for (int y = 0; y < outline.height(); ++y) {
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < outline.width(); ++x)
            out[x] = (outline.pixel(x, y) & 0xFFFFFFu) == 0 ? 0 : 1;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(indexed))
        throw EWriteError(QStringLiteral("Cannot encode the picture bitmap: %1").arg(writer.errorString()));
    return bytes;
}
