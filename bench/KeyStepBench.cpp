// SPDX-License-Identifier: GPL-3.0-or-later
// A key step of the keyboard's focus to the next region of activity 1's
// work picture: from the arrow key, delivered to the form's window as the
// window system delivers it, to the moved ring on the window after a full
// pass of the event loop, on the program's real 300 x 280 pictures. It is
// reported with its ratio to composing the whole activity form once in the
// same run, in wall and in CPU time. A step must take under 1 ms. Finding a
// new picture's regions, once per exercise, is timed beside it.

#include "activities/common/TKeySteps.h"
#include "activities/common/TPictureRegions.h"
#include "bench/ActivityOne.h"

#include <QTest>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Activity 1 with the focus on the picture's first region.
struct Activity : ActivityOne {
    Activity()
    {
        form->Widget()->setFocus();
        for (int tab = 0; tab < 2; ++tab)
            Press(Qt::Key_Tab);
    }
    bool Ready() const { return form->Keys().Shown() && form->Keys().Group() == TColouringForm::kgPictures; }
    void Press(Qt::Key key)
    {
        QTest::keyClick(BenchSupport::WindowOf(*form), key);
        BenchSupport::ProcessPending();
    }
};

void BM_KeyStep(benchmark::State& state)
{
    Activity activity;
    if (!activity.Ready()) {
        state.SkipWithError("the focus did not reach the picture (data files missing, or the keys not delivered?)");
        return;
    }
    // Right and Left in turn: each key takes the ring to another region.
    bool right = true;
    int moves = 0;
    const BenchSupport::TMedians medians = BenchSupport::RunAgainst(
        state, [&] { activity.ComposeWholeForm(); },
        [&] {
            const int before = activity.form->Keys().Current();
            activity.Press(right ? Qt::Key_Right : Qt::Key_Left);
            right = !right;
            moves += activity.form->Keys().Current() != before ? 1 : 0;
        });
    if (moves == 0)
        state.SkipWithError("the arrow keys did not move the focus");
    BenchSupport::ReportAgainst(state, medians, "compose_form", "key_step");
}

// The regions of a new exercise's picture, found at the first key that needs
// them, with the mended steps among them.
void BM_FindRegions(benchmark::State& state)
{
    Activity activity;
    TKVSprite& picture = *activity.form->WorkPicture();
    for (auto _ : state) {
        std::vector<QRect> places;
        for (const TChoosableRegion& region : TPictureRegions::Find(picture))
            places.emplace_back(region.Point, QSize(1, 1));
        benchmark::DoNotOptimize(TKeySteps(places));
    }
}

}

BENCHMARK(BM_FindRegions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyStep)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return BenchSupport::RunWithApplication(argc, argv); }
