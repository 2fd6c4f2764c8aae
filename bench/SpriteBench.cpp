// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the sprite engine's hot paths, each printed in wall and in CPU
// time with its ratio to a baseline measured in the same run: composing a whole form against copying
// one 640 x 480 frame, one drag step against composing the whole form, and
// the colouring and puzzle work on a 300 x 280 picture against copying that
// picture once. Composing and dragging run once with four-pixel and once
// with eight-pixel row loops, to show what the wider loops gain.

#include "bench/BenchSupport.h"
#include "platform/TGraphicControl.h"
#include "sprites/TKVFloodFill.h"
#include "sprites/TKVPixelSpans.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

TKVSpriteBitmap Picture()
{
    TKVSpriteBitmap picture;
    picture.SetSize(300, 280, clWhite);
    // A frame and a few lines, as a colouring picture has.
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 300; ++x)
            if (x == 0 || y == 0 || x == 299 || y == 279 || (x == 150 && y < 40) || (y == 200 && x > 260))
                picture.ScanLine(y)[x] = 0;
    return picture;
}

class Block : public TGraphicControl {
public:
    Block(TForm* form, QRect bounds)
        : TGraphicControl(form)
    {
        SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    }
    void Paint(TCanvas& canvas) override
    {
        canvas.Brush = TBrush { clNavy, TBrushStyle::bsSolid };
        canvas.FillRect(ClientRect());
    }
};

TKVSprite* AddSprite(TKVSpriteSurface* surface, int x, int y, int width, int height, TColor color)
{
    auto* sprite = new TKVSprite(surface);
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(width, height, color);
    // A transparent corner, as cut puzzle pieces have.
    for (int row = 0; row < height / 4; ++row)
        for (int col = 0; col < width / 4; ++col)
            bitmap->ScanLine(row)[col] = TransparentPixel;
    (new TKVSpriteElement(sprite))->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
    sprite->MoveTo(x, y);
    return sprite;
}

// A puzzle form: a full-size background picture, some controls and 30 pieces.
struct PuzzleForm {
    TKVSpriteForm form;
    TKVSpriteControl* control = nullptr;
    TKVSprite* piece = nullptr;

    PuzzleForm()
    {
        control = form.SpriteControl();
        AddSprite(control->Surface(0), 0, 0, 640, 480, clSilver);
        new Block(&form, { 10, 10, 200, 40 });
        new Block(&form, { 500, 400, 120, 60 });
        for (int i = 0; i < 30; ++i)
            piece = AddSprite(
                control->Surface(1), 20 + (i % 6) * 100, 60 + (i / 6) * 80, 75, 70, RGBColor(i * 8, 100, 200));
        form.Show();
        form.Update();
        BenchSupport::WaitUntilExposed(form);
        QCoreApplication::processEvents();
    }
};

// One plain copy of the 640 x 480 x 4-byte frame between two buffers that
// are already mapped, as the baseline of the form-sized cases.
struct FrameCopy {
    std::vector<uint32_t> from = std::vector<uint32_t>(640 * 480, 0x00123456);
    std::vector<uint32_t> to = std::vector<uint32_t>(640 * 480, 0);
    void operator()()
    {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

void BM_FrameCopyBaseline(benchmark::State& state)
{
    FrameCopy frameCopy;
    for (auto _ : state)
        frameCopy();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frameCopy.from.size() * 4));
}

// Times Step against Baseline (see BenchSupport::RunAgainst) and reports
// both and the ratio of the medians.
template <typename Baseline, typename Step>
void RunAgainst(benchmark::State& state, Baseline baseline, Step step, int strokeSteps = 1)
{
    BenchSupport::ReportAgainst(
        state, BenchSupport::RunAgainst(state, baseline, step, strokeSteps), "baseline", "step");
}

// Lets the window paint what the form asked to show: the composition is
// only done once it is on the window.
void ShowPending() { BenchSupport::ProcessPending(); }

// Runs the row operations at one loop width for the scope, so that one run
// shows what each width gains; a width this processor lacks skips the case.
class LoopWidth {
public:
    LoopWidth(benchmark::State& state, KVPixelSpans::TWidth width)
        : m_runs(KVPixelSpans::UseWidth(width))
    {
        if (!m_runs)
            state.SkipWithError("this processor cannot run these loops");
    }
    LoopWidth(const LoopWidth&) = delete;
    LoopWidth& operator=(const LoopWidth&) = delete;
    ~LoopWidth() { KVPixelSpans::UseWidest(); }
    bool Runs() const { return m_runs; }

private:
    bool m_runs;
};

void BM_ComposeWholeForm(benchmark::State& state, KVPixelSpans::TWidth width)
{
    const LoopWidth loops(state, width);
    if (!loops.Runs())
        return;
    PuzzleForm puzzle;
    TKVSpriteBackground* background = puzzle.control->SpriteBackground();
    FrameCopy frameCopy;
    RunAgainst(state, frameCopy, [&] {
        background->AddDirty(background->Rect());
        background->Changed();
        ShowPending();
    });
}

