// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TScenFormQuilo.h"

#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TScenPicture.h"
#include "audio/TKVAudioClip.h"
#include "audio/TKVSoundLibrary.h"
#include "controls/TKVSpeedButton.h"
#include "data/TDataSecrets.h"
#include "platform/TApplication.h"
#include "platform/TMouse.h"
#include "platform/TTick.h"
#include "settings/TKVProgramSettings.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/common/EventLoopWait.h"

#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Runs the part that activities share on a minimal activity: choosing a picture, showing time and
// help, pressing buttons, waiting with the wait-mouse, going on and playing sounds. The activity
// starts its first exercise on construction, and tests then set its state by hand or wait until
// the game state gets there. ContinueAfterExercise is the hub: clicks and keys on the wait-mouse
// lead to it, it frees the pointer, and it either begins a new exercise or tells the host to
// switch. The host records its messages, and PointerFree tells whether the pointer was given back.
struct ElapsedCase {
    uint64_t Milliseconds;
    const char* Text;
};

TEST(TScenFormQuiloText, ElapsedTimeShowsMinutesAndSecondsNeverHours)
{
    // Parts of a second are dropped, so 9:07.999 shows as 9:07. Whole hours are dropped too: 65
    // minutes leave 5, and 3 hours 12 minutes leave 12. Below ten minutes there is no leading
    // zero, but once an hour has passed the minutes have two digits, as in 05:05.
    const ElapsedCase cases[] = {
        { 0, "0:00" },
        { (9 * 60 + 7) * 1000 + 999, "9:07" },
        { (65 * 60 + 5) * 1000, "05:05" },
        { (59 * 60 + 59) * 1000, "59:59" },
        { (3 * 3600 + 12 * 60) * 1000, "12:00" },
    };
    for (const ElapsedCase& c : cases)
        EXPECT_EQ(TScenFormQuilo::ElapsedTimeText(c.Milliseconds), QString::fromLatin1(c.Text)) << c.Milliseconds;
    EXPECT_EQ(TScenFormQuilo::HelpCountText(3), QStringLiteral(": 3"));
    EXPECT_EQ(TScenFormQuilo::HelpCountText(99), QStringLiteral(": 99"));
    // The count has room for two digits: 99 is the last number shown as it is.
    EXPECT_EQ(TScenFormQuilo::HelpCountText(100), QStringLiteral(":>99"));
}

// The smallest activity: its exercise is the chosen picture (or nothing, when
// told so), its answer is right or wrong as the test says, and it records
// whether the child may answer.
class TPlainActivity : public TScenFormQuilo {
public:
    explicit TPlainActivity(TSession& session, bool hasPicture = true)
        : TScenFormQuilo(session, 1)
        , HasPicture(hasPicture)
    {
        // Called in the body, when the members below have their values: GenerateExercise reads
        // HasPicture and counts in Generated.
        StartFirstExercise();
    }

    const bool HasPicture;
    bool RightAnswer = true;
    bool InputEnabled = false;
    int Generated = 0;

protected:
    bool GenerateExercise() override
    {
        // Counted even when there is no picture, so a test can tell that a new exercise was asked
        // for.
        ++Generated;
        ChooseExercisePicture();
        return HasPicture;
    }
    void JudgeExercise() override { ShowJudgement(RightAnswer); }
    void SetInputEnabled(bool enabled) override { InputEnabled = enabled; }
};

class TScenFormQuiloTest : public ScenFormTest {
protected:
    std::unique_ptr<TPlainActivity> NewForm(bool hasPicture = true)
    {
        return std::make_unique<TPlainActivity>(*session, hasPicture);
    }
};

TEST_F(TScenFormQuiloTest, PendingPictureServesOneExerciseAndTheCaptionNamesIt)
{
    auto form = NewForm();
    const QString pending = Files().FileByIndex(1)->Name;
    // Set after the form exists, so that the exercise started by the constructor cannot use it up.
    Options().PendingPicture = pending;
    // An old name and a level other than 0, so that the checks below show both being replaced.
    Action().CurrPictureName = QStringLiteral("old");
    Action().Niveau = 4;

    form->ChooseExercisePicture();
    EXPECT_EQ(Action().CurrPictureName, pending);
    EXPECT_EQ(Action().Scenario, 1);
    EXPECT_EQ(Action().Niveau, 0) << "the action parameters start afresh";
    EXPECT_TRUE(Options().PendingPicture.isEmpty());
    EXPECT_EQ(host->Caption(), QStringLiteral("Quilo : activity 1, picture : ") + pending);

    form->ChooseExercisePicture();
    EXPECT_FALSE(Action().CurrPictureName.isEmpty());
    EXPECT_NE(Action().CurrPictureName, pending) << "the next exercise draws a picture";
}

