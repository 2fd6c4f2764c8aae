// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/BitmapBuilder.h"

#include "platform/Exception.h"
#include "tools/MouldBuilder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <climits>

namespace {

// Turns SVG drawings into opaque 24-bit bitmaps and gathers them as archive entries. BuildBitmaps
// drives the work: for each manifest line it reads the SVG, has Render draw it and EncodeBmp24
// serialise it, then adds the generated moulds. Render joins a smooth drawing with a crisp one
// where exact colours are wanted, and steers the remaining pixels away from reserved colours.
// ContactSheet stands apart and arranges finished images on one sheet for viewing.
constexpr int AlphaThreshold = 128;

// The squared distance is enough because only the order matters. Its maximum, 3 * 255 * 255 =
// 195075, fits an int easily. Alpha is ignored.
int ColourDistance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

QRgb Nearest(QRgb colour, const QList<QRgb>& palette)
{
    QRgb best = colour;
    int bestDistance = INT_MAX;
    for (QRgb candidate : palette) {
        const int distance = ColourDistance(colour, candidate);
        // The strict comparison keeps the earliest palette entry on a tie. With an empty palette
        // the colour comes back unchanged.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// Expects straight, not premultiplied, alpha, since the colour is multiplied by alpha here. Adding
// 127 rounds to nearest: white at alpha 128 over black gives (255 * 128 + 127) / 255 = 128. At
// alpha 255 the pixel is unchanged, at 0 it is the matte.
QRgb Blend(QRgb pixel, QRgb matte)
{
    const int a = qAlpha(pixel);
    auto mix = [a](int over, int under) { return (over * a + under * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(pixel), qRed(matte)), mix(qGreen(pixel), qGreen(matte)), mix(qBlue(pixel), qBlue(matte)));
}

// Moves a colour by the smallest visible-free step until it is none of the
// reserved ones, so that a soft edge never takes a colour the program keys on.
QRgb Nudge(QRgb colour, const QList<QRgb>& reserved)
{
    QRgb result = colour;
    int step = 1;
    // The lookup uses a colour with alpha 255, so reserved entries match only if they are opaque
    // too.
    while (reserved.contains(qRgb(qRed(result), qGreen(result), qBlue(result)))) {
        const int blue = qBlue(colour);
        // Each try starts again from the original blue, going up while there is room and down
        // otherwise: from 100 the tries are 101, 102 and so on, from 254 they are 255, 252, 251.
        // Red and green stay as they are.
        const int moved = blue + step <= 255 ? blue + step : blue - step;
        result = qRgb(qRed(colour), qGreen(colour), moved);
        ++step;
    }
    return qRgb(qRed(result), qGreen(result), qBlue(result));
}

// Overwrites bytes already in the array, so it must have its full size first. BMP fields are
// little-endian whatever the host is.
void Put16(QByteArray& out, int offset, quint16 value) { qToLittleEndian<quint16>(value, out.data() + offset); }
void Put32(QByteArray& out, int offset, quint32 value) { qToLittleEndian<quint32>(value, out.data() + offset); }

} // namespace

QImage BitmapBuilder::RenderArgb(const QByteArray& svg, int width, int height)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        throw EInvalidFormat(QStringLiteral("The SVG source could not be read"));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before the drawing goes on top.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    // Painting uses premultiplied alpha; the callers need straight alpha, which Blend relies on.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QList<QRgb> BitmapBuilder::SvgPalette(const QByteArray& svg)
{
    QList<QRgb> palette;
    // The lookahead rejects longer runs of hex digits, so an eight-digit colour is not cut down to
    // its first six or three. Colours written as names or as rgb() are not found.
    static const QRegularExpression pattern(QStringLiteral("#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![0-9a-fA-F])"));
    auto it = pattern.globalMatch(QString::fromUtf8(svg));
    while (it.hasNext()) {
        QString hex = it.next().captured(1);
        // Short colours double each digit: f80 becomes ff8800.
        if (hex.size() == 3)
            hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
        const QRgb colour = 0xFF000000u | hex.toUInt(nullptr, 16);
        if (!palette.contains(colour))
            palette.append(colour);
    }
    return palette;
}

QImage BitmapBuilder::Render(const BitmapSpec& desc, const QByteArray& svg)
{
    const int w = desc.width;
    const int h = desc.height;
    const QImage soft = RenderArgb(svg, w, h);
    // Only Key mode turns transparent pixels into the key colour; in the other modes soft pixels
    // are blended with the matte.
    const bool keyed = desc.transparency == BitmapSpec::Transparency::Key;

    // Exact colours are drawn from a finely sampled rendering: each pixel
    // takes the colour at its centre, snapped to the source's own colours, so
    // areas of those colours and their borders carry no blended pixels.
    QImage crisp;
    std::vector<char> inBand;
    if (!desc.exact.isEmpty()) {
        // The drawing is 8 times larger each way, so a bitmap of 100 by 50 is sampled from one of
        // 800 by 400.
        const QImage fine = RenderArgb(svg, w * CrispScale, h * CrispScale);
        QList<QRgb> palette = SvgPalette(svg);
        crisp = QImage(w, h, QImage::Format_ARGB32);
        std::vector<char> isExact(size_t(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Takes the fine pixel at the middle of each 8 by 8 block: for x = 3 that is
                // column 28 of 24 to 31.
                const QRgb sample = fine.pixel(x * CrispScale + CrispScale / 2, y * CrispScale + CrispScale / 2);
                if (qAlpha(sample) < AlphaThreshold) {
                    crisp.setPixel(x, y, 0);
                    continue;
                }
                // A sample that falls on a smoothed edge is a mixture; snapping it to the palette
                // returns it to one of the source's own colours.
                const QRgb colour = Nearest(qRgb(qRed(sample), qGreen(sample), qBlue(sample)), palette);
                crisp.setPixel(x, y, colour);
                isExact[size_t(y) * w + x] = desc.exact.contains(colour) ? 1 : 0;
            }
        }
        // Widens the exact areas by one pixel on all sides, so an exact pixel at (5, 5) marks 4 to
        // 6 in both directions. Those neighbours then also come from the crisp drawing, and no
        // blended pixel touches an exact one.
        inBand.assign(size_t(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h && isExact[size_t(ny) * w + nx])
                            inBand[size_t(y) * w + x] = 1;
                    }
    }

    // Soft pixels must avoid the exact colours as well, or a blend could pass for part of an exact
    // area. Pixels in the band may carry them, so their list leaves them out.
    QList<QRgb> reservedSoft = desc.avoid + desc.exact;
    QList<QRgb> reservedBand = desc.avoid;
    if (desc.transparency != BitmapSpec::Transparency::None) {
        reservedSoft.append(desc.key);
        reservedBand.append(desc.key);
    }

    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool band = !inBand.empty() && inBand[size_t(y) * w + x];
            const QRgb source = band ? crisp.pixel(x, y) : soft.pixel(x, y);
            QRgb colour;
            // Alpha is tested before any blending: 127 becomes the key, while 128 is kept and,
            // outside the band, blended with the matte.
            if (keyed && qAlpha(source) < AlphaThreshold)
                colour = desc.key;
            else if (band)
                colour = Nudge(source, reservedBand);
            else
                colour = Nudge(Blend(source, desc.matte), reservedSoft);
            out.setPixel(x, y, colour);
        }
    }
    // This has to follow the loop, which would otherwise overwrite the corner. The key is in both
    // reserved lists, so the loop gives it to no other pixel.
    if (desc.transparency == BitmapSpec::Transparency::UniqueCorner)
        out.setPixel(0, 0, desc.key);
    return out;
}

