// SPDX-License-Identifier: GPL-3.0-or-later
// The mould jigsaw's two costly steps on the program's real data, each
// reported with its ratio to composing the whole activity form once in the
// same run: cutting all 25 pieces of a 5x5 puzzle (found regions, outline,
// rim, images set), which must stay under 20 ms so the cutting never shows a
// pause, and one step of dragging a shaped 5x5 piece over the others, which
// must stay under 1/20 of the whole composition. The drag step is measured
// from the pointer message, as the window system delivers it, to the change
// on the window and, as the engine's bench does, from the sprite's move.
// Each is given in wall and in CPU time.

#include "activities/common/TScenPicture.h"
#include "activities/mould_puzzle/TMouldCutter.h"
#include "activities/mould_puzzle/Tscen6.h"
#include "bench/BenchSupport.h"
#include "data/TActionParams.h"
#include "data/TDataSecrets.h"
#include "data/TKVProjectId.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "platform/TApplication.h"
#include "shell/TSession.h"
#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBackground.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteSurface.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Activity 6 with a 5x5 puzzle, shown, its pieces lying on the tray and play begun.
struct Activity {
    TSession session;
    std::unique_ptr<Tscen6> form;
    std::unique_ptr<TKVSpriteBitmap> mould;

    Activity()
    {
        session.ExecDir = QCoreApplication::applicationDirPath() + u'/';
        TKVProjectId::SetStartFolder(session.ExecDir);
        session.SessionParams = TKVPersistent::Create<TSessionParams>();
        session.SessionParams->SetDefaults();
        session.SessionParams->optpuzz_3x4 = false;
        session.SessionParams->optpuzz_5x5 = true;
        session.SessionParams->Scenarios = TKVSessionParams::Bit(6);
        session.ActionParams->Scenario = 6;
        session.QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures,
            session.ExecDir + QStringLiteral("Data/Pictures.zip"), TDataSecrets::Current().PicturePassword());
        form = std::make_unique<Tscen6>(session);
        form->Show();
        BenchSupport::WaitUntilExposed(*form);
        Application().ProcessMessagesFor(100);
        form->werksprite1Click();
        for (int i = 0; i < 400 && form->Countdown().Phase != TModelCountdown::phPlay; ++i)
            Application().ProcessMessagesFor(20);
        mould = std::make_unique<TKVSpriteBitmap>();
        if (mould->LoadFromResource(form->PuzzleResourceHelper, Tscen6::MouldName(4), false))
            TMouldCutter::CleanMould(*mould, Tscen6::MouldExtraColor(4));
    }
    ~Activity() { form.reset(); }
    bool Ready() const
    {
        return form->Countdown().Phase == TModelCountdown::phPlay && form->Geometry().Option == 4 && !mould->Empty();
    }
    void ComposeWholeForm()
    {
        TKVSpriteBackground* background = form->TheSpriteControl->SpriteBackground();
        background->AddDirty(background->Rect());
        background->Changed();
        BenchSupport::ProcessPending();
    }
    // What the activity does when it hands the exercise over.
    void CutAllPieces()
    {
        const TKVSpriteBitmap* picture = TScenPicture::Image(*form->Model());
        TKVUpdateScope update(*form->TheSpriteControl->Surface(1));
        const TMouldCutter cutter(*mould, form->Geometry());
        for (int k = 1; k <= form->Geometry().Size(); ++k)
            TScenPicture::SetImage(*form->Board().Piece(k), cutter.Cut(*picture, k));
    }
};

void BM_CutMouldPuzzle(benchmark::State& state)
{
    Activity activity;
    if (!activity.Ready()) {
        state.SkipWithError("the activity did not get ready (data files missing?)");
        return;
    }
    const BenchSupport::TMedians medians = BenchSupport::RunAgainst(
        state, [&] { activity.ComposeWholeForm(); },
        [&] {
            activity.CutAllPieces();
            BenchSupport::ProcessPending();
        });
    BenchSupport::ReportAgainst(state, medians, "compose_form", "cut_25_pieces");
}

// One drag step of a shaped piece: from a pointer move on the window
// (ThroughPointer) or, as the engine's own drag step measures it, from the
// piece's move, to the change shown.
void DragShapedPiece(benchmark::State& state, bool throughPointer)
{
    Activity activity;
    if (!activity.Ready()) {
        state.SkipWithError("the activity did not get ready (data files missing?)");
        return;
    }
    // A piece is lifted from the tray and carried back and forth over the
    // others on the tray's right side, where they lie closest.
    TKVSprite* piece = activity.form->Board().Piece(1);
    const QPoint grip(piece->X() + 25 + 30, piece->Y() + 25 + 28);
    BenchSupport::MovePointer(*activity.form, grip);
    BenchSupport::ClickPointer(*activity.form, grip);
    if (!activity.form->KVSnapManager1->Dragging()) {
        state.SkipWithError("the piece was not lifted");
        return;
    }
    // A drag is a run of pointer moves (some 60 to 120 a second, a few
    // pixels each), so a sample is a stroke of 50 of them.
    constexpr int StrokeSteps = 50;
    int step = 0;
    const BenchSupport::TMedians medians = BenchSupport::RunAgainst(
        state, [&] { activity.ComposeWholeForm(); },
        [&] {
            const int along = step % 100 < 50 ? step % 50 : 50 - step % 50;
            const QPoint to(400 + 3 * along, 120 + (step / 7) % 2);
            ++step;
            if (throughPointer) {
                BenchSupport::MovePointer(*activity.form, to);
            } else {
                piece->MoveTo(to.x() - piece->Width() / 2, to.y() - piece->Height() / 2);
                BenchSupport::ProcessPending();
            }
        },
        StrokeSteps);
    BenchSupport::ReportAgainst(state, medians, "compose_form", "drag_step");
}

}

BENCHMARK(BM_CutMouldPuzzle)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
void BM_DragShapedPiece(benchmark::State& state) { DragShapedPiece(state, true); }
void BM_MoveShapedPiece(benchmark::State& state) { DragShapedPiece(state, false); }

BENCHMARK(BM_DragShapedPiece)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveShapedPiece)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return BenchSupport::RunWithApplication(argc, argv); }