TEST_F(TScenFormQuiloTest, TimeBadgeShowsTheTimeOnItsBoardAndTheEyesOnlyWithHelp)
{
    auto form = NewForm();
    TKVSprite* badge = form->beertje->Sprite();
    // Moving the start back by 9 minutes and 7 seconds stands in for waiting that long.
    form->ExerciseStartTick = GetTickCount64() - (9 * 60 + 7) * 1000;
    form->HelpCount = 0;
    form->ShowElapsedTime();
    EXPECT_TRUE(badge->Visible());
    EXPECT_EQ(badge->X() + badge->Width(), 630);
    EXPECT_FALSE(form->oogjes->SpriteVisible());
    // The board's corner is dark green; the text somewhere on it is white.
    EXPECT_EQ(TScenPicture::PixelAt(*badge, 32, 96), TColor(0x004B00));
    // Which pixels the digits cover depends on the font, so one white pixel anywhere in the text
    // area is enough.
    bool white = false;
    for (int x = 40; x < 100 && !white; ++x)
        for (int y = 96; y < 115 && !white; ++y)
            white = TScenPicture::PixelAt(*badge, x, y) == clWhite;
    EXPECT_TRUE(white);

    form->HelpCount = 100;
    form->ShowElapsedTime();
    EXPECT_TRUE(form->oogjes->SpriteVisible());
}

TEST_F(TScenFormQuiloTest, PressButtonHoldsTheButtonThenClicksOnceAndIgnoresASecondPress)
{
    auto form = NewForm();
    int clicks = 0;
    form->hulpknop->OnClick = [&](TGraphicControl*) { ++clicks; };
    auto* other = new TKVSpeedButton(form.get());
    int otherClicks = 0;
    other->OnClick = [&](TGraphicControl*) { ++otherClicks; };

    form->PressButton(form->hulpknop, 150);
    // The second press asks for a much shorter hold, 10 against 150 ms. Were it accepted, its
    // click would come well within the waiting time below.
    form->PressButton(other, 10);
    EXPECT_TRUE(form->hulpknop->Down());
    EXPECT_TRUE(WaitUntil([&] { return clicks > 0; }, 3000));
    // Time for a second click, or a late one from the other button, to turn up before the counts
    // are checked.
    RunLoopFor(100);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    // The press leaves nothing behind: the button is up, belongs to no group and is no longer
    // noted as pushed, so another press can follow.
    EXPECT_FALSE(form->hulpknop->Down());
    EXPECT_EQ(form->hulpknop->GroupIndex(), 0);
    EXPECT_EQ(form->PushedButton(), nullptr);
}

TEST_F(TScenFormQuiloTest, WaitMouseHidesAndConfinesThePointerAndTheContinueStepFreesIt)
{
    auto form = NewForm();
    form->Show();
    // ContinueAfterExercise does its work for a finished exercise alone, so the flag must be set
    // before the wait-mouse is shown and used.
    form->ExerciseDone = true;
    form->ShowWaitMouse();
    EXPECT_TRUE(form->wachtmuis->SpriteVisible());
    EXPECT_TRUE(TMouse::ClipRect().has_value());
    // The cursor is counted, as in Windows: below 0 it is hidden. Hiding and showing must
    // therefore balance, or the pointer would stay away after the exercise.
    EXPECT_LT(TMouse::CursorCount(), 0);
    EXPECT_EQ(form->DraggedSprite(), form->wachtmuis->Sprite());

    form->ContinueAfterExercise();
    EXPECT_TRUE(PointerFree());
    EXPECT_FALSE(form->wachtmuis->SpriteVisible());
    EXPECT_EQ(form->DraggedSprite(), nullptr);
}

// Held is the button state sent along with the press. The release is sent with 0, because by then
// the button is no longer down.
struct ButtonCase {
    uint32_t Down;
    uint32_t Up;
    intptr_t Held;
};