QByteArray BitmapBuilder::EncodeBmp24(const QImage& source)
{
    // The scan lines are read as QRgb below, which holds only for a 32-bit format.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int stride = (w * 3 + 3) & ~3;
    const int headerSize = 14 + 40;
    // Zero filling covers the header fields not set below and the row padding, so equal pixels
    // give equal bytes.
    QByteArray out(headerSize + stride * h, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, quint32(out.size()));
    Put32(out, 10, headerSize);
    Put32(out, 14, 40);
    Put32(out, 18, quint32(w));
    Put32(out, 22, quint32(h));
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    Put32(out, 34, quint32(stride * h));
    Put32(out, 38, 2835);
    Put32(out, 42, 2835);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // A positive height in the header means that rows are stored bottom-up, so image row 0
        // goes last in the file.
        char* row = out.data() + headerSize + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
    }
    return out;
}

const QStringList& BitmapBuilder::BitmapFolders()
{
    static const QStringList folders = { QStringLiteral("bitmaps"), QStringLiteral("symbols") };
    return folders;
}

std::vector<BuiltEntry> BitmapBuilder::BuildBitmaps(const QString& assetsDir)
{
    std::vector<BuiltEntry> entries;
    for (const QString& folder : BitmapFolders()) {
        const QDir dir(QDir(assetsDir).filePath(folder));
        for (const BitmapSpec& desc : BitmapManifest::Load(dir.filePath(QStringLiteral("manifest.tsv")))) {
            QFile file(dir.filePath(desc.svgName));
            if (!file.open(QIODevice::ReadOnly))
                throw EFOpenError(QStringLiteral("Cannot open %1").arg(file.fileName()));
            QByteArray bytes;
            try {
                bytes = EncodeBmp24(Render(desc, file.readAll()));
            } catch (const EInvalidFormat& error) {
                // Render sees only the SVG's bytes, so the file name is added here to make the
                // error traceable.
                throw EInvalidFormat(QStringLiteral("%1: %2").arg(desc.svgName, error.Message()));
            }
            // Each drawing is rendered once, and the same bytes serve every archive that lists it.
            for (const QString& archive : desc.archives)
                entries.push_back({ archive, desc.fileName, bytes });
        }
    }
    // The moulds have no SVG; their size and seed determine them, and they follow all the drawn
    // bitmaps.
    for (const MouldSpec& mould : MouldBuilder::Moulds()) {
        const QByteArray bytes = EncodeBmp24(MouldBuilder::Build(mould.cols, mould.rows, mould.seed));
        entries.push_back({ MouldBuilder::Archive, mould.fileName, bytes });
    }
    return entries;
}