void BM_ComposeBlendedForm(benchmark::State& state)
{
    // A composition shown at part opacity is mixed over silver before it
    // goes on the window.
    PuzzleForm puzzle;
    TKVSpriteBackground* background = puzzle.control->SpriteBackground();
    background->SetOpacity(128);
    FrameCopy frameCopy;
    RunAgainst(state, frameCopy, [&] {
        background->AddDirty(background->Rect());
        background->Changed();
        ShowPending();
    });
}

void BM_ShowWholeForm(benchmark::State& state)
{
    // Only the showing part of the above: the composed frame to the window.
    PuzzleForm puzzle;
    FrameCopy frameCopy;
    RunAgainst(state, frameCopy, [&] {
        puzzle.form.UpdateRect(puzzle.form.ClientRect());
        ShowPending();
    });
}

void BM_RepaintWholeForm(benchmark::State& state)
{
    // As above, but the form and its controls paint themselves again first.
    PuzzleForm puzzle;
    FrameCopy frameCopy;
    RunAgainst(state, frameCopy, [&] {
        puzzle.form.Invalidate();
        puzzle.form.Update();
        ShowPending();
    });
}

void BM_DragStep(benchmark::State& state, KVPixelSpans::TWidth width)
{
    // A drag is a run of steps, one for each pointer move (a second's drag
    // is some 60 to 120 of them), so a sample is a stroke of 50 steps: they
    // then find the caches as a real drag leaves them, not as the baseline
    // left them. The baseline is a whole composition of the same form, so
    // the figure that matters, the step's share of it, comes from one run.
    constexpr int StrokeSteps = 50;
    const LoopWidth loops(state, width);
    if (!loops.Runs())
        return;
    PuzzleForm puzzle;
    TKVSpriteBackground* background = puzzle.control->SpriteBackground();
    const auto composeWholeForm = [&] {
        background->AddDirty(background->Rect());
        background->Changed();
        ShowPending();
    };
    int step = 0;
    RunAgainst(
        state, composeWholeForm,
        [&] {
            const int dx = (step++ / 20) % 2 ? -1 : 1;
            puzzle.piece->MoveBy(dx, 1 - 2 * ((step / 40) % 2));
            ShowPending();
        },
        StrokeSteps);
}

// One copy of the 300 x 280 picture, the baseline of the picture cases.
struct PictureCopy {
    TKVSpriteBitmap picture = Picture();
    TKVSpriteBitmap copy;
    void operator()()
    {
        copy.Assign(picture);
        benchmark::DoNotOptimize(copy.Pixels());
    }
};

void BM_PictureCopyBaseline(benchmark::State& state)
{
    PictureCopy pictureCopy;
    for (auto _ : state)
        pictureCopy();
}

void BM_FloodFillPicture(benchmark::State& state)
{
    TKVSpriteBitmap picture = Picture();
    int64_t pixels = 0;
    PictureCopy pictureCopy;
    RunAgainst(state, pictureCopy, [&] {
        const TFloodRegion region = TKVFloodFill::FindBorder(picture, 10, 100, clBlack);
        TKVFloodFill::Paint(picture, region, clRed);
        pixels = region.PixelCount();
    });
    state.counters["pixels"] = double(pixels);
}

void BM_CutTwentyFivePieces(benchmark::State& state)
{
    TKVSpriteSurface surface;
    surface.SetBoundsRect(TKVRect(0, 0, 640, 480));
    TKVSprite source(&surface);
    (new TKVSpriteElement(&source))
        ->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::make_unique<TKVSpriteBitmap>(Picture())));
    PictureCopy pictureCopy;
    RunAgainst(state, pictureCopy, [&] {
        std::vector<std::unique_ptr<TKVSprite>> pieces;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                auto piece = std::make_unique<TKVSprite>();
                piece->CopyElements(source, true, 0, 0, TKVRect(col * 60, row * 56, col * 60 + 60, row * 56 + 56));
                pieces.push_back(std::move(piece));
            }
        benchmark::DoNotOptimize(pieces.data());
    });
}

void BM_BlurSigma2(benchmark::State& state)
{
    const TKVSpriteBitmap picture = Picture();
    for (auto _ : state) {
        auto blurred = picture.Blur(2.0);
        benchmark::DoNotOptimize(blurred->Pixels());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 300 * 280 * 4);
}

}

BENCHMARK(BM_FrameCopyBaseline);
BENCHMARK_CAPTURE(BM_ComposeWholeForm, sse2, KVPixelSpans::TWidth::Sse2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeWholeForm, avx2, KVPixelSpans::TWidth::Avx2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeBlendedForm)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowWholeForm)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintWholeForm)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragStep, sse2, KVPixelSpans::TWidth::Sse2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragStep, avx2, KVPixelSpans::TWidth::Avx2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureCopyBaseline);
BENCHMARK(BM_FloodFillPicture)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutTwentyFivePieces)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlurSigma2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchSupport::RunWithApplication(argc, argv); }
