// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureSource.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Loads SVG drawings, reads the facts the rules need from their XML and rewrites them into an
// outline and a fill version for the renderer. A PictureSource checks its name and size when
// constructed and keeps the raw bytes; every query parses them afresh, so no parsing state is
// shared. Kind and StrokeWidths only read and report no malformed XML, whereas Transform does.
// BuildPicture therefore renders first, and the rules then see only XML that parsed to its end.
bool IsBlack(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("#000") || v == QLatin1String("#000000") || v == QLatin1String("black");
}

bool IsNone(const QString& value) { return value.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0; }

bool DrawsLine(QStringView element)
{
    // Groups and the root pass paint on to their children but draw nothing, so their own stroke
    // width does not count.
    static const QStringList shapes = { QStringLiteral("path"), QStringLiteral("rect"), QStringLiteral("circle"),
        QStringLiteral("ellipse"), QStringLiteral("line"), QStringLiteral("polyline"), QStringLiteral("polygon") };
    return shapes.contains(element.toString());
}

// How much a transform list scales a line's width: the square root of its
// area scale. Translations, rotations and skews keep it.
std::optional<double> TransformScale(const QString& transform)
{
    // Captures each function name with its raw arguments, so "translate(10,20) scale(2)" gives two
    // matches.
    static const QRegularExpression item(QStringLiteral(R"((\w+)\s*\(([^)]*)\))"));
    static const QRegularExpression separator(QStringLiteral(R"([\s,]+)"));
    double scale = 1.0;
    // The factors are simply multiplied; their order has no effect on the area scale.
    for (const QRegularExpressionMatch& match : item.globalMatch(transform)) {
        const QString name = match.captured(1);
        std::vector<double> values;
        for (const QString& text : match.captured(2).split(separator, Qt::SkipEmptyParts)) {
            bool ok = false;
            values.push_back(text.toDouble(&ok));
            if (!ok)
                return std::nullopt;
        }
        // With one value, front and back are the same, so scale(2) gives 2, while scale(1,4) also
        // gives sqrt(4) = 2. For a matrix the area scale is its determinant. The absolute value
        // lets mirrored shapes such as scale(-1,1) keep their width.
        if (name == QLatin1String("scale") && (values.size() == 1 || values.size() == 2))
            scale *= std::sqrt(std::abs(values.front() * values.back()));
        else if (name == QLatin1String("matrix") && values.size() == 6)
            scale *= std::sqrt(std::abs(values[0] * values[3] - values[1] * values[2]));
        else if (name != QLatin1String("translate") && name != QLatin1String("rotate") && name != QLatin1String("skewX")
            && name != QLatin1String("skewY"))
            return std::nullopt;
    }
    return scale;
}

}

PictureSource::PictureSource(QString name, QByteArray svg)
    : m_name(std::move(name))
    , m_svg(std::move(svg))
{
    // The checks read the members, because the parameters have been moved from by now.
    if (!IsValidName(m_name))
        throw EInvalidFormat(
            QStringLiteral("Picture name \"%1\" is not a short lower-case word without dots").arg(m_name));
    if (m_svg.isEmpty() || m_svg.size() > MaxSvgBytes)
        throw EInvalidFormat(
            QStringLiteral("Picture %1: the SVG is empty or larger than %2 bytes").arg(m_name).arg(MaxSvgBytes));
}

bool PictureSource::IsValidName(const QString& name)
{
    // At least one character is required and the first must be a letter or digit: "cat-2" passes,
    // "-cat" and "Cat" do not.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9_-]*$"));
    return name.size() <= MaxNameLength && pattern.match(name).hasMatch();
}

PictureSource PictureSource::FromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open picture %1: %2").arg(fileName, file.errorString()));
    // Checked before reading, so an oversized file is never loaded. The constructor checks again
    // and also refuses an empty one.
    if (file.size() > MaxSvgBytes)
        throw EInvalidFormat(QStringLiteral("Picture %1 is larger than %2 bytes").arg(fileName).arg(MaxSvgBytes));
    // completeBaseName strips only the last suffix: "cat.big.svg" gives "cat.big", which the name
    // check then refuses instead of quietly shortening it to "cat".
    return PictureSource(QFileInfo(fileName).completeBaseName(), file.readAll());
}

std::vector<PictureSource> PictureSource::LoadFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw EFOpenError(QStringLiteral("Picture folder %1 does not exist").arg(folder));
    // Sorting makes the order of the pictures independent of the file system.
    QStringList names = dir.entryList({ QStringLiteral("*.svg") }, QDir::Files, QDir::Name);
    std::vector<PictureSource> pictures;
    for (const QString& name : names)
        pictures.push_back(FromFile(dir.filePath(name)));
    return pictures;
}

QString PictureSource::Kind() const
{
    QXmlStreamReader reader(m_svg);
    // If no root element can be read or it lacks the attribute, the kind is empty and CheckKind
    // refuses it.
    return reader.readNextStartElement() ? reader.attributes().value(QStringLiteral("data-kind")).toString()
                                         : QString();
}