QImage BitmapBuilder::ContactSheet(const std::vector<SheetItem>& items)
{
    constexpr int SheetWidth = 1400;
    constexpr int Gap = 12;
    constexpr int LabelHeight = 16;
    constexpr int MinCell = 120;

    // Lay the images out in rows first so that the sheet's height is known.
    std::vector<QPoint> places;
    int x = Gap, y = Gap, rowHeight = 0;
    for (const SheetItem& item : items) {
        // Narrow images still get 120 pixels, to leave room for the label.
        const int cell = std::max(item.image.width(), MinCell);
        // Two images 700 wide need 724 + 700 + 12 = 1436 pixels, so the second starts a new row.
        // The test x > Gap keeps an image too wide for the sheet from leaving an empty row before
        // it.
        if (x + cell + Gap > SheetWidth && x > Gap) {
            x = Gap;
            y += rowHeight + LabelHeight + Gap;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += cell + Gap;
        rowHeight = std::max(rowHeight, item.image.height());
    }
    QImage sheet(SheetWidth, y + rowHeight + LabelHeight + Gap, QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 245));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (size_t i = 0; i < items.size(); ++i) {
        const SheetItem& item = items[i];
        const QImage image = item.image.convertToFormat(QImage::Format_ARGB32);
        QImage shown(image.size(), QImage::Format_RGB32);
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px) {
                const bool dark = ((px / 6) + (py / 6)) % 2;
                const QRgb board = dark ? qRgb(190, 190, 190) : qRgb(230, 230, 230);
                QRgb colour = image.pixel(px, py);
                // The comparison masks out alpha, so the key matches whether or not its top byte
                // is set.
                if (item.keyed && (colour & 0xFFFFFFu) == (item.key & 0xFFFFFFu))
                    colour = board;
                else
                    colour = Blend(colour, board);
                shown.setPixel(px, py, colour);
            }
        painter.drawImage(places[i], shown);
        painter.setPen(Qt::black);
        // The text baseline lies 12 pixels below the image, inside the 16 reserved for the label.
        painter.drawText(places[i].x(), places[i].y() + image.height() + 12,
            QStringLiteral("%1 %2x%3").arg(item.label).arg(image.width()).arg(image.height()));
    }
    painter.end();
    return sheet;
}
