// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TFormTranslator.h"

#include "settings/TProgramDictionaries.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

// Keeps a table of the texts found in a widget tree, each with its source and the text last shown,
// and rewrites the widgets from these sources when the language changes. Translate walks the tree
// from the root, finds or adds the entry for each text, translates the source and hands the result
// to the widget's setter. Comparing a widget's text with the one last shown keeps a translation
// from being taken for a source. The listener captures this object, so the destructor must remove
// it.
TFormTranslator::TFormTranslator(QWidget* root, TTranslateFunction translate)
    : QObject(root)
    , m_root(root)
    , m_translate(std::move(translate))
{
    if (!m_translate)
        m_translate = [](const QString& text) { return TranslateDialogText(text); };
    m_listenerId = TProgramDictionaries::Instance().AddLanguageListener([this] { LanguageChanged(); });
}

TFormTranslator::~TFormTranslator() { TProgramDictionaries::Instance().RemoveLanguageListener(m_listenerId); }

void TFormTranslator::Translate()
{
    if (!m_root)
        return;
    // Entries of widgets that are gone would only grow the table.
    std::erase_if(m_entries, [](const TEntry& entry) { return entry.widget.isNull(); });
    TranslateWidget(m_root);
}

QString TFormTranslator::SourceText(const QWidget* widget, const char* property) const
{
    for (const TEntry& entry : m_entries)
        if (entry.widget == widget && entry.property == QLatin1String(property))
            return entry.source;
    return {};
}

void TFormTranslator::TranslateWidget(QWidget* widget)
{
    if (widget->property(NoTranslateProperty).toBool())
        return;

    // A child that is no window shows no title of its own, so its windowTitle is left out.
    if (widget == m_root || widget->isWindow())
        TranslateText(widget, QStringLiteral("windowTitle"), widget->windowTitle(),
            [widget](const QString& text) { widget->setWindowTitle(text); });
    TranslateText(widget, QStringLiteral("toolTip"), widget->toolTip(),
        [widget](const QString& text) { widget->setToolTip(text); });

    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        TranslateText(
            widget, QStringLiteral("text"), button->text(), [button](const QString& text) { button->setText(text); });
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label showing a picture has no text to translate.
        if (label->pixmap().isNull())
            TranslateText(
                widget, QStringLiteral("text"), label->text(), [label](const QString& text) { label->setText(text); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        TranslateText(
            widget, QStringLiteral("title"), group->title(), [group](const QString& text) { group->setTitle(text); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo box holds what the user typed.
        if (!combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                TranslateText(widget, QStringLiteral("item:%1").arg(i), combo->itemText(i),
                    [combo, i](const QString& text) { combo->setItemText(i, text); });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            TranslateText(widget, QStringLiteral("item:%1").arg(i), item->text(),
                [item](const QString& text) { item->setText(text); });
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            TranslateText(widget, QStringLiteral("tab:%1").arg(i), tabs->tabText(i),
                [tabs, i](const QString& text) { tabs->setTabText(i, text); });
    }

    // The children also include layouts and other objects that are no widgets, this translator
    // among them, so the cast picks out the widgets. Dialogs parented to a widget here are reached
    // as well.
    for (QObject* child : widget->children())
        if (auto* childWidget = qobject_cast<QWidget*>(child))
            TranslateWidget(childWidget);
}

// Suppose a label reads "Open" and is shown as "Öffnen". On the next walk its text equals the one
// last shown, so "Open" stays the source and is what gets translated. If code has meanwhile
// written "Close", the texts differ and "Close" becomes the source.
void TFormTranslator::TranslateText(
    QWidget* widget, const QString& property, const QString& current, const std::function<void(const QString&)>& apply)
{
    TEntry* entry = FindEntry(widget, property);
    if (!entry) {
        // An empty text starts no entry; one written there later is picked up by the next walk.
        if (current.isEmpty())
            return;
        m_entries.push_back({ widget, property, current, current });
        // The pointer is taken after push_back, which may move the table's elements.
        entry = &m_entries.back();
    } else if (current != entry->shown) {
        // Code has written a new text here since the last translation.
        entry->source = current;
    }
    entry->shown = m_translate(entry->source);
    // A text that stays the same is not written back, which spares the widget a needless update.
    if (entry->shown != current)
        apply(entry->shown);
}

TFormTranslator::TEntry* TFormTranslator::FindEntry(const QWidget* widget, const QString& property)
{
    // The pointer in the entry of a destroyed widget is null, so a new widget at the same address
    // cannot inherit the old source.
    for (TEntry& entry : m_entries)
        if (entry.widget == widget && entry.property == property)
            return &entry;
    return nullptr;
}

void TFormTranslator::LanguageChanged()
{
    // The widgets are translated first, so the form's own hook runs when they already show the new
    // language and has the last word on the texts it composes.
    Translate();
    if (OnLanguageChanged)
        OnLanguageChanged();
}
