// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TBlockingRun.h"

#include "tests/common/EventLoopWait.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts the input that reaches it.
class TInputCounter : public QWidget {
public:
    int Presses = 0;
    int Keys = 0;
    int Escapes = 0;

protected:
    // Neither handler calls its base class; the counters are the only trace an event leaves.
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++Keys;
        if (event->key() == Qt::Key_Escape)
            ++Escapes;
    }
};

class TBlockingRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        widget.resize(100, 100);
        widget.show();
        widget.setFocus();
    }

    TInputCounter widget;
    // Each run is built on this token. Resetting it is how a test plays a form that is destroyed
    // while the wait goes on.
    std::shared_ptr<const bool> life = std::make_shared<const bool>(true);
};

}

TEST_F(TBlockingRunTest, InputDuringTheWaitIsDroppedNotKept)
{
    bool timerRan = false;
    {
        TBlockingRun run(life);
        QTimer::singleShot(5, &widget, [&] {
            QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::keyClick(&widget, Qt::Key_Return);
        });
        // Falls after the input at 5 ms and well within the 60 ms wait, so it shows that timers go
        // on running while input is dropped.
        QTimer::singleShot(10, &widget, [&] { timerRan = true; });
        EXPECT_TRUE(run.Wait(60));
    }
    EXPECT_TRUE(timerRan);
    // Input that had only been held back would be delivered now, after the run's scope has ended;
    // the counts of 0 rule that out.
    RunLoopFor(30);
    EXPECT_EQ(widget.Presses, 0);
    EXPECT_EQ(widget.Keys, 0);
    // Once the run is over, input reaches the widget again.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(widget.Presses, 1);
}

TEST_F(TBlockingRunTest, EscapePassesAndEndsTheRun)
{
    TBlockingRun run(life);
    QTimer::singleShot(5, &widget, [&] { QTest::keyClick(&widget, Qt::Key_Escape); });
    run.Wait(60);
    EXPECT_TRUE(run.Aborted());
    EXPECT_EQ(widget.Escapes, 1);
    EXPECT_FALSE(run.Wait(10)) << "an ended run does not wait again";
}

TEST_F(TBlockingRunTest, AbortAndAGoneFormEndTheWait)
{
    {
        TBlockingRun run(life);
        QTimer::singleShot(5, &widget, [&] { run.Abort(); });
        // The abort comes at 5 ms, far ahead of the 2000 ms asked for. Wait returns false, while
        // the form still counts as present.
        EXPECT_FALSE(run.Wait(2000));
        EXPECT_FALSE(run.FormGone());
    }
    TBlockingRun run(life);
    QTimer::singleShot(5, &widget, [&] { life.reset(); });
    // The token goes at 5 ms, so the wait reports false even though nobody called Abort.
    EXPECT_FALSE(run.Wait(20));
    EXPECT_TRUE(run.FormGone());
}