// Any button continues from the wait-mouse, even over a sprite that takes
// clicks, and the release of that press belongs to the finished exercise:
// the sprite sees only the child's next press and release.
TEST_F(TScenFormQuiloTest, APressOnTheWaitMouseContinuesAndItsReleaseReachesNoSprite)
{
    const ButtonCase buttons[] = {
        { WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON },
        { WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON },
    };
    for (const ButtonCase& b : buttons) {
        auto form = NewForm();
        form->Show();
        // The form must be taking mouse input first, or the sprite's missing clicks below would
        // prove nothing about the wait-mouse.
        ASSERT_TRUE(WaitUntil([&] { return form->MouseActive(); }));
        form->puzzlogo->SetSpriteVisible(true);
        TKVSprite* sprite = form->puzzlogo->Sprite();
        sprite->SetEnabled(true);
        int downs = 0;
        int ups = 0;
        sprite->Events.OnMouseDown = [&](TKVSprite*, TMouseButton, TShiftState, int, int) { ++downs; };
        sprite->Events.OnMouseUp = [&](TKVSprite*, TMouseButton, TShiftState, int, int) { ++ups; };
        // The middle of the sprite, so that a press passed on by the wait-mouse would surely land
        // on it.
        const intptr_t at = MakeLParam(sprite->X() + sprite->Width() / 2, sprite->Y() + sprite->Height() / 2);
        form->ExerciseDone = true;
        form->ShowWaitMouse();

        SendMessage(form.get(), b.Down, b.Held, at);
        EXPECT_FALSE(form->ExerciseDone) << b.Down;
        EXPECT_FALSE(form->wachtmuis->SpriteVisible());
        EXPECT_TRUE(PointerFree());
        // The exercise is already over and the wait-mouse gone when this release comes, so the
        // form has to remember that it belongs to the earlier press.
        SendMessage(form.get(), b.Up, 0, at);
        EXPECT_EQ(downs + ups, 0) << "the sprite saw the click that continued";

        // The same click again, now as the child's own. It shows that the sprite can be hit at
        // this point, so the zero above comes from the press being held back.
        SendMessage(form.get(), b.Down, b.Held, at);
        SendMessage(form.get(), b.Up, 0, at);
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
    }
}

// A child without a mouse goes on from the wait-mouse with Space or Enter,
// the keys reaching the form as the window system delivers them.
TEST_F(TScenFormQuiloTest, SpaceOrEnterOnTheWaitMouseContinues)
{
    // Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter), so both
    // are tried.
    for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter }) {
        auto form = NewForm();
        form->Show();
        ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
        form->ConfirmAnswer();
        // The state and the hidden pointer are both waited for, so that the key does not arrive
        // while the wait-mouse is still being set up.
        ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstShowWaiteMouse && form->PointerHidden(); }));
        // Sent to the Qt widget and not as a window message, so the way from a Qt key event to the
        // form is tested too.
        QTest::keyClick(form->Widget(), key);
        EXPECT_FALSE(form->ExerciseDone) << key;
        EXPECT_TRUE(PointerFree()) << key;
        ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; })) << key;
        // One for the exercise started by the constructor and one for the exercise after the key.
        EXPECT_EQ(form->Generated, 2) << "the next exercise, key " << key;
    }
}

TEST_F(TScenFormQuiloTest, ContinueStaysWithOneActivityAndSwitchesBetweenTwo)
{
    auto form = NewForm();
    // Puts the sequencer where the child would be answering, so that gstGenerateExercise below
    // shows a move made by continuing.
    form->KVGameStateSequencer->JumpToGameState(gstWaitOnInput);

    form->ExerciseDone = true;
    form->ContinueAfterExercise();
    EXPECT_EQ(session->NextScenario, 1);
    EXPECT_EQ(form->GameState(), gstGenerateExercise);
    EXPECT_FALSE(form->ExerciseDone);

    // A second continue for the same exercise (a key right after the click)
    // changes nothing.
    form->ContinueAfterExercise();
    // Messages reach the host through the event loop, so it has to run for a while before their
    // absence means something.
    RunLoopFor(30);
    EXPECT_EQ(host->Count(WM_KIESSCENARIO), 0);

    Options().Scenarios = TKVSessionParams::Bit(1) | TKVSessionParams::Bit(3);
    // As at the start of a session: the host draws the first activity.
    Options().ResetChoice();
    Action().Scenario = uint8_t(Options().DrawNextScenario());
    int switches = 0;
    for (int round = 0; round < 6; ++round) {
        const uint8_t current = Action().Scenario;
        // Continuing clears the flag, and without it the next call would change nothing, so each
        // round finishes its exercise anew.
        form->ExerciseDone = true;
        form->ContinueAfterExercise();
        EXPECT_NE(session->NextScenario, current) << "with two activities they alternate";
        ++switches;
        // The host here records the switch without carrying it out, so the test makes the chosen
        // activity the current one. Otherwise the next round would draw from the same activity
        // again.
        Action().Scenario = session->NextScenario;
    }
    ASSERT_TRUE(WaitUntil([&] { return host->Count(WM_KIESSCENARIO) == switches; }));
    // WParam names the activity being left, not the one chosen: with 1 coming next, the message
    // was sent from 3.
    EXPECT_EQ(host->Messages.back().WParam, session->NextScenario == 1 ? 3 : 1);
    EXPECT_EQ(host->Messages.back().LParam, ksNextActivity);
}

