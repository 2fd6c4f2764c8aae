// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings dialog as a component: the main menu holds one and runs it on
// Ctrl+F1. Execute builds a fresh settings form, lets the user edit the
// program settings in place and frees the form again.

#include "platform/TComponent.h"

#include <QString>

class TKVProgramSettings;
class TKVResourceHelper;
class TKVSetupDialogForm;

class TKVSetupDialog : public TComponent {
public:
    explicit TKVSetupDialog(TComponent* owner = nullptr);
    ~TKVSetupDialog() override;

    // The archive and the name of the picture shown beside the settings.
    TKVResourceHelper* ResourceHelper() const { return m_resourceHelper; }
    void SetResourceHelper(TKVResourceHelper* helper) { m_resourceHelper = helper; }
    const QString& PictureName() const { return m_pictureName; }
    void SetPictureName(const QString& name) { m_pictureName = name; }

    // Shows the dialog modally over the host. True when it ended through OK
    // or after at least one Save; Settings is edited in place.
    bool Execute(TKVProgramSettings& settings);

    // The form while Execute shows it, otherwise nullptr.
    TKVSetupDialogForm* Form() const { return m_form; }

private:
    TKVResourceHelper* m_resourceHelper = nullptr;
    QString m_pictureName;
    TKVSetupDialogForm* m_form = nullptr;
};
