// SPDX-License-Identifier: GPL-3.0-or-later
// One print job of the colouring editor: from the print button to the PDF
// file written, on a real 300 x 280 picture in its own colours, reported with
// its ratio to composing the whole editor form once in the same run, in wall
// and in CPU time. A print
// must be done well within a second.

#include "activities/free_colouring/Tscen2.h"
#include "bench/BenchSupport.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TDataSecrets.h"
#include "data/TKVProjectId.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "platform/TApplication.h"
#include "platform/TPicturePrinter.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBackground.h"
#include "sprites/TKVSpriteControl.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The colouring editor on the first picture, shown and ready.
struct Editor {
    TSession session;
    std::unique_ptr<Tscen2> form;
    QTemporaryDir folder;
    QString pdf;

    Editor()
    {
        session.ExecDir = QCoreApplication::applicationDirPath() + u'/';
        TKVProjectId::SetStartFolder(session.ExecDir);
        session.SessionParams = TKVPersistent::Create<TSessionParams>();
        session.SessionParams->SetDefaults();
        session.SessionParams->opt_zoom = false;
        session.ActionParams->Scenario = Tscen2::EditorNumber;
        session.QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures,
            session.ExecDir + QStringLiteral("Data/Pictures.zip"), TDataSecrets::Current().PicturePassword());
        form = std::make_unique<Tscen2>(session);
        form->Show();
        BenchSupport::WaitUntilExposed(*form);
        Application().ProcessMessagesFor(200);
        pdf = folder.filePath(QStringLiteral("picture.pdf"));
        TPicturePrinter::SetDialogResponder([this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
    }
    ~Editor()
    {
        TPicturePrinter::SetDialogResponder({});
        form.reset();
    }
    void ComposeWholeForm()
    {
        TKVSpriteBackground* background = form->TheSpriteControl->SpriteBackground();
        background->AddDirty(background->Rect());
        background->Changed();
        BenchSupport::ProcessPending();
    }
};

void BM_PrintPicture(benchmark::State& state)
{
    Editor editor;
    if (!editor.form->Picture()->Enabled() || !editor.folder.isValid()) {
        state.SkipWithError("the editor did not get ready (data files missing?)");
        return;
    }
    const BenchSupport::TMedians medians = BenchSupport::RunAgainst(
        state, [&] { editor.ComposeWholeForm(); },
        [&] {
            editor.form->Panel().ButtonPrint->OnClick(editor.form->Panel().ButtonPrint);
            BenchSupport::ProcessPending();
        });
    if (QFileInfo(editor.pdf).size() == 0) {
        state.SkipWithError("no PDF file was written");
        return;
    }
    BenchSupport::ReportAgainst(state, medians, "compose_form", "print_pdf");
}

}

BENCHMARK(BM_PrintPicture)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return BenchSupport::RunWithApplication(argc, argv); }