std::vector<double> PictureSource::StrokeWidths() const
{
    // The paint state an element hands down to its children.
    struct Paint {
        bool Stroked = false;
        double Width = 1.0; // the SVG default
        double Scale = 1.0;
    };
    // The stack mirrors the open elements. This bottom entry holds the defaults and is never
    // popped, because each end tag removes only what its start tag pushed.
    std::vector<Paint> inherited { Paint {} };
    std::vector<double> widths;
    QXmlStreamReader reader(m_svg);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            inherited.pop_back();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        // Starts from the parent's values, so only attributes actually present change anything.
        Paint paint = inherited.back();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.hasAttribute(QStringLiteral("stroke")))
            paint.Stroked = !IsNone(attributes.value(QStringLiteral("stroke")).toString());
        if (attributes.hasAttribute(QStringLiteral("stroke-width")))
            paint.Width = attributes.value(QStringLiteral("stroke-width")).toDouble();
        if (attributes.hasAttribute(QStringLiteral("transform"))) {
            const QString transform = attributes.value(QStringLiteral("transform")).toString();
            const std::optional<double> scale = TransformScale(transform);
            if (!scale)
                throw EInvalidFormat(
                    QStringLiteral("Picture %1: cannot read the transform \"%2\"").arg(m_name, transform));
            // Scales of nested elements multiply: a group with scale(2) around a shape with
            // scale(0.5) gives 1.
            paint.Scale *= *scale;
        }
        inherited.push_back(paint);
        // Rounding to two decimals removes the small errors of the square root and products, so
        // that PictureRules can compare widths exactly.
        const double width = std::round(paint.Width * paint.Scale * 100.0) / 100.0;
        if (paint.Stroked && DrawsLine(reader.name()) && std::find(widths.begin(), widths.end(), width) == widths.end())
            widths.push_back(width);
    }
    return widths;
}

QByteArray PictureSource::OutlineSvg() const { return Transform(Variant::Outline); }

QByteArray PictureSource::FillSvg() const { return Transform(Variant::Fill); }

// Rewrites the paint attributes element by element. The root gets explicit
// defaults so that shapes which inherit their paint are covered as well.
// Only presentation attributes are understood; a "style" attribute would
// hide paint from this rewrite, so it is refused.
QByteArray PictureSource::Transform(Variant variant) const
{
    QXmlStreamReader reader(m_svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    bool root = true;
    while (!reader.atEnd()) {
        reader.readNext();
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement: {
            // Declared before the root is written, so that the elements keep their plain names
            // instead of getting a generated prefix.
            if (root)
                writer.writeDefaultNamespace(reader.namespaceUri().toString());
            writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
            QXmlStreamAttributes attributes;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QString name = attribute.qualifiedName().toString();
                QString value = attribute.value().toString();
                // Refused in both versions, so StrokeWidths, which does not look at style, misses
                // no paint set there once rendering has succeeded.
                if (name == QLatin1String("style"))
                    throw EInvalidFormat(
                        QStringLiteral("Picture %1: use fill and stroke attributes instead of style").arg(m_name));
                if (variant == Variant::Outline) {
                    // Coloured fills turn white rather than none, so a shape still hides the lines
                    // behind it. Black fills stay and become solid parts of the line drawing.
                    if (name == QLatin1String("fill") && !IsNone(value) && !IsBlack(value))
                        value = QStringLiteral("#ffffff");
                    else if (name == QLatin1String("stroke") && !IsNone(value))
                        value = QStringLiteral("#000000");
                } else if (name == QLatin1String("stroke")) {
                    // Without strokes, each fill shows right up to the edge of its shape, also
                    // where the line would cover it. The fill values themselves are left as they
                    // are.
                    value = QStringLiteral("none");
                }
                // The root's own fill and stroke are dropped because both are added below, and an
                // element may not carry the same attribute twice.
                if (!(root && (name == QLatin1String("fill") || name == QLatin1String("stroke"))))
                    attributes.append(attribute.namespaceUri().toString(), name, value);
            }
            if (root) {
                // Without this, a shape that has no fill of its own would take the SVG default,
                // black.
                attributes.append(QStringLiteral("fill"), QStringLiteral("#ffffff"));
                attributes.append(QStringLiteral("stroke"),
                    variant == Variant::Outline ? QStringLiteral("#000000") : QStringLiteral("none"));
                root = false;
            }
            writer.writeAttributes(attributes);
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace between elements is dropped; comments and other tokens fall to the
            // default case and are not copied.
            if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
    // A parse error also ends the loop, since atEnd then returns true. Only this test keeps a
    // half-written result from being returned.
    if (reader.hasError())
        throw EInvalidFormat(QStringLiteral("Picture %1: the SVG is not well-formed: %2 (line %3)")
                                 .arg(m_name, reader.errorString())
                                 .arg(reader.lineNumber()));
    return out;
}
