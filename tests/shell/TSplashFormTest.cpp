// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TSplashForm.h"

#include "../common/EventLoopWait.h"
#include "../sprites/AnimationArchive.h"
#include "TestSession.h"
#include "data/TDataSecrets.h"
#include "data/TKVProjectId.h"
#include "platform/TDialogs.h"
#include "platform/TTimer.h"
#include "sprites/TKVAnimationData.h"
#include "sprites/TKVAnimationSprite.h"
#include "sprites/TKVSpriteElement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These tests show TSplashForm on two kinds of program folder: the built one with the real splash
// animation, and a temporary one whose Splash.KAF a test writes itself. The form is shown, Update
// paints it, which starts the animation, and the event loop then runs until AnimationBusy turns
// false. While a fixture test runs, message boxes are answered in code and their texts gathered in
// Messages, so a test can tell a reported failure from a silent one. The last test needs no form
// and checks how the start screens' times are read and scaled.
const QString ProgramFolder = QStringLiteral(QUILO_BUILD_DIR "/bin/");

// At one percent Scaled(5000) gives 50, which lets the test of the real animation end well within
// its waiting limit.
TStartScreenTimes Quick()
{
    TStartScreenTimes times;
    times.Percent = 1;
    return times;
}

class TSplashFormTest : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. The start folder stays the built program's even in
    // tests whose session points at the temporary folder.
    static void SetUpTestSuite() { TKVProjectId::SetStartFolder(ProgramFolder); }

    void SetUp() override
    {
        // The responder answers mrOk at once, so no box waits for a user. It captures this
        // fixture, so TearDown must put the previous one back before the fixture is destroyed.
        m_previousResponder = SetMessageDlgResponder([this](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            Messages.push_back(text);
            return mrOk;
        });
    }
    void TearDown() override { SetMessageDlgResponder(std::move(m_previousResponder)); }

    // A program folder whose splash archive holds the given entries.
    std::unique_ptr<TSession> FolderWithSplash(const AnimationArchive::TEntries& entries)
    {
        // The archive is in place before a session or form can look for it. QTemporaryDir's path
        // has no closing slash, and ExecDir needs one.
        AnimationArchive::Write(m_dir.filePath(QStringLiteral("Splash.KAF")), entries);
        return NewTestSession(m_dir.path() + u'/');
    }

    static QByteArray EncipheredSequence(const std::vector<AnimationArchive::TFrame>& frames)
    {
        // Encipher turns the password back into Latin-1, so the key is derived from the same bytes
        // the secret holds.
        return AnimationArchive::Encipher(
            AnimationArchive::SequenceXml(frames), QString::fromLatin1(TDataSecrets::Current().SplashPassword()));
    }

    QTemporaryDir m_dir;
    std::vector<QString> Messages;

private:
    TMessageDlgResponder m_previousResponder;
};

TEST_F(TSplashFormTest, PlaysTheProgramsAnimationFromItsFirstFrameAndIsBusyUntilAfterItsEnd)
{
    auto session = NewTestSession(ProgramFolder);
    TSplashForm splash(*session, Quick());
    TKVAnimationSprite& animation = *splash.KVAnimationSprite1;
    const int frames = animation.AnimationData().FrameCount();
    // With a single frame, the first and the last would be the same element and the check after
    // the end would prove nothing.
    ASSERT_GT(frames, 1) << "the data files must be built (target data_files)";
    EXPECT_EQ(animation.Sprite()->ElementCount(), frames) << "every frame of the archive is a bitmap";
    EXPECT_EQ(splash.ClientWidth(), animation.AnimationData().FrameWidth);
    EXPECT_EQ(splash.ClientHeight(), animation.AnimationData().FrameHeight);
    // Building the form loads the frames but does not start them.
    EXPECT_FALSE(splash.AnimationBusy());

    bool ended = false;
    // The form has its own handler on this event. The test's handler must pass the call on, or the
    // form would not learn that the animation ended.
    auto formEnd = animation.OnEndAnimation;
    animation.OnEndAnimation = [&](TKVAnimationSprite* sender) {
        ended = true;
        formEnd(sender);
    };
    splash.Show();
    splash.Update();
    EXPECT_TRUE(splash.AnimationBusy()) << "the first paint starts the animation";
    EXPECT_TRUE(animation.Sprite()->Element(0)->Visible()) << "the first frame is on screen at once";
    // The client area is as large as a frame, so one point serves for both the painted surface and
    // the frame's own bitmap.
    const QPoint probe(splash.ClientWidth() / 2, splash.ClientHeight() - 20);
    const QColor shown = splash.Surface().pixelColor(probe);
    EXPECT_EQ(RGBColor(shown.red(), shown.green(), shown.blue()),
        animation.Sprite()->Element(0)->GetPixel(probe.x(), probe.y()));
    const QString shots = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(splash.Surface().save(shots + QStringLiteral("/splash-first.png")));
    ASSERT_TRUE(WaitUntil([&] { return !splash.AnimationBusy(); }, 10000));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(animation.Sprite()->Element(frames - 1)->Visible());
    EXPECT_TRUE(Messages.empty());
    splash.Update();
    EXPECT_TRUE(splash.Surface().save(shots + QStringLiteral("/splash-last.png")));
}

