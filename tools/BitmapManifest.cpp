// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/BitmapManifest.h"

#include "platform/Exception.h"

#include <QFile>
#include <QSet>

namespace {

// Turns a tab-separated table of bitmaps into a list of BitmapSpec values. Load reads the whole
// file and hands its bytes to Parse, which goes through the rows in order, cuts each into nine
// fields and checks them as it fills one BitmapSpec. Colour fields go through ParseColours and
// ParseColour, which carry the line number along for error messages. Each broken rule ends in
// Fail, whose exception abandons the whole table, so a caller gets every row or none.
[[noreturn]] void Fail(int lineNumber, const QString& what)
{
    throw EInvalidFormat(QStringLiteral("Bitmap manifest line %1: %2").arg(lineNumber).arg(what));
}

QRgb ParseColour(const QString& text, int lineNumber)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    // The length test refuses short forms such as "F80", which toUInt would read without
    // complaint.
    if (!ok || text.size() != 6)
        Fail(lineNumber, QStringLiteral("\"%1\" is not a colour RRGGBB").arg(text));
    // Rebuilding the value with qRgb sets alpha to 255: "FF8000" is read as 0x00FF8000 and becomes
    // 0xFFFF8000. Parsed colours can therefore be compared directly with each other.
    return qRgb(qRed(value), qGreen(value), qBlue(value));
}

} // namespace

QList<QRgb> BitmapManifest::ParseColours(const QString& field, int lineNumber)
{
    QList<QRgb> colours;
    // A lone "-" means no colours. An empty field is not the same: it splits into one empty part,
    // which ParseColour refuses.
    if (field == QLatin1String("-"))
        return colours;
    for (const QString& part : field.split(QLatin1Char(',')))
        colours.append(ParseColour(part.trimmed(), lineNumber));
    return colours;
}

std::vector<BitmapSpec> BitmapManifest::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open bitmap manifest %1").arg(fileName));
    return Parse(file.readAll());
}

// Columns: file, svg, archives, size, transparency, matte, exact, avoid, notes.
std::vector<BitmapSpec> BitmapManifest::Parse(const QByteArray& text)
{
    std::vector<BitmapSpec> descs;
    QSet<QString> seen;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        // Trimming also removes the carriage return that a CRLF file leaves at the end of each
        // line.
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 9)
            Fail(lineNumber, QStringLiteral("expected 9 tab-separated fields, found %1").arg(fields.size()));

        BitmapSpec desc;
        desc.fileName = fields[0].trimmed();
        desc.svgName = fields[1].trimmed();
        if (desc.fileName.isEmpty() || desc.svgName.isEmpty() || desc.fileName.contains(QLatin1Char('/'))
            || desc.svgName.contains(QLatin1Char('/')))
            Fail(lineNumber, QStringLiteral("file names must be plain names"));
        // Names are compared in lower case, so "Pot.bmp" and "pot.bmp" count as the same entry.
        if (seen.contains(desc.fileName.toLower()))
            Fail(lineNumber, QStringLiteral("%1 is listed twice").arg(desc.fileName));
        seen.insert(desc.fileName.toLower());

        desc.archives = fields[2].trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString& archive : desc.archives)
            archive = archive.trimmed();
        if (desc.archives.isEmpty())
            Fail(lineNumber, QStringLiteral("no archive"));

        const QStringList size = fields[3].trimmed().split(QLatin1Char('x'));
        // Both flags stay false unless the field splits into exactly two parts, so "32" and
        // "32x32x1" fail the check below, while "32x16" gives width 32 and height 16.
        bool okW = false, okH = false;
        if (size.size() == 2) {
            desc.width = size[0].toInt(&okW);
            desc.height = size[1].toInt(&okH);
        }
        if (!okW || !okH || desc.width < 1 || desc.height < 1 || desc.width > MaxSide || desc.height > MaxSide)
            Fail(lineNumber, QStringLiteral("bad size \"%1\"").arg(fields[3]));

        const QString transparency = fields[4].trimmed();
        // The two special forms are tested first; whatever is left must be a plain key colour.
        // "corner:" has 7 characters, hence mid(7) for the colour after it.
        if (transparency == QLatin1String("-")) {
            desc.transparency = BitmapSpec::Transparency::None;
        } else if (transparency.startsWith(QLatin1String("corner:"))) {
            desc.transparency = BitmapSpec::Transparency::UniqueCorner;
            desc.key = ParseColour(transparency.mid(7), lineNumber);
        } else {
            desc.transparency = BitmapSpec::Transparency::Key;
            desc.key = ParseColour(transparency, lineNumber);
        }
        // The matte is required: "-" is not accepted here, unlike in the two colour lists that
        // follow.
        desc.matte = ParseColour(fields[5].trimmed(), lineNumber);
        desc.exact = ParseColours(fields[6].trimmed(), lineNumber);
        desc.avoid = ParseColours(fields[7].trimmed(), lineNumber);
        desc.notes = fields[8].trimmed();
        // An exact colour must be drawable, so it may not be on the avoid list or serve as the key
        // or corner colour. With None the key holds only its default and is left out of the
        // comparison.
        for (QRgb colour : desc.exact) {
            if (desc.avoid.contains(colour)
                || (desc.transparency != BitmapSpec::Transparency::None && colour == desc.key))
                Fail(lineNumber, QStringLiteral("an exact colour is also avoided or the key"));
        }
        descs.push_back(desc);
    }
    return descs;
}
