// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer followed over a form from its window's motion events, in
// logical client points, enlarged or not, and lost off the surface.
#include "platform/TPointerWatch.h"

#include "FormTestSupport.h"
#include "platform/TForm.h"
#include "tests/common/EventLoopWait.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(TPointerWatchTest, ReportsTheClientPointOrNothingOffTheSurface)
{
    TForm form;
    form.SetClientSize(640, 480);
    // Twice enlarged, with a margin above and below the surface.
    form.SetBounds(0, 0, 1280, 1024);
    form.Show();
    ASSERT_TRUE(WaitUntil([&] { return form.Widget()->isVisible(); }));
    std::vector<std::optional<QPoint>> seen;
    TPointerWatch watch(form, [&](std::optional<QPoint> client) { seen.push_back(client); });

    const QPoint inside(100, 50);
    Move(form, form.Presentation().LogicalToDevice(inside));
    Press(form, form.Presentation().LogicalToDevice(QPoint(639, 479)));
    Move(form, QPoint(5, 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form.Widget(), &leave);

    const std::vector<std::optional<QPoint>> expected = { inside, QPoint(639, 479), std::nullopt, std::nullopt };
    EXPECT_EQ(seen, expected);
}

TEST(TPointerWatchTest, StopsWithTheWatch)
{
    TForm form;
    form.Show();
    int calls = 0;
    {
        TPointerWatch watch(form, [&](std::optional<QPoint>) { ++calls; });
        Move(form, QPoint(10, 10));
    }
    Move(form, QPoint(20, 20));
    EXPECT_EQ(calls, 1);
}

} // namespace