TEST_F(TSplashFormTest, ASplashThatEndsAtOnceStillWaitsOneSecond)
{
    // One frame with a time of 1 ends almost at once, which leaves the hold as nearly the whole
    // wait.
    auto session = FolderWithSplash(
        { { QStringLiteral("Splash.kas"), EncipheredSequence({ { 0, QStringLiteral("only.bmp"), 1 } }) },
            { QStringLiteral("only.bmp"), AnimationArchive::FrameBmp(0x336699) } });
    // Built with the default times, not Quick(), because the unshortened hold is what gets
    // measured.
    TSplashForm splash(*session);
    EXPECT_EQ(splash.DelayTimer->Interval(), TSplashForm::HoldAfterEnd);
    QElapsedTimer clock;
    // Stays at -1 if the end is never reported, which the check for 0 or more then catches.
    qint64 endedAt = -1;
    auto formEnd = splash.KVAnimationSprite1->OnEndAnimation;
    splash.KVAnimationSprite1->OnEndAnimation = [&](TKVAnimationSprite* sender) {
        endedAt = clock.elapsed();
        formEnd(sender);
    };
    clock.start();
    splash.Show();
    splash.Update();
    ASSERT_TRUE(splash.AnimationBusy());
    ASSERT_TRUE(WaitUntil([&] { return !splash.AnimationBusy(); }, 5000));
    ASSERT_GE(endedAt, 0);
    // Allows 5 milliseconds for timer and clock rounding: a hold of 1000 passes from 995 on.
    EXPECT_GE(clock.elapsed() - endedAt, TSplashForm::HoldAfterEnd - 5);
}

TEST_F(TSplashFormTest, AnAnimationThatCannotPlayMeansNoWait)
{
    const QByteArray plainSequence = AnimationArchive::SequenceXml({ { 0, QStringLiteral("a.bmp"), 500 } });
    const QByteArray bitmap = AnimationArchive::FrameBmp(0x112233);
    // Shown tells whether the user gets a message. An absent archive and a first frame of zero
    // time are passed over silently, while unreadable content is reported.
    const struct {
        const char* What;
        AnimationArchive::TEntries Entries;
        bool Shown;
    } cases[] = {
        { "no archive", {}, false },
        { "a sequence that is not enciphered",
            { { QStringLiteral("Splash.kas"), plainSequence }, { QStringLiteral("a.bmp"), bitmap } }, true },
        { "a frame that is not a bitmap",
            { { QStringLiteral("Splash.kas"), EncipheredSequence({ { 0, QStringLiteral("a.bmp"), 500 } }) },
                { QStringLiteral("a.bmp"), "not a bitmap" } },
            true },
        { "a first frame without time",
            { { QStringLiteral("Splash.kas"), EncipheredSequence({ { 0, QStringLiteral("a.bmp"), 0 } }) },
                { QStringLiteral("a.bmp"), bitmap } },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Messages.clear();
        // The cases share one folder, so the archive of the case before must go first.
        QFile::remove(m_dir.filePath(QStringLiteral("Splash.KAF")));
        // Empty entries mean that no file is written at all, not an archive without entries.
        auto session = c.Entries.empty() ? NewTestSession(m_dir.path() + u'/') : FolderWithSplash(c.Entries);
        TSplashForm splash(*session);
        splash.Show();
        splash.Update();
        // Gives timers and queued events a chance to start the animation or to raise a second
        // message.
        RunLoopFor(30);
        EXPECT_FALSE(splash.AnimationBusy());
        EXPECT_EQ(Messages.size(), c.Shown ? 1u : 0u);
        // The start-up's wait returns at once.
        TStartup::WaitForSplash(&splash);
    }
}

TEST(TStartScreenTimesTest, TheEnvironmentShortensTheStartScreensWithinReason)
{
    // A null Value leaves the variable unset. Values out of range are dropped, not moved to the
    // nearest limit: "0" gives 100, not 1.
    const struct {
        const char* Value;
        int Percent;
    } cases[] = { { nullptr, 100 }, { "5", 5 }, { "100", 100 }, { "0", 100 }, { "250", 100 }, { "fast", 100 } };
    for (const auto& c : cases) {
        if (c.Value)
            qputenv(TStartScreenTimes::Variable, c.Value);
        else
            qunsetenv(TStartScreenTimes::Variable);
        EXPECT_EQ(TStartScreenTimes::FromEnvironment().Percent, c.Percent) << (c.Value ? c.Value : "unset");
    }
    // The environment belongs to the whole process, so the variable must not reach later tests.
    qunsetenv(TStartScreenTimes::Variable);
    TStartScreenTimes times;
    times.Percent = 1;
    EXPECT_EQ(times.Scaled(5000), 50);
    // One percent of 50 is half a unit, yet the result is 1 and not 0.
    EXPECT_EQ(times.Scaled(50), 1) << "a timer keeps running";
}

}
