// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleForm.h"

#include "activities/common/TKVGameStateSequencer.h"
#include "controls/TKVSpeedButton.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/common/EventLoopWait.h"

#include <memory>

namespace {

// The smallest puzzle: the model shows for a countdown, then play starts; it
// has no pieces of its own and every answer is right.
class TPlainPuzzle : public TPuzzleForm {
public:
    explicit TPlainPuzzle(TSession& session)
        : TPuzzleForm(session, 5,
            { QStringLiteral("P1scen5.krf"), QStringLiteral("scen50ResourceHelper"), QStringLiteral("scen5de.bmp"),
                QPoint(10, 302) })
    {
        // Started here and not in the base constructor, where virtual calls would not yet reach
        // the overrides below.
        StartFirstExercise();
    }
    using TPuzzleForm::StartPlay;

protected:
    bool GenerateExercise() override { return LoadModel(); }
    void ExercisePresented() override { ShowModel(TModelCountdown::phHelp); }
    void JudgeExercise() override { ShowJudgement(true); }
    void Tick() override
    {
        // Play begins on a tick, not at the moment the countdown reaches zero. Space only sets the
        // countdown to 0, so a test has to wait for the phase to change afterwards.
        if (Countdown().Countdown <= 0)
            StartPlay();
    }
    void RedrawIndicators() override { }
};

class TPuzzleFormTest : public ScenFormTest {
protected:
    void SetUp() override
    {
        ScenFormTest::SetUp();
        Options().Scenarios = TKVSessionParams::Bit(5);
        Action().Scenario = 5;
        form = std::make_unique<TPlainPuzzle>(*session);
        form->Show();
        // Keys are sent only once the form waits for input, so each test starts with the model on
        // show.
        ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
    }
    void TearDown() override
    {
        // The form was built on the session, so it goes before the base class takes its own things
        // down.
        form.reset();
        ScenFormTest::TearDown();
    }
    void Key(int key) { SendMessage(form.get(), WM_KEYDOWN, key, 0); }

    std::unique_ptr<TPlainPuzzle> form;
};

}

TEST_F(TPuzzleFormTest, WhileTheModelShowsEnterAndF1PressNothingAndSpaceEndsTheDisplay)
{
    ASSERT_EQ(form->Countdown().Phase, TModelCountdown::phHelp);
    ASSERT_FALSE(form->antwoordknop->Enabled());
    Key(VK_RETURN);
    Key(VK_F1);
    EXPECT_EQ(form->PushedButton(), nullptr) << "a disabled button is never pressed";

    Key(VK_SPACE);
    EXPECT_EQ(form->Countdown().Countdown, 0);
    ASSERT_TRUE(WaitUntil([&] { return form->Countdown().Phase == TModelCountdown::phPlay; }));
    EXPECT_TRUE(form->antwoordknop->Enabled());
    EXPECT_TRUE(form->hulpknop->Enabled());
}

TEST_F(TPuzzleFormTest, InPlayEnterConfirmsAndF1AsksForHelpWithAVisiblePress)
{
    // Skips the countdown; the using-declaration in TPlainPuzzle makes this call possible from a
    // test.
    form->StartPlay();
    ASSERT_TRUE(form->hulpknop->Enabled());
    Key(VK_F1);
    // The press shows at once, while the help itself comes later from the event loop, so the phase
    // is waited for.
    EXPECT_EQ(form->PushedButton(), form->hulpknop);
    ASSERT_TRUE(WaitUntil([&] { return form->Countdown().Phase == TModelCountdown::phHelp; }));
    EXPECT_EQ(form->HelpCount, 1);

    form->StartPlay();
    // The help button must have come up again before Enter, or the next check could still find the
    // earlier press.
    ASSERT_TRUE(WaitUntil([&] { return form->PushedButton() == nullptr; }));
    Key(VK_RETURN);
    EXPECT_EQ(form->PushedButton(), form->antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstShowWaiteMouse; }));
    // JudgeExercise calls every answer right, which gives the result 1.
    EXPECT_EQ(form->ExerciseResult, 1);
}
