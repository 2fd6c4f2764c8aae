// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSetupDialog.h"

#include "dialogs/TKVDialogStyle.h"
#include "dialogs/TKVSetupDialogForm.h"

#include <memory>

TKVSetupDialog::TKVSetupDialog(TComponent* owner)
    : TComponent(owner)
{
}

TKVSetupDialog::~TKVSetupDialog() = default;

bool TKVSetupDialog::Execute(TKVProgramSettings& settings)
{
    // The form lives only while it is shown, and goes also when an error
    // leaves this function.
    auto form = std::make_unique<TKVSetupDialogForm>(settings, TKVDialogStyle::HostWidget());
    m_form = form.get();
    struct TFormReset {
        TKVSetupDialogForm*& form;
        ~TFormReset() { form = nullptr; }
    } reset { m_form };

    form->SetPicture(TKVDialogStyle::LoadPicture(m_resourceHelper, m_pictureName));
    form->exec();
    return form->Confirmed();
}
