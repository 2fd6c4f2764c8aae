// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exit question as a component: the host runs it when it is asked to
// close while the main menu is shown. The question is a picture with OK and
// Cancel, so a child who cannot read yet still sees what is asked.

#include "platform/TComponent.h"

#include <QString>

class TKVExitDialogForm;
class TKVResourceHelper;

class TKVExitDialog : public TComponent {
public:
    explicit TKVExitDialog(TComponent* owner = nullptr);
    ~TKVExitDialog() override;

    // Where the question picture comes from; without a helper the dialog
    // reads it from the common scenes archive in the program folder.
    TKVResourceHelper* ResourceHelper() const { return m_resourceHelper; }
    void SetResourceHelper(TKVResourceHelper* helper) { m_resourceHelper = helper; }
    // The program folder (with a trailing delimiter) that holds the shared
    // archive, read when there is no helper.
    const QString& ProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const QString& folder) { m_programFolder = folder; }

    // Shows the question modally over the host; true only for OK.
    bool Execute();

    // The form while Execute shows it, otherwise nullptr.
    TKVExitDialogForm* Form() const { return m_form; }

private:
    TKVResourceHelper* m_resourceHelper = nullptr;
    QString m_programFolder;
    TKVExitDialogForm* m_form = nullptr;
};
