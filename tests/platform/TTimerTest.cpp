// SPDX-License-Identifier: GPL-3.0-or-later
// Window timers on the real event loop: periodic and one-shot use, silence
// when disabled or at interval 0, restart on change, and deletion from the
// handler.
#include "platform/TTimer.h"

#include "platform/TTick.h"
#include "tests/common/EventLoopWait.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(TimerTest, PeriodicTimerKeepsFiringAtRoughlyItsInterval)
{
    TTimer timer;
    std::vector<qint64> ticks;
    QElapsedTimer clock;
    clock.start();
    timer.SetInterval(20);
    timer.OnTimer = [&](TTimer* sender) {
        EXPECT_EQ(sender, &timer);
        ticks.push_back(clock.elapsed());
    };
    ASSERT_TRUE(WaitUntil([&] { return ticks.size() >= 5; }));
    timer.SetEnabled(false);
    // Five intervals of 20 ms cannot pass in less than about 90 ms.
    EXPECT_GE(ticks[4], 90);
    const size_t count = ticks.size();
    // A fixed wait: the test checks that nothing fires within it.
    RunLoopFor(80);
    EXPECT_EQ(ticks.size(), count) << "a disabled timer stays silent";
}

TEST(TimerTest, HandlerThatDisablesTheTimerMakesItOneShot)
{
    TTimer timer;
    timer.SetEnabled(false);
    timer.SetInterval(15);
    int ticks = 0;
    timer.OnTimer = [&](TTimer* sender) {
        ++ticks;
        sender->SetEnabled(false);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks == 1; }));
    // A fixed wait: the test checks that no second tick comes within it.
    RunLoopFor(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.Active());
}

TEST(TimerTest, IntervalZeroIsSilentAndNegativeCountsAsZero)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TTimer*) { ++ticks; };
    timer.SetInterval(-5);
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(timer.Active());
    // A fixed wait: the test checks that nothing fires within it.
    RunLoopFor(60);
    EXPECT_EQ(ticks, 0);
}

TEST(TimerTest, ChangingTheIntervalRestartsTheCount)
{
    TTimer timer;
    timer.SetInterval(60);
    QElapsedTimer clock;
    qint64 firedAt = -1;
    timer.OnTimer = [&](TTimer* sender) {
        firedAt = clock.elapsed();
        sender->SetEnabled(false);
    };
    // Part of the first interval passes before the change; no tick may come
    // within it, so the wait is fixed.
    RunLoopFor(40);
    EXPECT_LT(firedAt, 0);
    clock.start();
    timer.SetInterval(80);
    ASSERT_TRUE(WaitUntil([&] { return firedAt >= 0; }));
    EXPECT_GE(firedAt, 70);
}

TEST(TimerTest, HandlerMayDeleteItsOwnTimer)
{
    auto* timer = new TTimer();
    timer->SetInterval(5);
    bool ran = false;
    timer->OnTimer = [&](TTimer* sender) {
        ran = true;
        delete sender;
    };
    ASSERT_TRUE(WaitUntil([&] { return ran; }));
    // A fixed wait: a deleted timer must not fire again within it.
    RunLoopFor(30);
}

TEST(TimerTest, OwnerDeletesItsTimers)
{
    bool fired = false;
    {
        TComponent owner;
        auto* timer = new TTimer(&owner);
        timer->SetName("PushTimer");
        timer->SetInterval(10);
        timer->OnTimer = [&](TTimer*) { fired = true; };
        EXPECT_EQ(owner.FindComponent("pushtimer"), timer);
        EXPECT_EQ(owner.FindComponentOfType<TTimer>(), timer);
    }
    // A fixed wait: the deleted timer must not fire within it.
    RunLoopFor(50);
    EXPECT_FALSE(fired);
}

TEST(TickTest, TickIsMonotonicInMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    const uint64_t start = GetTickCount64();
    ASSERT_TRUE(WaitUntil([&] { return clock.elapsed() >= 30; }));
    const uint64_t later = GetTickCount64();
    // The tick follows the clock to the millisecond or so.
    EXPECT_GE(later - start, 29u);
    EXPECT_LE(later - start, uint64_t(clock.elapsed()) + 1);
}

}
