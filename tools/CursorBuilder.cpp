// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/CursorBuilder.h"

#include "platform/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

namespace {

// Builds cursor pictures from a table of SVG files. BuildCursors is the full path: LoadTable and
// ParseTable give the checked rows, Render draws each SVG, and EncodePng stores the picture with
// its hot spot as a BuiltEntry. HotSpot is the counterpart that reads the point back from a
// decoded picture. An error in a row or a source throws and ends the whole build.
[[noreturn]] void Fail(int lineNumber, const QString& what)
{
    throw EInvalidFormat(QStringLiteral("Cursor table line %1: %2").arg(lineNumber).arg(what));
}

} // namespace

std::vector<CursorSpec> CursorBuilder::LoadTable(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open cursor table %1").arg(fileName));
    return ParseTable(file.readAll());
}

// Columns: number, resource name, svg file, hot spot x, hot spot y.
std::vector<CursorSpec> CursorBuilder::ParseTable(const QByteArray& text)
{
    std::vector<CursorSpec> descs;
    QSet<int> numbers;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 5)
            Fail(i + 1, QStringLiteral("expected 5 tab-separated fields"));
        CursorSpec desc;
        bool okNumber = false, okX = false, okY = false;
        desc.number = fields[0].trimmed().toInt(&okNumber);
        desc.resource = fields[1].trimmed();
        desc.svgName = fields[2].trimmed();
        // A text that is not a number gives 0, which would pass as a valid position, so the flags
        // are checked below as well.
        desc.hotSpot = QPoint(fields[3].trimmed().toInt(&okX), fields[4].trimmed().toInt(&okY));
        // Cursor numbers must be unique in the table; a repeated one is refused at its second row.
        if (!okNumber || numbers.contains(desc.number))
            Fail(i + 1, QStringLiteral("missing or repeated cursor number"));
        if (desc.resource.isEmpty() || desc.svgName.isEmpty() || desc.svgName.contains(QLatin1Char('/')))
            Fail(i + 1, QStringLiteral("names must be plain and not empty"));
        // With Size 32 the valid positions are 0 to 31 on both axes; 32 is already outside.
        if (!okX || !okY || desc.hotSpot.x() < 0 || desc.hotSpot.y() < 0 || desc.hotSpot.x() >= Size
            || desc.hotSpot.y() >= Size)
            Fail(i + 1, QStringLiteral("the hot spot lies outside the cursor"));
        numbers.insert(desc.number);
        descs.push_back(desc);
    }
    return descs;
}

// Stretches the SVG over the full square, whatever its own size, and leaves unpainted parts
// transparent.
QImage CursorBuilder::Render(const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        throw EInvalidFormat(QStringLiteral("The SVG source could not be read"));
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before soft edges are blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, Size, Size));
    // Painting has to be finished before the image is converted.
    painter.end();
    // Painting uses premultiplied alpha; the result goes back to plain ARGB32, where colour values
    // are independent of alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString CursorBuilder::EntryName(const CursorSpec& desc) { return desc.resource + QStringLiteral(".png"); }

QByteArray CursorBuilder::EncodePng(const QImage& source, QPoint hotSpot)
{
    // Works on a copy, so the text keys are not added to the caller's image.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Qt's PNG writer saves these texts in the file, and after loading they are available again
    // through QImage::text. The key names must match those in HotSpot.
    image.setText(QStringLiteral("HotSpotX"), QString::number(hotSpot.x()));
    image.setText(QStringLiteral("HotSpotY"), QString::number(hotSpot.y()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw EWriteError(QStringLiteral("A cursor could not be encoded"));
    return bytes;
}

QPoint CursorBuilder::HotSpot(const QImage& decoded)
{
    // A missing key yields an empty text, which toInt turns into 0.
    return QPoint(decoded.text(QStringLiteral("HotSpotX")).toInt(), decoded.text(QStringLiteral("HotSpotY")).toInt());
}

std::vector<BuiltEntry> CursorBuilder::BuildCursors(const QString& assetsDir)
{
    const QDir dir(QDir(assetsDir).filePath(QStringLiteral("cursors")));
    std::vector<BuiltEntry> entries;
    for (const CursorSpec& desc : LoadTable(dir.filePath(QStringLiteral("cursors.tsv")))) {
        // SVG names are relative to the cursors folder; ParseTable has refused names with a slash.
        QFile file(dir.filePath(desc.svgName));
        if (!file.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open %1").arg(file.fileName()));
        entries.push_back({ Archive, EntryName(desc), EncodePng(Render(file.readAll()), desc.hotSpot) });
    }
    return entries;
}
