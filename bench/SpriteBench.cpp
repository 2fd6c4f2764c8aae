// Speed of the sprite engine's hot paths, each printed with its ratio to a
// baseline measured in the same run: composing a whole form and one drag step
// against copying one 640 x 480 frame, and the colouring and puzzle work on a
// 300 x 280 picture against copying that picture once.

#include "platform/TGraphicControl.h"
#include "sprites/TKVFloodFill.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double NanosecondsPerRun(Work work)
{
    // The best of several rounds, so a busy machine inflates the baseline less.
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        const int runs = 50;
        const auto start = Clock::now();
        for (int i = 0; i < runs; ++i)
            work();
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / runs);
    }
    return best;
}

double FrameCopyNs()
{
    static const double ns = [] {
        std::vector<uint32_t> from(640 * 480, 0x00123456);
        std::vector<uint32_t> to(640 * 480);
        return NanosecondsPerRun([&] {
            std::memcpy(to.data(), from.data(), from.size() * 4);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        });
    }();
    return ns;
}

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

double PictureCopyNs()
{
    static const double ns = [] {
        const TKVSpriteBitmap picture = Picture();
        TKVSpriteBitmap copy;
        return NanosecondsPerRun([&] {
            copy.Assign(picture);
            benchmark::DoNotOptimize(copy.Pixels());
        });
    }();
    return ns;
}

class Block : public TGraphicControl {
public:
    Block(TForm* form, QRect bounds) : TGraphicControl(form) { SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height()); }
    void Paint(TCanvas& canvas) override
    {
        canvas.Brush = TBrush {clNavy, TBrushStyle::bsSolid};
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
        new Block(&form, {10, 10, 200, 40});
        new Block(&form, {500, 400, 120, 60});
        for (int i = 0; i < 30; ++i)
            piece = AddSprite(control->Surface(1), 20 + (i % 6) * 100, 60 + (i / 6) * 80, 75, 70, RGBColor(i * 8, 100, 200));
        form.Show();
        form.Update();
    }
};

void BM_FrameCopyBaseline(benchmark::State& state)
{
    std::vector<uint32_t> from(640 * 480, 0x00123456);
    std::vector<uint32_t> to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size() * 4));
}

template <typename Work>
void RunAgainst(benchmark::State& state, double baselineNs, Work work)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        total += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    state.counters["baseline_ns"] = baselineNs;
    state.counters["x_baseline"] = total / double(state.iterations()) / baselineNs;
}

void BM_ComposeWholeForm(benchmark::State& state)
{
    PuzzleForm puzzle;
    TKVSpriteBackground* background = puzzle.control->SpriteBackground();
    RunAgainst(state, FrameCopyNs(), [&] {
        background->AddDirty(background->Rect());
        background->Changed();
    });
}

void BM_DragStep(benchmark::State& state)
{
    PuzzleForm puzzle;
    int step = 0;
    RunAgainst(state, FrameCopyNs(), [&] {
        const int dx = (step++ / 20) % 2 ? -1 : 1;
        puzzle.piece->MoveBy(dx, 1 - 2 * ((step / 40) % 2));
    });
}

void BM_PictureCopyBaseline(benchmark::State& state)
{
    const TKVSpriteBitmap picture = Picture();
    TKVSpriteBitmap copy;
    for (auto _ : state) {
        copy.Assign(picture);
        benchmark::DoNotOptimize(copy.Pixels());
    }
}

void BM_FloodFillPicture(benchmark::State& state)
{
    TKVSpriteBitmap picture = Picture();
    int64_t pixels = 0;
    RunAgainst(state, PictureCopyNs(), [&] {
        const TKVFloodRegion region = TKVFloodFill::FindBorder(picture, 10, 100, clBlack);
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
    RunAgainst(state, PictureCopyNs(), [&] {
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
BENCHMARK(BM_ComposeWholeForm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureCopyBaseline);
BENCHMARK(BM_FloodFillPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutTwentyFivePieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlurSigma2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
