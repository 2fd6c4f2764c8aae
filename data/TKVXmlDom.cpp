// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVXmlDom.h"

#include "platform/TStream.h"

#include <cstring>

namespace {

// Raises when Text holds a character that ISO-8859-1 or XML 1.0 cannot carry;
// writing it would silently change the data.
void CheckWritable(const char* utf8, const char* what)
{
    const QString text = QString::fromUtf8(utf8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // For example, U+00E9 passes but U+0142 raises. Characters above U+FFFF are caught as
        // well, because both of their UTF-16 halves exceed 0xFF.
        if (u > 0xFF || (u < 0x20 && u != '\t' && u != '\n' && u != '\r'))
            throw EKVXmlException(
                QStringLiteral("Character U+%1 in %2 \"%3\" cannot be written to an ISO-8859-1 XML file")
                    .arg(u, 4, 16, QLatin1Char('0'))
                    .arg(QString::fromLatin1(what), text));
    }
}

class WritableCheck : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override
    {
        CheckWritable(node.name(), "element name");
        CheckWritable(node.value(), "text");
        // The sequence "]]>" ends a CDATA section, so text containing it cannot stay in a single
        // section.
        if (node.type() == pugi::node_cdata && std::strstr(node.value(), "]]>"))
            throw EKVXmlException(QStringLiteral("Text \"%1\" cannot be written as a CDATA section")
                                      .arg(QString::fromUtf8(node.value())));
        for (pugi::xml_attribute a : node.attributes()) {
            CheckWritable(a.name(), "attribute name");
            CheckWritable(a.value(), "attribute value");
        }
        return true;
    }
};

class ByteWriter : public pugi::xml_writer {
public:
    QByteArray Bytes;
    void write(const void* data, size_t size) override
    {
        // The output may arrive in several pieces, so each call appends.
        Bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

}

QString TKVXmlDom::PrefixOf(const QString& name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    // Splits at the first colon only: "a:b:c" has the prefix "a" and the local name "b:c".
    return colon < 0 ? QString() : name.left(colon);
}

QString TKVXmlDom::LocalName(const QString& name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

void TKVXmlDom::NewDocument(const QString& prefix, const QString& rootName)
{
    // Removes any earlier content, since a second root would otherwise be added beside the first.
    m_doc.reset();
    pugi::xml_node decl = m_doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "ISO-8859-1";
    if (prefix.isEmpty() || prefix == QLatin1String("*")) {
        m_doc.append_child(Utf8(rootName).constData());
        return;
    }
    pugi::xml_node root = m_doc.append_child(Utf8(prefix + QLatin1Char(':') + rootName).constData());
    root.append_attribute(Utf8(QStringLiteral("xmlns:") + prefix).constData()) = "???";
}

void TKVXmlDom::LoadFromStream(TStream& stream, const QString& prefix, const QString& rootName)
{
    // Checking here keeps an oversized stream from being read into memory; LoadFromBytes repeats
    // the test for callers that already hold the bytes.
    if (stream.Size() > MaxDocumentSize)
        throw EKVXmlException(
            QStringLiteral("TKVXmlDom.LoadFromStream: document too large (%1 bytes)").arg(stream.Size()));
    stream.SetPosition(0);
    LoadFromBytes(stream.ReadAll(), prefix, rootName);
}

void TKVXmlDom::LoadFromBytes(const QByteArray& bytes, const QString& prefix, const QString& rootName)
{
    if (bytes.size() > MaxDocumentSize)
        throw EKVXmlException(
            QStringLiteral("TKVXmlDom.LoadFromStream: document too large (%1 bytes)").arg(bytes.size()));
    // The encoding is detected from the bytes. The default parse options drop text nodes made up
    // only of whitespace, so indentation does not reach the readers as text.
    const pugi::xml_parse_result result
        = m_doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw EKVXmlException(QStringLiteral("XML parse error: %1 at offset %2")
                                  .arg(QString::fromLatin1(result.description()))
                                  .arg(result.offset));
    CheckRoot(prefix, rootName);
}

void TKVXmlDom::CheckRoot(const QString& prefix, const QString& rootName) const
{
    const QString name = Text(Root().name());
    // An empty Prefix is a requirement too: it accepts only a root without a prefix, while "*"
    // accepts any.
    if (prefix != QLatin1String("*") && PrefixOf(name) != prefix)
        throw EKVXmlException(
            QStringLiteral("TKVXmlDom.LoadFromStream: wrong root namespace = %1").arg(PrefixOf(name)));
    if (LocalName(name) != rootName)
        throw EKVXmlException(QStringLiteral("TKVXmlDom.LoadFromStream: wrong root element = \"%1\", expected = \"%2\"")
                                  .arg(name, rootName));
}

QByteArray TKVXmlDom::SaveToBytes() const
{
    WritableCheck check;
    // pugixml offers traverse only on a non-const node; the walker just reads, so the document
    // stays unchanged.
    const_cast<pugi::xml_document&>(m_doc).traverse(check);
    ByteWriter writer;
    m_doc.save(writer, "  ", pugi::format_indent, pugi::encoding_latin1);
    return writer.Bytes;
}

void TKVXmlDom::SaveToStream(TStream& stream) const
{
    const QByteArray bytes = SaveToBytes();
    stream.WriteBuffer(bytes.constData(), bytes.size());
}
