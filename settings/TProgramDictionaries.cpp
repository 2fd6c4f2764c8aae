// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TProgramDictionaries.h"

#include "data/KVUtils.h"

TProgramDictionaries& TProgramDictionaries::Instance()
{
    static TProgramDictionaries dictionaries;
    return dictionaries;
}

TProgramDictionaries::TProgramDictionaries()
{
    m_program.OnLanguageChange = [this](TKVDictionary&) { ProgramLanguageChanged(); };
}

bool TProgramDictionaries::Load(const QString& folder)
{
    const auto load = [&](TKVDictionary& dictionary, const QString& name) {
        const QString fileName = FindFileIgnoringCase(IncludeBackslash(folder) + name);
        if (dictionary.LoadFromFile(fileName))
            return true;
        dictionary.Clear();
        return false;
    };
    // Loading again keeps the language: what the start-up says before and
    // after it speaks the same language.
    const QString language = LanguageName();
    const bool program = load(m_program, ProgramFileName);
    const bool dialogs = load(m_dialogs, DialogFileName);
    if (!language.isEmpty())
        SelectLanguage(language);
    return program && dialogs;
}

void TProgramDictionaries::SelectLanguage(const QString& name)
{
    const int before = m_program.LanguageIndex();
    m_program.SelectLanguage(name);
    // Selecting the same language again still brings the dialogs in line.
    if (m_program.LanguageIndex() == before)
        m_dialogs.SelectLanguage(LanguageName());
}

QString TProgramDictionaries::LanguageName() const
{
    const int index = m_program.LanguageIndex();
    return index == TKVDictionary::NoLanguage ? QString() : m_program.LanguageName(index);
}

int TProgramDictionaries::AddLanguageListener(std::function<void()> listener)
{
    // Ids only count up, so a late second removal cannot hit a newer listener.
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void TProgramDictionaries::RemoveLanguageListener(int id) { m_listeners.erase(id); }

void TProgramDictionaries::ProgramLanguageChanged()
{
    m_dialogs.SelectLanguage(LanguageName());
    // A listener may remove itself (a form closing on the change): walk a copy.
    const auto listeners = m_listeners;
    // The copy also keeps a running function alive while it removes itself. The count check skips
    // a listener that an earlier one removed in this round.
    for (const auto& [id, listener] : listeners)
        if (m_listeners.count(id))
            listener();
}

QString TranslateText(const QString& text) { return TProgramDictionaries::Instance().Program().Translate(text); }

QString TranslateDialogText(const QString& text) { return TProgramDictionaries::Instance().Dialogs().Translate(text); }
