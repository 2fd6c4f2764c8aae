// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSoundDialog.h"

#include "dialogs/TKVDialogStyle.h"
#include "dialogs/TKVSoundDialogForm.h"

#include <memory>

// Runs the sound setup form modally: Execute hands the stored helpers and sample names to a fresh
// form, blocks in exec and then destroys it.
TKVSoundDialog::TKVSoundDialog(TComponent* owner)
    : TComponent(owner)
{
}

TKVSoundDialog::~TKVSoundDialog() = default;

bool TKVSoundDialog::Execute(TKVProgramSettings& settings)
{
    auto form = std::make_unique<TKVSoundDialogForm>(settings, TKVDialogStyle::HostWidget());
    m_form = form.get();
    // Declared after form and so destroyed first: Form() already answers nullptr when the form
    // itself is deleted.
    struct TFormReset {
        TKVSoundDialogForm*& form;
        ~TFormReset() { form = nullptr; }
    } reset { m_form };

    form->SetSoundResourceHelper(m_soundResourceHelper);
    form->SetSamples(m_soundActionSample, m_soundRealSample, m_soundSpeechSample, m_soundMusicSample);
    form->SetPicture(TKVDialogStyle::LoadPicture(m_pictureResourceHelper, m_pictureFileName));
    form->exec();
    return true;
}
