// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TLogo.h"

#include "../common/EventLoopWait.h"
#include "../platform/FormTestSupport.h"
#include "TestSession.h"
#include "controls/TKVLabel.h"
#include "data/TKVProjectId.h"
#include "platform/TMouse.h"
#include "platform/TTimer.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteCreator.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString ProgramFolder = QStringLiteral(QUILO_BUILD_DIR "/bin/");

// Checks the two ways the logo takes hold of the pointer: a clip rectangle that confines it, and a
// cursor count below zero, which the tests read as hidden. A count of 0 or more with no rectangle
// gives true.
bool PointerFree() { return !TMouse::ClipRect().has_value() && TMouse::CursorCount() >= 0; }

// WaitMouseSeen and TimedOut are set by ShowModal and not cleared by it. They start false because
// gtest builds a new fixture for each test; a test that shows several logos gathers the results of
// those shows in them.
class TLogoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TKVProjectId::SetStartFolder(ProgramFolder); }

    void SetUp() override
    {
        Session = NewTestSession(ProgramFolder);
        Session->ExecVersionText = QStringLiteral("3.1.4");
    }

    // Shows Logo modally; While runs once the wait-mouse has appeared. A
    // logo still open after Limit milliseconds is closed, so that a fault
    // cannot hang the test. Gives the milliseconds the show lasted.
    qint64 ShowModal(TLogo& logo, const std::function<void()>& whileShown, int limit = 8000)
    {
        QTimer poll;
        bool acted = false;
        // A timer has to do the watching, because logo.ShowModal() does not return until the logo
        // closes. Setting acted before whileShown keeps the callback to a single run. If the
        // wait-mouse does not appear, the callback is skipped and the flags a test sets in it keep
        // their starting values.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!acted && logo.wachtmuis->SpriteVisible()) {
                acted = true;
                WaitMouseSeen = true;
                whileShown();
            }
        });
        poll.start(5);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            TimedOut = true;
            logo.Close();
        });
        guard.start(limit);
        QElapsedTimer clock;
        clock.start();
        logo.ShowModal();
        return clock.elapsed();
    }

    std::unique_ptr<TSession> Session;
    bool WaitMouseSeen = false;
    bool TimedOut = false;
};

TEST_F(TLogoTest, ACharacterKeyClosesTheLogoAtOnceAndFreesThePointer)
{
    const struct {
        int Key;
        const char* Text;
    } keys[] = { { Qt::Key_A, "a" }, { Qt::Key_Space, " " }, { Qt::Key_Return, "\r" } };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Text);
        TLogo logo(*Session);
        bool hiddenAndConfined = false;
        ShowModal(logo, [&] {
            // Read before the key is sent: the key closes the logo and frees the pointer, so
            // afterwards both halves of this condition would be false.
            hiddenAndConfined = TMouse::CursorCount() < 0 && TMouse::ClipRect().has_value();
            SendKey(logo, k.Key, Qt::NoModifier, QString::fromLatin1(k.Text));
        });
        EXPECT_FALSE(TimedOut) << "the key closed the logo";
        EXPECT_TRUE(hiddenAndConfined) << "the wait-mouse stood in for the pointer";
        EXPECT_TRUE(PointerFree());
        EXPECT_FALSE(logo.Visible());
        EXPECT_FALSE(logo.SluitAutoTimer->Enabled());
    }
}

TEST_F(TLogoTest, AKeyThatTypesNothingLeavesTheLogoOpen)
{
    TLogo logo(*Session);
    bool stillShown = false;
    ShowModal(logo, [&] {
        // Shift arrives with an empty text, unlike the letter, space and Return of the test above,
        // so it must not count as a closing key. The callback then closes the logo itself to end
        // the modal show.
        SendKey(logo, Qt::Key_Shift, Qt::ShiftModifier, QString());
        stillShown = logo.Visible();
        logo.Close();
    });
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(PointerFree());
}

TEST_F(TLogoTest, AClickClosesTheLogo)
{
    TLogo logo(*Session);
    // Click takes device coordinates, so the logical point (20, 20) goes through the form's
    // presentation first.
    ShowModal(logo, [&] { Click(logo, logo.Presentation().LogicalToDevice(QPoint(20, 20))); });
    EXPECT_FALSE(TimedOut);
    EXPECT_TRUE(PointerFree());
}

TEST_F(TLogoTest, TheLogoClosesByItselfAfterItsTimeWithTheVersionShown)
{
    TLogo full(*Session);
    EXPECT_EQ(full.SluitAutoTimer->Interval(), TLogo::AutoCloseDelay);

    TStartScreenTimes times;
    // The full-length logo above is not shown, just asked for its interval. This one runs on times
    // set to 2 percent, so the test can wait for the real closing. The callback leaves the logo
    // open; a false TimedOut therefore means it closed without the guard.
    times.Percent = 2;
    TLogo logo(*Session, times);
    const qint64 shown = ShowModal(logo, [&logo] {
        logo.Update();
        const QString shots = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
        QDir().mkpath(shots);
        EXPECT_TRUE(logo.Surface().save(shots + QStringLiteral("/logo.png")));
    });
    EXPECT_FALSE(TimedOut);
    EXPECT_TRUE(WaitMouseSeen);
    EXPECT_GE(shown, times.Scaled(TLogo::AutoCloseDelay));
    EXPECT_EQ(logo.VersieLabel->Caption(), QStringLiteral("version 3.1.4"));
    // Measures the caption with the label's own font, since another font would give another width.
    const QFontMetrics metrics(logo.VersieLabel->Font().ToQFont());
    EXPECT_LE(metrics.horizontalAdvance(logo.VersieLabel->Caption()), logo.VersieLabel->Width())
        << "the version fits its sign";
    EXPECT_TRUE(PointerFree());
}

