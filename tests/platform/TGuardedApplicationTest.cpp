// SPDX-License-Identifier: GPL-3.0-or-later
// Errors that handlers let out into the message loop: caught where Qt
// delivers the event, reported, and the loop goes on.
#include "platform/TGuardedApplication.h"

#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TTimer.h"
#include "tests/common/EventLoopWait.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Throws from its message handler, as an activity's mouse routing did.
struct TThrowingForm : TForm {
    // Has to be set before a WM_USER message arrives: calling an empty std::function throws
    // std::bad_function_call, which would then be reported in place of the error under test.
    std::function<void()> Fail;
    int Received = 0;
    void WndProc(TMessage& message) override
    {
        // When Fail throws, control leaves here at once, so neither the counter nor TForm::WndProc
        // sees that message.
        if (message.Msg == WM_USER)
            Fail();
        if (message.Msg == WM_USER + 1)
            ++Received;
        TForm::WndProc(message);
    }
};

// Records what reaches OnException and gives the test's own handler back.
class GuardedApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test posts a throwing
        // handler into an application that lacks the guard.
        ASSERT_NE(dynamic_cast<TGuardedApplication*>(qApp), nullptr) << "the tests run in the program's application";
        // The new handler captures this fixture, so TearDown has to put the saved one back before
        // the fixture is destroyed.
        m_previous = std::exchange(Application().OnException, [this](const QString& text) { Reported << text; });
    }
    void TearDown() override { Application().OnException = std::move(m_previous); }

    QStringList Reported;

private:
    TApplication::TExceptionEvent m_previous;
};

TEST_F(GuardedApplicationTest, AnErrorFromAnyHandlerIsReportedAndTheLoopGoesOn)
{
    enum class TRoute { PostedMessage, Timer, QueuedCall };
    const struct {
        const char* Name;
        TRoute Route;
        std::function<void()> Fail;
        const char* Text;
    } cases[] = {
        { "a form message", TRoute::PostedMessage,
            [] { throw std::out_of_range("vector::_M_range_check: __n (which is 1) >= this->size() (which is 0)"); },
            "vector::_M_range_check: __n (which is 1) >= this->size() (which is 0)" },
        { "a timer", TRoute::Timer, [] { throw ERangeError(QStringLiteral("List index out of bounds (3)")); },
            "ERangeError List index out of bounds (3)" },
        { "a queued call", TRoute::QueuedCall, [] { throw 42; }, "unknown error" },
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.Name);
        Reported.clear();
        // Form and timer are made anew for each case, so Received starts at zero and no timer from
        // an earlier case can still fire.
        TThrowingForm form;
        form.Fail = failure.Fail;
        TTimer timer;
        timer.OnTimer = [&](TTimer*) {
            // Switched off before the throw, since nothing after it would run. A timer left on
            // would fire again after 5 ms and could add a second report, while exactly one is
            // expected.
            timer.SetEnabled(false);
            failure.Fail();
        };
        testing::internal::CaptureStderr();
        switch (failure.Route) {
        case TRoute::PostedMessage:
            PostMessage(&form, WM_USER);
            break;
        case TRoute::Timer:
            timer.SetInterval(5);
            timer.SetEnabled(true);
            break;
        case TRoute::QueuedCall:
            QTimer::singleShot(0, qApp, failure.Fail);
            break;
        }
        // Queued behind the failing call as proof that the loop survives: Received reaches 1 only
        // if messages are still dispatched.
        PostMessage(&form, WM_USER + 1);
        // Both conditions are needed, because in the timer case this message can arrive before the
        // 5 ms are over and the error is raised.
        const bool reported = WaitUntil([&] { return !Reported.isEmpty() && form.Received == 1; });
        // Capturing ends before the first ASSERT, which returns from the test on failure and would
        // otherwise leave stderr redirected.
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(reported) << "the error was reported and the next message still delivered";
        ASSERT_EQ(Reported.size(), 1);
        EXPECT_EQ(Reported.front(), QLatin1String(failure.Text));
        // The log line carries the same text as OnException got: what() for a standard exception,
        // class name and message for ERangeError, and "unknown error" for the thrown int 42.
        EXPECT_NE(errors.find(std::string("an error reached the message loop: ") + failure.Text), std::string::npos)
            << errors;
    }
}

TEST_F(GuardedApplicationTest, AHandlerOfTheErrorThatFailsInTurnIsWrittenDown)
{
    // Replaces the fixture's recorder, so Reported stays empty here and stderr is the only
    // evidence. TearDown still restores the handler saved in SetUp.
    Application().OnException = [](const QString&) { throw std::runtime_error("the message box failed"); };
    bool after = false;
    testing::internal::CaptureStderr();
    QTimer::singleShot(0, qApp, [] { throw std::runtime_error("the first error"); });
    // Due after the throwing call, so the flag is set only if the loop outlives both the first
    // error and the one thrown while reporting it.
    QTimer::singleShot(5, qApp, [&] { after = true; });
    const bool goesOn = WaitUntil([&] { return after; });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(goesOn);
    EXPECT_NE(errors.find("the first error"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the message box failed"), std::string::npos) << errors;
}

}
