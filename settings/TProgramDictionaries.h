// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's two translation dictionaries: the program dictionary
// ("Quilo.MLD", the texts of the program's own forms) and the dialog
// dictionary ("Rizeve.mld", the settings, exit and sound dialogs), whose
// language follows the program dictionary. Forms that show text listen for
// language changes and translate themselves again.

#include "data/TKVDictionary.h"

#include <QString>
#include <functional>
#include <map>

class TProgramDictionaries {
public:
    static inline const QString ProgramFileName = QStringLiteral("Quilo.MLD");
    static inline const QString DialogFileName = QStringLiteral("Rizeve.mld");

    static TProgramDictionaries& Instance();

    TKVDictionary& Program() { return m_program; }
    TKVDictionary& Dialogs() { return m_dialogs; }

    // Loads both dictionaries from Folder (file names matched without regard
    // to case). A missing or damaged file leaves that dictionary empty, so its
    // texts show untranslated; returns whether both loaded. The selected
    // language stays selected.
    bool Load(const QString& folder);
    // Selects the program language by name (index 0, the source column, is
    // never chosen; an unknown name selects nothing). The dialog dictionary
    // follows and the listeners are told.
    void SelectLanguage(const QString& name);
    // The name of the selected program language; empty without a selection.
    QString LanguageName() const;

    // Listeners run after a change of language; the id removes them again.
    int AddLanguageListener(std::function<void()> listener);
    void RemoveLanguageListener(int id);

private:
    TProgramDictionaries();
    void ProgramLanguageChanged();

    TKVDictionary m_program;
    TKVDictionary m_dialogs;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListener = 1;
};

// Marks a text that is translated where it is shown rather than where it is
// written, so that the translation template still finds it (gettext's N_).
constexpr const char* N_(const char* text) { return text; }

// A text through the program dictionary (unchanged when nothing is selected
// or the text has no translation).
QString TranslateText(const QString& text);
// A text through the dialog dictionary.
QString TranslateDialogText(const QString& text);
