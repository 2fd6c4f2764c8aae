// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An XML document as the program's data files use it: a fixed declaration
// (version 1.0, ISO-8859-1), one root element whose name is checked when a
// file is read, indented ISO-8859-1 output without byte-order mark, and every
// parse error raised as an EKVXmlException.

#include "data/EKVPropException.h"

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

class TStream;

class TKVXmlDom {
public:
    // The largest document we agree to parse; data files are a few kilobytes.
    static constexpr qint64 MaxDocumentSize = 16 * 1024 * 1024;

    // Starts a new document: the declaration, then the root element, named
    // Prefix:RootName (with an "xmlns:Prefix" attribute) unless Prefix is
    // empty or "*".
    void NewDocument(const QString& prefix, const QString& rootName);
    // Parses Stream from its start and checks the root's prefix (unless Prefix
    // is "*") and local name (exactly).
    void LoadFromStream(TStream& stream, const QString& prefix, const QString& rootName);
    void LoadFromBytes(const QByteArray& bytes, const QString& prefix, const QString& rootName);
    // The document as ISO-8859-1 bytes; raises EKVXmlException when a text
    // cannot be written in that encoding or would not read back the same.
    QByteArray SaveToBytes() const;
    void SaveToStream(TStream& stream) const;

    pugi::xml_node Root() const { return m_doc.document_element(); }

    static QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
    static QByteArray Utf8(const QString& text) { return text.toUtf8(); }
    // The name before the first ":" (empty when there is none) and the rest.
    static QString PrefixOf(const QString& name);
    static QString LocalName(const QString& name);

private:
    void CheckRoot(const QString& prefix, const QString& rootName) const;

    pugi::xml_document m_doc;
};
