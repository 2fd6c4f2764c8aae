// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: waits that keep messages flowing, termination,
// the idle hook and answered message boxes.
#include "platform/TApplication.h"

#include "platform/TDialogs.h"
#include "platform/TForm.h"
#include "platform/TTick.h"
#include "platform/TTimer.h"
#include "tests/common/EventLoopWait.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The message and the timer can only be served by the event loop that runs inside the wait, so
// counting both shows that waiting does not block.
TEST(ApplicationTest, WaitingKeepsTimersAndPostedMessagesRunning)
{
    struct CountingForm : TForm {
        int Received = 0;
        void WndProc(TMessage& message) override
        {
            // Counts the message before passing it on, so the form's normal handling still takes
            // place.
            if (message.Msg == WM_USER)
                ++Received;
            TForm::WndProc(message);
        }
    } form;
    TTimer timer;
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](TTimer*) { ++ticks; };
    PostMessage(&form, WM_USER);

    const uint64_t start = GetTickCount64();
    EXPECT_TRUE(Application().ProcessMessagesFor(120));
    // Ten milliseconds of slack allow for a coarse tick counter; likewise only 3 of about 12
    // possible ticks are demanded, so a busy machine still passes.
    EXPECT_GE(GetTickCount64() - start, 110u);
    EXPECT_EQ(form.Received, 1);
    EXPECT_GE(ticks, 3);
}

TEST(ApplicationTest, TerminateEndsAWaitEarlyAndRunReturns)
{
    // Has to be set before the wait, which blocks this function; it fires from inside the wait,
    // far ahead of the 5000 ms limit.
    QTimer::singleShot(20, [] { Application().Terminate(); });
    const uint64_t start = GetTickCount64();
    EXPECT_FALSE(Application().ProcessMessagesFor(5000));
    EXPECT_LT(GetTickCount64() - start, 4000u);
    EXPECT_TRUE(Application().Terminated());
    // Run after a termination returns at once and clears the state.
    Application().Run();
    EXPECT_FALSE(Application().Terminated());
}

TEST(ApplicationTest, PostQuitMessageEndsRun)
{
    QTimer::singleShot(10, [] { PostQuitMessage(); });
    const uint64_t start = GetTickCount64();
    Application().Run();
    EXPECT_LT(GetTickCount64() - start, 4000u);
}

TEST(ApplicationTest, IdleHandlerRunsWhenTheLoopHasNothingToDo)
{
    int calls = 0;
    // Leaving done false asks for another idle call, so the handler keeps being called until the
    // third time.
    Application().OnIdle = [&](bool& done) {
        ++calls;
        done = calls >= 3;
    };
    const bool calledOften = WaitUntil([&] { return calls >= 3; });
    // The handler refers to a local variable, so it is removed before the test can end, whether or
    // not the wait succeeded.
    Application().OnIdle = nullptr;
    EXPECT_TRUE(calledOften);
}

TEST(DialogsTest, ResponderAnswersInsteadOfABox)
{
    QString seen;
    TMsgDlgButtons offered = 0;
    TMessageDlgResponder previous
        = SetMessageDlgResponder([&](const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
              seen = text;
              offered = buttons;
              // The answer depends on the type, so getting mrYes below also proves that the type
              // reached the responder.
              return type == TMsgDlgType::mtConfirmation ? mrYes : mrOk;
          });
    EXPECT_EQ(MessageDlg("Stop now?", TMsgDlgType::mtConfirmation, mbYesNo), mrYes);
    EXPECT_EQ(seen, "Stop now?");
    EXPECT_EQ(offered, mbYesNo);
    EXPECT_EQ(MessageDlg("No buttons given", TMsgDlgType::mtError, 0), mrOk);
    EXPECT_EQ(offered, mbOK) << "a box always has at least OK";
    // Puts back the earlier responder, since this one refers to locals that end with the test.
    SetMessageDlgResponder(previous);
}

}
