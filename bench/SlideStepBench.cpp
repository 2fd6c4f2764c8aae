// SPDX-License-Identifier: GPL-3.0-or-later
// One step of a sliding tile (the tile moved, the changed area shown on the
// window and the events it left processed) against composing and showing the
// whole form, in the same run, in wall and in CPU time.
// A slide waits 10 ms between steps, so a step must stay well under that
// wait's share of a frame: the target is under a tenth of the whole
// composition. The form is laid out as the sliding puzzle's: a full-size
// background, the 3 x 4 grid of 101 x 71 tiles in its frame with one empty
// cell, and the taken-out tile beside it.

#include "activities/sliding_puzzle/TSlidePath.h"
#include "bench/BenchSupport.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBackground.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int Cols = 3;
constexpr int Rows = 4;
constexpr int TileWidth = 100;
constexpr int TileHeight = 70;
const QPoint GridOrigin(165, 23);

TKVSprite* AddSprite(TKVSpriteSurface* surface, QPoint place, int width, int height, TColor color)
{
    auto* sprite = new TKVSprite(surface);
    sprite->SetAutoTransparent(false);
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(width, height, color);
    (new TKVSpriteElement(sprite))->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
    sprite->MoveTo(place.x(), place.y());
    return sprite;
}

QPoint CellPlace(int cell)
{
    return GridOrigin + QPoint(((cell - 1) % Cols) * TileWidth, ((cell - 1) / Cols) * TileHeight);
}

struct SlidingForm {
    TKVSpriteForm form;
    TKVSpriteControl* control = nullptr;
    // The tile beside the empty cell 12, in cell 11, slides right and back.
    TKVSprite* tile = nullptr;

    SlidingForm()
    {
        control = form.SpriteControl();
        AddSprite(control->Surface(0), QPoint(-8, 0), 648, 480, clSilver);
        for (int cell = 1; cell < Cols * Rows; ++cell)
            tile = AddSprite(control->Surface(1), CellPlace(cell), TileWidth + 1, TileHeight + 1,
                RGBColor(cell * 20, 120, 200 - cell * 10));
        AddSprite(
            control->Surface(1), CellPlace(Cols) + QPoint(TileWidth + 10, 0), TileWidth + 1, TileHeight + 1, clYellow);
        form.Show();
        form.Update();
        BenchSupport::WaitUntilExposed(form);
        QCoreApplication::processEvents();
    }
};

void BM_SlideStep(benchmark::State& state)
{
    SlidingForm sliding;
    TKVSpriteBackground* background = sliding.control->SpriteBackground();
    const auto composeWholeForm = [&] {
        background->AddDirty(background->Rect());
        background->Changed();
        BenchSupport::ProcessPending();
    };
    // Back and forth between cells 11 and 12, one whole slide per sample, as
    // the tile really goes.
    std::vector<QPoint> path = TSlidePath::Points(CellPlace(11), CellPlace(12));
    const std::vector<QPoint> back = TSlidePath::Points(CellPlace(12), CellPlace(11));
    const int slideSteps = int(path.size());
    path.insert(path.end(), back.begin(), back.end());
    size_t next = 0;
    TKVSpriteSurface* surface = sliding.control->Surface(1);
    const auto slideStep = [&] {
        const QPoint place = path[next];
        next = (next + 1) % path.size();
        {
            TKVUpdateScope update(*surface);
            sliding.tile->MoveTo(place.x(), place.y());
        }
        BenchSupport::ProcessPending();
    };
    const BenchSupport::TMedians medians = BenchSupport::RunAgainst(state, composeWholeForm, slideStep, slideSteps);
    BenchSupport::ReportAgainst(state, medians, "compose_form", "slide_step");
    // 1 when a step stays under a tenth of the whole composition, in wall
    // and in CPU time.
    state.counters["under_tenth"]
        = medians.Step.WallNs < medians.Baseline.WallNs / 10 && medians.Step.CpuNs < medians.Baseline.CpuNs / 10 ? 1
                                                                                                                 : 0;
}

}

BENCHMARK(BM_SlideStep)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return BenchSupport::RunWithApplication(argc, argv); }
