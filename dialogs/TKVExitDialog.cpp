// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVExitDialog.h"

#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "dialogs/TKVDialogStyle.h"
#include "dialogs/TKVExitDialogForm.h"

#include <QDir>
#include <memory>

namespace {
// Runs the exit question modally and reports whether it ended in OK. Execute builds the form over
// the host, gives it a picture through the helper that was set or through a temporary one on the
// shared archive, and frees the form on return.
const QString QuestionPicture = QStringLiteral("ExitQuestion.bmp");
const QString SharedArchive = QStringLiteral("P1Scenall.KRF");
} // namespace

TKVExitDialog::TKVExitDialog(TComponent* owner)
    : TComponent(owner)
{
}

TKVExitDialog::~TKVExitDialog() = default;

bool TKVExitDialog::Execute()
{
    auto form = std::make_unique<TKVExitDialogForm>(TKVDialogStyle::HostWidget());
    m_form = form.get();
    // Clears m_form also when an exception leaves Execute. Being declared after form, it is
    // destroyed first, so Form() does not point to a freed form.
    struct TFormReset {
        TKVExitDialogForm*& form;
        ~TFormReset() { form = nullptr; }
    } reset { m_form };

    if (m_resourceHelper) {
        form->SetPicture(TKVDialogStyle::LoadPicture(m_resourceHelper, QuestionPicture));
    } else {
        // The helper looks below the start folder; the program folder is
        // given relative to it.
        TKVResourceHelper helper;
        const QString folder = QDir(TKVProjectId::StartFolder()).relativeFilePath(m_programFolder);
        // For equal folders the relative path is "." and the resource path stays empty; otherwise
        // a slash is added, so "Data" becomes "Data/".
        helper.SetResourcePath(
            folder.isEmpty() || folder == QLatin1String(".") ? QString() : folder + QLatin1Char('/'));
        helper.SetFileName(SharedArchive);
        form->SetPicture(TKVDialogStyle::LoadPicture(&helper, QuestionPicture));
    }
    return form->exec() == QDialog::Accepted;
}