TEST_F(TLogoTest, TheWaitMouseFollowsThePointerAndNeverLeavesTheLogo)
{
    TLogo logo(*Session);
    QRect spriteAfterMove;
    QRect clientOnScreen;
    bool followed = false;
    ShowModal(logo, [&] {
        const TKVSprite& mouse = *logo.wachtmuis->Sprite();
        // A failed ASSERT leaves just this callback, not the test. The logo then stays open until
        // its own timer or the guard closes it, and the checks below run on the starting values.
        ASSERT_GT(mouse.Width(), 0) << "the wait-mouse picture comes from the data files";
        clientOnScreen = QRect(logo.ClientToScreen(QPoint(0, 0)), QSize(logo.ClientWidth(), logo.ClientHeight()));
        // The pointer tries to leave far to the lower right; the confinement
        // brings it back, and the form follows it where it is kept.
        TMouse::SetCursorPos(clientOnScreen.bottomRight() + QPoint(300, 300));
        TMouse::EnforceClip();
        const QPoint kept = TMouse::GetCursorPos(logo);
        Move(logo, logo.Presentation().LogicalToDevice(kept));
        followed = mouse.X() == kept.x() && mouse.Y() == kept.y();
        spriteAfterMove = QRect(mouse.X(), mouse.Y(), mouse.Width(), mouse.Height());
        logo.Close();
    });
    EXPECT_TRUE(followed) << "the wait-mouse hangs from the pointer by its top-left corner";
    // The sprite's top-left corner sits on the pointer, so the pointer must be kept a sprite's
    // size away from the right and bottom edges. In a client 400 wide, a sprite 30 wide may have
    // an x of at most 370.
    EXPECT_TRUE(QRect(0, 0, logo.ClientWidth(), logo.ClientHeight()).contains(spriteAfterMove))
        << spriteAfterMove.x() << "," << spriteAfterMove.y();
    EXPECT_GT(spriteAfterMove.x(), logo.ClientWidth() / 2) << "the pointer really went to the edge";
    EXPECT_TRUE(PointerFree());
}

// Where the window system lets no program move the pointer (Wayland), the
// pointer rests far outside the logo when it appears; the wait-mouse starts
// on the logo all the same and follows the pointer without leaving it.
TEST_F(TLogoTest, WhereThePointerCannotBeMovedTheWaitMouseStillStaysOnTheLogo)
{
    TLogo logo(*Session);
    const QPoint outside = logo.ClientToScreen(QPoint(-500, -400));
    QCursor::setPos(outside);
    if (QCursor::pos() != outside)
        GTEST_SKIP() << "this window system does not let the test place the pointer";
    // The override outlives this test's logo, so it is set after the possible skip and cleared
    // right after the show, before the checks.
    TMouse::OverridePointerCanBeMoved(false);
    QRect atStart;
    QRect afterMove;
    bool pointerStayed = false;
    ShowModal(logo, [&] {
        const TKVSprite& mouse = *logo.wachtmuis->Sprite();
        atStart = QRect(mouse.X(), mouse.Y(), mouse.Width(), mouse.Height());
        pointerStayed = QCursor::pos() == outside;
        // Just x lies outside the client: it must be held back at the edge, while y = 150 must
        // come through unchanged.
        Move(logo, logo.Presentation().LogicalToDevice(QPoint(logo.ClientWidth() + 200, 150)));
        afterMove = QRect(mouse.X(), mouse.Y(), mouse.Width(), mouse.Height());
        logo.Close();
    });
    TMouse::OverridePointerCanBeMoved(std::nullopt);
    const QRect client(0, 0, logo.ClientWidth(), logo.ClientHeight());
    EXPECT_TRUE(pointerStayed) << "the program does not move the pointer";
    EXPECT_TRUE(client.contains(atStart)) << atStart.x() << "," << atStart.y();
    EXPECT_TRUE(client.contains(afterMove)) << afterMove.x() << "," << afterMove.y();
    // QRect::right() is the left edge plus the width minus 1, so a client 400 wide has 399 there.
    // The check accepts a sprite that ends at 398 or 399.
    EXPECT_GE(afterMove.right(), client.right() - 1) << "it follows the pointer to the edge";
    EXPECT_EQ(afterMove.y(), 150);
    EXPECT_TRUE(PointerFree());
}

TEST_F(TLogoTest, LosingTheFocusFreesThePointerAndRegainingItConfinesItAgain)
{
    TLogo logo(*Session);
    bool freedOnLoss = false;
    bool confinedOnReturn = false;
    ShowModal(logo, [&] {
        logo.Perform(WM_KILLFOCUS);
        freedOnLoss = !TMouse::ClipRect().has_value();
        logo.Perform(WM_SETFOCUS);
        confinedOnReturn = TMouse::ClipRect().has_value();
        // The logo is closed while inactive and after being confined a second time, so the final
        // check also covers a confinement renewed by WM_SETFOCUS.
        logo.Perform(WM_ACTIVATE, WA_INACTIVE);
        logo.Close();
    });
    EXPECT_TRUE(freedOnLoss);
    EXPECT_TRUE(confinedOnReturn);
    EXPECT_TRUE(PointerFree());
}

}
