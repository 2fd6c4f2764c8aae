// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One gettext PO file as the data build needs it: the language it translates
// into and its messages. Reading goes through gettext's own libgettextpo, so
// that the build accepts exactly what msgfmt and the translators' tools accept.

#include <QString>
#include <vector>

class PoCatalogue {
public:
    struct TMessage {
        QString context;
        QString id;
        // Empty when the message is untranslated.
        QString text;
        bool fuzzy = false;
    };

    // Reads FileName; raises EFOpenError when it cannot be read and
    // EInvalidFormat, naming the file and line, when it is not valid PO.
    static PoCatalogue Read(const QString& fileName);

    // A field of the header entry ("Language", "X-Quilo-Language-Name"); empty
    // when the header lacks it.
    QString HeaderField(const QString& name) const;
    const std::vector<TMessage>& Messages() const { return m_messages; }

private:
    QString m_header;
    std::vector<TMessage> m_messages;
};
