/*
 * Loads SVG drawings and rewrites their paint into two variants. FromFile and LoadFolder both end
 * in the constructor, which checks name and size, so an object that exists has passed those
 * checks. Well-formed XML is not checked there: it shows only when OutlineSvg or FillSvg runs
 * Transform, which parses the stored bytes afresh on each call and leaves them unchanged. Errors
 * are raised as exceptions, and one bad file makes LoadFolder fail as a whole.
 */
#include "tools/PictureSource.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// Only these three spellings count as black, after trimming and in any letter case. Any other fill
// except "none" is treated as a colour and turns white in the outline.
bool IsBlack(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("#000") || v == QLatin1String("#000000") || v == QLatin1String("black");
}

bool IsNone(const QString& value) { return value.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0; }

}

PictureSource::PictureSource(QString name, QByteArray svg)
    : m_name(std::move(name))
    , m_svg(std::move(svg))
{
    // The checks read the members because the parameters have already been moved from.
    if (!IsValidName(m_name))
        throw EInvalidFormat(
            QStringLiteral("Picture name \"%1\" is not a short lower-case word without dots").arg(m_name));
    if (m_svg.isEmpty() || m_svg.size() > MaxSvgBytes)
        throw EInvalidFormat(
            QStringLiteral("Picture %1: the SVG is empty or larger than %2 bytes").arg(m_name).arg(MaxSvgBytes));
}

bool PictureSource::IsValidName(const QString& name)
{
    // The pattern needs at least one character, so an empty name fails, and the first one may not
    // be '_' or '-'. Capitals are refused too.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9_-]*$"));
    return name.size() <= MaxNameLength && pattern.match(name).hasMatch();
}

PictureSource PictureSource::FromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open picture %1: %2").arg(fileName, file.errorString()));
    // Checked before reading, so an oversized file is never pulled into memory.
    if (file.size() > MaxSvgBytes)
        throw EInvalidFormat(QStringLiteral("Picture %1 is larger than %2 bytes").arg(fileName).arg(MaxSvgBytes));
    // completeBaseName cuts only the last suffix: "cat.svg" becomes "cat", while "cat.old.svg"
    // becomes "cat.old" and is refused by the constructor because of the dot.
    return PictureSource(QFileInfo(fileName).completeBaseName(), file.readAll());
}

std::vector<PictureSource> PictureSource::LoadFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw EFOpenError(QStringLiteral("Picture folder %1 does not exist").arg(folder));
    // QDir::Name fixes the order, so the result does not depend on how the file system lists the
    // folder.
    QStringList names = dir.entryList({ QStringLiteral("*.svg") }, QDir::Files, QDir::Name);
    std::vector<PictureSource> pictures;
    for (const QString& name : names)
        pictures.push_back(FromFile(dir.filePath(name)));
    return pictures;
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
            // The default namespace has to be announced before the root element is written; the
            // writer then declares it on the root.
            if (root)
                writer.writeDefaultNamespace(reader.namespaceUri().toString());
            writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
            QXmlStreamAttributes attributes;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QString name = attribute.qualifiedName().toString();
                QString value = attribute.value().toString();
                if (name == QLatin1String("style"))
                    throw EInvalidFormat(
                        QStringLiteral("Picture %1: use fill and stroke attributes instead of style").arg(m_name));
                // For the outline, fill "#ff0000" becomes white, while "none" and black stay. A
                // stroke of any colour becomes black, but "none" stays, so a shape without a line
                // does not gain one.
                if (variant == Variant::Outline) {
                    if (name == QLatin1String("fill") && !IsNone(value) && !IsBlack(value))
                        value = QStringLiteral("#ffffff");
                    else if (name == QLatin1String("stroke") && !IsNone(value))
                        value = QStringLiteral("#000000");
                } else if (name == QLatin1String("stroke")) {
                    value = QStringLiteral("none");
                }
                // The root's own fill and stroke are dropped because both are appended below;
                // keeping them would write the same attribute twice and make the XML malformed.
                if (!(root && (name == QLatin1String("fill") || name == QLatin1String("stroke"))))
                    attributes.append(attribute.namespaceUri().toString(), name, value);
            }
            if (root) {
                // SVG paints a shape black when no fill is given anywhere, so without this default
                // an unpainted shape would turn into a solid black area. A fill on a group or
                // shape still overrides it.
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
        // Whitespace between elements is dropped, and other tokens such as comments fall through
        // to the default case and are not copied.
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
    // A parse error also makes atEnd true, so the loop ends normally and the error has to be asked
    // for here, before the partial output could be returned.
    if (reader.hasError())
        throw EInvalidFormat(QStringLiteral("Picture %1: the SVG is not well-formed: %2 (line %3)")
                                 .arg(m_name, reader.errorString())
                                 .arg(reader.lineNumber()));
    return out;
}
