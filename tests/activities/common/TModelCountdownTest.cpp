// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TModelCountdown.h"

#include "controls/TKVMeter.h"
#include "platform/TTimer.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteCreator.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/activities/common/SharedLayerForm.h"
#include "tests/common/EventLoopWait.h"

#include <memory>

namespace {

// Runs a countdown on a live event loop and checks that its value, phase, running state and meter
// agree as ticks arrive. The fixture puts the countdown on a form, and the OnTick handler counts
// ticks and copies the value it sees. Tests wait for that count instead of a fixed time, then
// compare the countdown with what so many steps must give. Stopping, resuming, ending the display
// and hiding at once are told apart by what the meter and the following ticks do.
class TModelCountdownTest : public ScenFormTest {
protected:
    void SetUp() override
    {
        ScenFormTest::SetUp();
        form = std::make_unique<SharedLayerForm>(*session);
        countdown = std::make_unique<TModelCountdown>(*form, QPoint(10, 302), 306, 11, 5);
        countdown->OnTick = [this] {
            ++ticks;
            lastSeen = countdown->Countdown;
        };
    }
    void TearDown() override
    {
        // The countdown was built on the form and its handler writes to this fixture, so it goes
        // first, then the form, then what the base class set up.
        countdown.reset();
        form.reset();
        ScenFormTest::TearDown();
    }
    bool MeterShown() const { return countdown->hulpsprite->SpriteVisible(); }

    std::unique_ptr<SharedLayerForm> form;
    std::unique_ptr<TModelCountdown> countdown;
    int ticks = 0;
    int lastSeen = 0;
};

}

TEST_F(TModelCountdownTest, EachTickTakesOneStepAndTheMeterFollows)
{
    EXPECT_FALSE(MeterShown());
    countdown->Begin(TModelCountdown::phHelp);
    EXPECT_EQ(countdown->Countdown, TModelCountdown::Full);
    EXPECT_EQ(countdown->Phase, TModelCountdown::phHelp);
    EXPECT_EQ(countdown->RzMeter1->Value(), TModelCountdown::Full / 100);
    EXPECT_TRUE(MeterShown());
    EXPECT_TRUE(countdown->Running());

    // More than five ticks may have come by the time the wait returns, so the value expected below
    // is worked out from ticks and not from 5.
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 5; }));
    countdown->Stop();
    EXPECT_FALSE(countdown->Running());
    EXPECT_EQ(countdown->Countdown, TModelCountdown::Full - ticks * TModelCountdown::Step)
        << "the handler sees the countdown after the tick's step";
    EXPECT_EQ(lastSeen, countdown->Countdown);
    EXPECT_EQ(countdown->RzMeter1->Value(), countdown->Countdown / 100);
    const int stopped = ticks;
    RunLoopFor(30);
    EXPECT_EQ(ticks, stopped) << "a stopped countdown takes no step";

    // Resuming goes on from where it stopped, in the new phase.
    countdown->Resume(TModelCountdown::phScatter);
    ASSERT_TRUE(WaitUntil([&] { return ticks > stopped; }));
    EXPECT_EQ(countdown->Phase, TModelCountdown::phScatter);
    // How many ticks came since resuming is not known, so the test asks for less than the value at
    // the stop. A countdown that began again from Full would need more than the stopped number of
    // steps to pass.
    EXPECT_LT(countdown->Countdown, TModelCountdown::Full - stopped * TModelCountdown::Step);
}

TEST_F(TModelCountdownTest, EndingTheDisplayHidesTheMeterAtTheNextTick)
{
    countdown->Begin(TModelCountdown::phHelp);
    countdown->EndDisplay();
    EXPECT_TRUE(MeterShown()) << "the meter goes at the tick, not at once";
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 1; }));
    // The handler still runs on the tick that hides the meter, and the value it sees there is
    // below zero.
    EXPECT_LT(lastSeen, 0);
    EXPECT_FALSE(MeterShown());

    // Beginning again brings the meter back, so that StopAndHide has something to hide without
    // waiting for a tick.
    countdown->Begin(TModelCountdown::phHelp);
    countdown->StopAndHide();
    EXPECT_FALSE(countdown->Running());
    EXPECT_FALSE(MeterShown());
}
