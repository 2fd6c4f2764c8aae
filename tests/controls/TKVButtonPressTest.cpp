// SPDX-License-Identifier: GPL-3.0-or-later
// The program's animated press of a speed button: held down for the given
// time in the hold group, then up and clicked once; a second press while one
// is pending is ignored; a press whose click closes the form is safe.
#include "controls/TKVButtonPress.h"

#include "controls/TKVSpeedButton.h"
#include "platform/TForm.h"
#include "platform/TTimer.h"
#include "tests/common/EventLoopWait.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(TKVButtonPressTest, HoldsTheButtonThenClicksOnceAndIgnoresASecondPress)
{
    TForm form;
    auto* press = new TKVButtonPress(&form, 100);
    auto* start = new TKVSpeedButton(&form);
    auto* other = new TKVSpeedButton(&form);
    int startClicks = 0;
    int otherClicks = 0;
    start->OnClick = [&](TGraphicControl*) { ++startClicks; };
    other->OnClick = [&](TGraphicControl*) { ++otherClicks; };

    QElapsedTimer held;
    held.start();
    press->Press(start, 150);
    press->Press(other, 10);
    press->Press(nullptr, 10);
    EXPECT_TRUE(press->Pending());
    EXPECT_EQ(press->PushedButton(), start);
    EXPECT_TRUE(start->Down());
    EXPECT_EQ(start->GroupIndex(), 100);
    EXPECT_EQ(press->Timer()->Interval(), 150);

    ASSERT_TRUE(WaitUntil([&] { return startClicks > 0; }));
    EXPECT_GE(held.elapsed(), 140) << "the press shows for its whole time";
    RunLoopFor(60);
    EXPECT_EQ(startClicks, 1);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_FALSE(start->Down());
    EXPECT_EQ(start->GroupIndex(), 0);
    EXPECT_FALSE(press->Pending());
    EXPECT_EQ(press->PushedButton(), nullptr);

    press->Press(other, 10);
    EXPECT_TRUE(WaitUntil([&] { return otherClicks == 1; })) << "a new press is taken once the first is over";
}

TEST(TKVButtonPressTest, AClickThatClosesTheFormEndsThePressSafely)
{
    auto form = std::make_unique<TForm>();
    auto* press = new TKVButtonPress(form.get(), 1);
    auto* button = new TKVSpeedButton(form.get());
    button->OnClick = [&](TGraphicControl*) { form.reset(); };
    press->Press(button, 20);
    EXPECT_TRUE(WaitUntil([&] { return form == nullptr; }));
}

}