TEST_F(TScenFormQuiloTest, EscFocusLossAndDestructionLeaveThePointerVisibleAndFree)
{
    auto form = NewForm();
    form->Show();
    form->ExerciseDone = true;
    form->ShowWaitMouse();
    SendMessage(form.get(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(PointerFree()) << "the pointer is back before the host switches";
    // The close request arrives through the event loop, whereas the pointer was already free when
    // the key message returned.
    ASSERT_TRUE(WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == 1; }));

    form->ShowWaitMouse();
    SendMessage(form.get(), WM_KILLFOCUS);
    EXPECT_TRUE(PointerFree());

    form->ShowWaitMouse();
    // Makes sure the pointer is really held, or the check after the destruction would pass for
    // nothing.
    ASSERT_FALSE(PointerFree());
    form.reset();
    EXPECT_TRUE(PointerFree());
}

class TScenFormQuiloSoundTest : public TScenFormQuiloTest {
protected:
    void SetUp() override
    {
        TScenFormQuiloTest::SetUp();
        // A driver named in the environment is kept. Otherwise SDL's dummy driver is chosen,
        // before Startup opens the audio, so the test also runs on a machine without a sound card.
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
            qputenv("SDL_AUDIODRIVER", "dummy");
        // Skipping leaves SetUp here and the test body does not run, but TearDown still does. It
        // copes with settings that were never made.
        if (!TKVSoundLibrary::Instance().Startup())
            GTEST_SKIP() << "no audio output device";
        settings = std::make_unique<TKVProgramSettings>();
        settings->SetActionSoundsEnabled(true);
        // The session gets a bare pointer, and the fixture keeps the ownership.
        session->ProgramSettings = settings.get();
        session->SoundCardFound = true;
        session->SoundPassphrase = QString::fromLatin1(TDataSecrets::Current().SoundPassphrase());
        // Activity 1 has a sound for success and an empty name for failure, so both outcomes can
        // be tried with one activity.
        session->SuccessSounds[1] = QStringLiteral("G03.kof");
        session->FailureSounds[1] = QString();
    }
    void TearDown() override
    {
        // The session points to the settings, so the base class takes its part down before they
        // are destroyed.
        TScenFormQuiloTest::TearDown();
        settings.reset();
    }
    std::unique_ptr<TKVProgramSettings> settings;
};

TEST_F(TScenFormQuiloSoundTest, EncipheredAndPlainSoundsPlayOnlyWhenAllowed)
{
    auto form = NewForm();
    // With 0 as first argument the third one picks a sound of the program itself. With an activity
    // number the second picks that activity's success or failure sound. Number 7 and activity 12
    // have nothing to play and give false.
    EXPECT_TRUE(form->SpeelGeluid(0, false, 3)) << "TimeEnd.kof";
    // A length above 0 shows that a real sound was loaded, beyond the call reporting success.
    EXPECT_GT(form->GameSoundPlayer->Length(), 0);
    EXPECT_FALSE(form->SpeelGeluid(0, false, 7));
    EXPECT_TRUE(form->SpeelGeluid(1, true, 0));
    EXPECT_FALSE(form->SpeelGeluid(1, false, 0)) << "an empty sound name plays nothing";
    EXPECT_FALSE(form->SpeelGeluid(12, true, 0));
    EXPECT_TRUE(form->PlayActionSound(QStringLiteral("keyclik.wav")));
    EXPECT_FALSE(form->PlayActionSound(QStringLiteral("missing.wav")));

    // The two calls repeated below played before, so their refusal now comes from this setting.
    settings->SetActionSoundsEnabled(false);
    EXPECT_FALSE(form->SpeelGeluid(0, false, 3));
    EXPECT_FALSE(form->PlayActionSound(QStringLiteral("keyclik.wav")));

    // Alt+F10 switches the sounds on again and says so.
    SendMessage(form.get(), WM_KEYDOWN, VK_F10, KF_ALTDOWN);
    // The setting was off until the key message, so finding it on is the work of Alt+F10.
    EXPECT_TRUE(settings->ActionSoundsEnabled());
}

} // namespace
