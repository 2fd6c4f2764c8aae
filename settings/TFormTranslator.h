// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Translates the texts of a window's Qt widgets through one of the program's
// dictionaries, and translates them again whenever the program's language
// changes. Code writes source texts into its widgets and calls Translate; the
// translator remembers each source so a later language can replace it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

class TFormTranslator : public QObject {
public:
    using TTranslateFunction = std::function<QString(const QString&)>;

    // A widget carrying this dynamic property set to true, and everything
    // below it, is left alone (lists of names, texts the user typed).
    static constexpr const char* NoTranslateProperty = "quiloNoTranslate";

    // The translator belongs to Root (a Qt child of it) and starts listening
    // for language changes at once. Translate defaults to the dialog
    // dictionary; forms of the program proper pass TranslateText.
    explicit TFormTranslator(QWidget* root, TTranslateFunction translate = {});
    ~TFormTranslator() override;

    // Walks the widgets below Root (and Root itself) and shows every text in
    // the current language. A text that differs from what the translator last
    // wrote there was set by code since, and becomes that place's new source.
    void Translate();

    // Runs after each retranslation caused by a change of language, for texts
    // a form composes itself.
    std::function<void()> OnLanguageChanged;

    // The source text remembered for a widget's text, title or tool tip
    // (empty when none was seen); mainly for tests.
    QString SourceText(const QWidget* widget, const char* property = "text") const;

private:
    struct TEntry {
        QPointer<QWidget> widget;
        QString property; // a property name, or "item:<n>" / "tab:<n>"
        QString source;
        QString shown;
    };

    void TranslateWidget(QWidget* widget);
    void TranslateText(QWidget* widget, const QString& property, const QString& current,
        const std::function<void(const QString&)>& apply);
    TEntry* FindEntry(const QWidget* widget, const QString& property);
    void LanguageChanged();

    QPointer<QWidget> m_root;
    TTranslateFunction m_translate;
    std::vector<TEntry> m_entries;
    int m_listenerId = 0;
};
