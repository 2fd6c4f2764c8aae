// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A translation dictionary: a table of texts in several languages, loaded from
// one of the program's dictionary files. Column 0 holds the source texts as the
// program writes them; the columns from 1 on are languages, named in the file's
// header. Translating a text looks it up in column 0 and gives the selected
// language's text, or the text itself when there is no selection, no entry or
// an empty translation.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TKVDictionary {
public:
    // The value of LanguageIndex when no language is selected.
    static constexpr int NoLanguage = -2;

    // Loads a dictionary file; returns false and leaves the dictionary empty
    // when the file is missing or malformed (ErrorText says why).
    [[nodiscard]] bool LoadFromFile(const QString& fileName);
    [[nodiscard]] bool LoadFromText(const QString& text);

    int LanguageCount() const { return m_languages.size(); }
    QString LanguageName(int index) const { return m_languages.value(index); }
    const QStringList& Languages() const { return m_languages; }

    int LanguageIndex() const { return m_languageIndex; }
    // Selects a language by index (NoLanguage or 1..LanguageCount()-1); any other
    // index means no selection. Calls OnLanguageChange when the index changes.
    void SetLanguageIndex(int index);
    // Selects the first language from index 1 on whose name equals Name exactly;
    // without a match the dictionary has no selection.
    void SelectLanguage(const QString& name);

    QString Translate(const QString& text) const;

    // Forgets every language and entry (and so the selection).
    void Clear();

    const QString& ErrorText() const { return m_errorText; }
    std::function<void(TKVDictionary&)> OnLanguageChange;

    // Parses the dictionary text format into rows; exposed for the data tool,
    // which checks source tables before it writes them.
    struct Table {
        QStringList languages;
        std::vector<QStringList> rows;
    };
    static std::optional<Table> Parse(const QString& text, QString* error);
    static QString Format(const Table& table);

private:
    QStringList m_languages;
    QHash<QString, QStringList> m_entries;
    int m_languageIndex = NoLanguage;
    QString m_errorText;
};
