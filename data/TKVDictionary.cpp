// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVDictionary.h"

#include <QFile>

namespace {

const QString Magic = QStringLiteral("QUILO-DICTIONARY 1");
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// Turns \t into a tab and \n into a line feed; any other escaped character stands for itself, so
// two backslashes give one. The four characters a\tb become three.
QString Unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // A backslash in the last position has nothing to escape and is kept, which also keeps the
        // read of the next character inside the field.
        if (c != u'\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar next = field[++i];
        out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next;
    }
    return out;
}

// The inverse of Unescape. The backslash itself has to be doubled, or a text holding a backslash
// followed by t would come back as a tab.
QString Escape(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

}

std::optional<TKVDictionary::Table> TKVDictionary::Parse(const QString& text, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::optional<Table>();
    };
    Table table;
    const QStringList lines = text.split(u'\n');
    int lineNumber = 0;
    bool seenMagic = false;
    for (QString line : lines) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Skipped ahead of the magic test, so comments and blank lines may also precede the
        // header; they still count in lineNumber.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (!seenMagic) {
            if (line != Magic)
                return fail(QStringLiteral("line %1: not a dictionary (expected \"%2\")").arg(lineNumber).arg(Magic));
            seenMagic = true;
            continue;
        }
        // Split before unescaping: an escaped tab is still a backslash and a t here and cannot be
        // mistaken for a column separator.
        QStringList fields = line.split(u'\t');
        for (QString& field : fields)
            field = Unescape(field);
        if (table.languages.isEmpty()) {
            if (fields.size() < 2)
                return fail(QStringLiteral("line %1: the language line needs at least two columns").arg(lineNumber));
            table.languages = fields;
            continue;
        }
        // Equal widths are what let Translate index any row with a language index.
        if (fields.size() != table.languages.size())
            return fail(QStringLiteral("line %1: %2 columns instead of %3")
                            .arg(lineNumber)
                            .arg(fields.size())
                            .arg(table.languages.size()));
        table.rows.push_back(fields);
    }
    // Also reached when the text holds no magic line at all, for example when it is empty.
    if (table.languages.isEmpty())
        return fail(QStringLiteral("the dictionary has no language line"));
    return table;
}

QString TKVDictionary::Format(const Table& table)
{
    QString out = Magic + u'\n';
    auto appendRow = [&out](const QStringList& fields) {
        QStringList escaped;
        for (const QString& field : fields)
            escaped << Escape(field);
        out += escaped.join(u'\t') + u'\n';
    };
    appendRow(table.languages);
    for (const QStringList& row : table.rows)
        appendRow(row);
    return out;
}

bool TKVDictionary::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        m_errorText = QStringLiteral("Cannot open dictionary %1: %2").arg(fileName, file.errorString());
        return false;
    }
    // Checked before readAll, so an oversized file is not pulled into memory; exactly 4194304
    // bytes still pass.
    if (file.size() > MaxFileSize) {
        Clear();
        m_errorText = QStringLiteral("Dictionary %1 is too large").arg(fileName);
        return false;
    }
    if (LoadFromText(QString::fromUtf8(file.readAll())))
        return true;
    m_errorText = QStringLiteral("Dictionary %1: %2").arg(fileName, m_errorText);
    return false;
}

void TKVDictionary::Clear()
{
    // Emptied before the selection is reset, so a handler run by SetLanguageIndex sees a
    // dictionary without languages or entries.
    m_languages.clear();
    m_entries.clear();
    SetLanguageIndex(NoLanguage);
}

bool TKVDictionary::LoadFromText(const QString& text)
{
    Clear();
    QString error;
    const std::optional<Table> table = Parse(text, &error);
    if (!table) {
        m_errorText = error;
        return false;
    }
    m_languages = table->languages;
    // Inserting an existing key replaces its row, so the last of several rows with the same source
    // text wins.
    for (const QStringList& row : table->rows)
        m_entries.insert(row.first(), row);
    m_errorText.clear();
    return true;
}

void TKVDictionary::SetLanguageIndex(int index)
{
    // Column 0 is the source text and cannot be selected. With three columns, 1 and 2 are
    // accepted, while 0, 3 and -1 become NoLanguage.
    if (index < 1 || index >= m_languages.size())
        index = NoLanguage;
    if (index == m_languageIndex)
        return;
    m_languageIndex = index;
    if (OnLanguageChange)
        OnLanguageChange(*this);
}

void TKVDictionary::SelectLanguage(const QString& name)
{
    for (int i = 1; i < m_languages.size(); ++i) {
        if (m_languages[i] == name) {
            SetLanguageIndex(i);
            return;
        }
    }
    SetLanguageIndex(NoLanguage);
}

QString TKVDictionary::Translate(const QString& text) const
{
    if (m_languageIndex < 1)
        return text;
    const auto entry = m_entries.constFind(text);
    if (entry == m_entries.constEnd())
        return text;
    const QString& translated = entry->at(m_languageIndex);
    return translated.isEmpty() ? text : translated;
}
