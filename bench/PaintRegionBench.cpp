// SPDX-License-Identifier: GPL-3.0-or-later
// Painting one region of activity 1: from the click on the work picture to
// the changed area on the window, on the program's real 300 x 280 pictures,
// reported with its ratio to composing the whole activity form once in the
// same run, in wall and in CPU time. The click is delivered as the window
// system delivers it. A child must see a region fill within 10 ms of the click.

#include "activities/common/TScenPicture.h"
#include "bench/ActivityOne.h"
#include "sprites/TKVSprite.h"

#include <benchmark/benchmark.h>

namespace {

// Activity 1 and the point of its largest region.
struct Activity : ActivityOne {
    QPoint region;

    Activity()
    {
        // The largest region: the one a child's click makes redraw most.
        int largest = -1;
        for (int i = 0; i < form->ColorPointCount; ++i) {
            const TQuiloPoint& point = form->ColorPoints[size_t(i)];
            const int64_t size = TScenPicture::RegionAt(*form->WorkPicture(), point.X, point.Y).PixelCount();
            if (size > largest) {
                largest = int(size);
                region = form->WorkPicturePoint(point.X, point.Y);
            }
        }
    }
    void Click() { BenchSupport::ClickPointer(*form, region); }
};

void BM_PaintRegion(benchmark::State& state)
{
    Activity activity;
    if (!activity.form->WorkPicture()->Enabled()) {
        state.SkipWithError("the activity did not get ready (data files missing?)");
        return;
    }
    // Each click fills the region: in the pot's colour, then white again.
    const BenchSupport::TMedians medians = BenchSupport::RunAgainst(
        state, [&] { activity.ComposeWholeForm(); }, [&] { activity.Click(); });
    BenchSupport::ReportAgainst(state, medians, "compose_form", "paint_region");
}

}

BENCHMARK(BM_PaintRegion)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return BenchSupport::RunWithApplication(argc, argv); }
