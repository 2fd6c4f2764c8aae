// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/colour_from_memory/Tscen4.h"

#include "activities/ActivityForms.h"
#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TModelCountdown.h"
#include "activities/common/TScenPicture.h"
#include "activities/spot_differences/Tscen3.h"
#include "controls/TKVMeter.h"
#include "controls/TKVSpeedButton.h"
#include "platform/TApplication.h"
#include "platform/TTimer.h"
#include "shell/TFormFactories.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"
#include "tests/activities/common/KeyPlayer.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/common/EventLoopWait.h"

#include <QDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// A shortened countdown tick: a full countdown then takes about a second and
// a half instead of seventeen.
constexpr int FastTick = 8;

// Exercises the activity in which a model picture shows for a limited time and is then coloured
// from memory. Open builds the form on the session that ScenFormTest provides, sets the tick of
// hulpknoptimer and waits until painting is possible. Tests then send window messages to the form
// and read its public state. ModelPhase is 1 while the countdown runs and 2 once a tick has ended
// it, and many checks depend on that order. The tick length decides whether a test lets the
// countdown finish, holds it still or drives it by hand.
class Tscen4Test : public ScenFormTest {
protected:
    // Activity 4 is made the current and sole selected one before a form exists, since the form is
    // built from this session; going on after an exercise then stays in the same form.
    void SetUp() override
    {
        ScenFormTest::SetUp();
        Action().Scenario = Tscen4::ScenarioNumber;
        Options().Scenarios = TKVSessionParams::Bit(Tscen4::ScenarioNumber);
    }
    void TearDown() override
    {
        // The form goes first because it was constructed with a reference to the session, which
        // belongs to the base fixture.
        form.reset();
        ScenFormTest::TearDown();
    }

    // Opens the activity with the countdown ticking every Tick ms; the model
    // shows and the child may paint.
    void Open(int tick = FastTick)
    {
        form.reset(new Tscen4(*session));
        // Set before Show, so the first countdown already runs at the test's tick.
        form->hulpknoptimer->SetInterval(tick);
        form->Show();
        ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->WorkPicture()->Enabled(); }));
    }
    TGameState State() const { return form->GameState(); }
    bool ModelShown() const { return form->Model()->Visible(); }
    // Both conditions are needed. Painting hides the model while the phase is still 1, and during
    // the blinking after a wrong answer the model shows in phase 2.
    bool WaitForModelGone(int limit = 5000)
    {
        return WaitUntil([&] { return form->ModelPhase() == 2 && !ModelShown(); }, limit);
    }

    // SendMessage returns after the form has handled the message, so a test can check direct
    // effects of the click without running the event loop.
    void ClickAt(QPoint point)
    {
        SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONUP, 0, MakeLParam(point.x(), point.y()));
    }
    static QPoint Centre(const TKVSprite* sprite)
    {
        return QPoint(sprite->X() + sprite->Width() / 2, sprite->Y() + sprite->Height() / 2);
    }
    TColor ModelAt(const TQuiloPoint& p) const { return TScenPicture::PixelAt(*form->Model(), p.X, p.Y); }
    // WorkPicturePoint gives form coordinates while PixelAt wants a position in the image, so the
    // image's origin is subtracted.
    TColor WorkAt(const TQuiloPoint& p) const
    {
        const QPoint at = form->WorkPicturePoint(p.X, p.Y) - TScenPicture::ImageOrigin(*form->WorkPicture());
        return TScenPicture::PixelAt(*form->WorkPicture(), at.x(), at.y());
    }
    // Colours the work picture from the colour points, as the model showed them.
    void ColourLikeTheModel()
    {
        // The wanted colour comes from the model sprite's image, which can still be read after the
        // model has been hidden.
        for (int i = 0; i < form->ColorPointCount; ++i) {
            const TQuiloPoint p = form->ColorPoints[size_t(i)];
            const TColor wanted = ModelAt(p);
            // A region that already has its colour must not be clicked again, because the same
            // colour a second time makes it white. This also passes over regions that are white in
            // the model and not yet painted.
            if (WorkAt(p) == wanted)
                continue;
            const int pot = form->PotOfColor(wanted);
            // Pots are numbered from 1, so a result of 0 or less means that no pot has this
            // colour.
            ASSERT_GT(pot, 0);
            ClickAt(Centre(form->Pot(pot)));
            ClickAt(form->WorkPicturePoint(p.X, p.Y));
            ASSERT_EQ(WorkAt(p), wanted);
        }
    }
    // Goes through the mouse messages instead of calling the button's handler, so that a disabled
    // button is tested as the child meets it.
    void Confirm() { ClickAt(form->antwoordknop->BoundsRect().center()); }

    std::unique_ptr<Tscen4> form;
};

// The meter runs down from full while the model shows; at the end the model
// and the meter go, and the child may confirm or ask for help.
TEST_F(Tscen4Test, TheModelShowsWhileTheMeterRunsDown)
{
    Open();
    EXPECT_EQ(form->ModelPhase(), 1);
    EXPECT_TRUE(ModelShown());
    EXPECT_TRUE(form->hulpsprite->SpriteVisible());
    EXPECT_FALSE(form->antwoordknop->Enabled());
    EXPECT_FALSE(form->hulpknop->Enabled());
    // With steps of 30 the first value below 2500 is 2480, after 84 ticks; the meter then stands
    // at 24, as the division drops the remainder. Near half, the first segment is still lit and
    // the last one is dark.
    ASSERT_TRUE(WaitUntil([&] { return form->Countdown() < TModelCountdown::Full / 2; }));
    EXPECT_EQ(form->RzMeter1->Value(), form->Countdown() / 100) << "the meter shows the countdown";
    const TKVSpriteBitmap* meter = TScenPicture::Image(*form->hulpsprite->Sprite());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->Width(), form->RzMeter1->Width());
    // The sprite shows the meter's own picture: lit on the left, unlit on the right.
    EXPECT_EQ(meter->GetPixel(form->RzMeter1->SegmentLeft(0) + 1, 6), TKVMeter::LitColor);
    EXPECT_EQ(meter->GetPixel(form->RzMeter1->SegmentLeft(TKVMeter::Max - 1) + 1, 6), TKVMeter::UnlitColor);

    ASSERT_TRUE(WaitForModelGone());
    EXPECT_FALSE(form->hulpsprite->SpriteVisible());
    EXPECT_FALSE(form->hulpknoptimer->Enabled());
    EXPECT_TRUE(form->antwoordknop->Enabled());
    EXPECT_TRUE(form->hulpknop->Enabled());
    EXPECT_EQ(form->RzMeter1->Value(), 0);
}

// A full countdown is 5000 in steps of 30: 167 ticks.
TEST_F(Tscen4Test, AFullCountdownTakes167Ticks)
{
    Open(60000);
    ASSERT_EQ(form->Countdown(), TModelCountdown::Full);
    int ticks = 0;
    // After 166 ticks 20 is left, so one more tick is needed to get to zero or below. The bound of
    // 200 ends the loop if the phase never changes.
    while (form->ModelPhase() == 1 && ticks < 200) {
        // The handler is called directly; with an interval of a minute the timer itself adds no
        // ticks to the count.
        form->hulpknoptimer->OnTimer(form->hulpknoptimer);
        ++ticks;
    }
    EXPECT_EQ(ticks, 167);
    EXPECT_FALSE(ModelShown());
}

// Tries both the click and Enter, then runs the loop so that a delayed judgement would show too.
// The one-minute tick keeps the countdown from ending meanwhile, and a result of 0 means nothing
// was judged.
TEST_F(Tscen4Test, ConfirmIsImpossibleWhileTheModelShows)
{
    Open(60000);
    Confirm();
    SendMessage(form.get(), WM_KEYDOWN, VK_RETURN, 0);
    RunLoopFor(300);
    EXPECT_EQ(form->ExerciseResult, 0);
    EXPECT_EQ(State(), gstWaitOnInput);
    EXPECT_EQ(form->ModelPhase(), 1);
    EXPECT_TRUE(ModelShown());
}

// The child may end the display early: a click on the model, on a pot, or
// Space, and the next tick hides the model.
TEST_F(Tscen4Test, TheChildEndsTheModelEarly)
{
    // The lambdas capture the fixture and not the form, because Open replaces the form for every
    // way tried.
    const std::function<void()> ends[] = {
        [this] { ClickAt(Centre(form->Model())); },
        [this] { ClickAt(Centre(form->Pot(2))); },
        [this] { SendMessage(form.get(), WM_KEYDOWN, VK_SPACE, 0); },
        // Space on the keyboard's focus is a click there: on a pot.
        [this] {
            // The first Tab merely shows the focus on pot 1, Right moves it to pot 2, and Space
            // chooses that pot.
            KeyPlayer keys(*form);
            keys.Press(Qt::Key_Tab);
            keys.Press(Qt::Key_Right);
            keys.Press(Qt::Key_Space);
            EXPECT_EQ(form->Pots().Current(), 2);
        },
    };
    for (size_t i = 0; i < std::size(ends); ++i) {
        // At 20 ms a full countdown takes 167 x 20 = 3340 ms, so a model gone within the 300 ms
        // allowed below cannot have run out by itself.
        Open(20);
        ends[i]();
        // The click or key uses up the countdown at once; the phase changes at the next tick,
        // which is why the model's going is waited for.
        EXPECT_LE(form->Countdown(), 0) << "way " << i;
        ASSERT_TRUE(WaitForModelGone(300)) << "way " << i;
        EXPECT_FALSE(form->hulpsprite->SpriteVisible());
        EXPECT_TRUE(form->antwoordknop->Enabled());
        EXPECT_EQ(form->ColoredCount, 0) << "ending the display paints nothing";
    }
}

// From memory with keys alone, from the start to the next exercise: Space
// ends the model's display, the keys colour the picture, Enter confirms and
// Space continues.
TEST_F(Tscen4Test, KeysAloneColourFromMemoryAndGoOn)
{
    Open();
    KeyPlayer keys(*form);
    keys.Press(Qt::Key_Space);
    ASSERT_TRUE(WaitForModelGone());
    // Space came before any Tab or arrow, so there was no focus for it to act on.
    EXPECT_FALSE(form->Keys().Shown()) << "ending the display shows no focus";
    ASSERT_TRUE(keys.ColourByKeys(
        *form->WorkPicture(),
        [&](const TQuiloPoint& p) {
            return form->WorkPicturePoint(p.X, p.Y) - TScenPicture::ImageOrigin(*form->WorkPicture());
        },
        [&](const TQuiloPoint& p) { return ModelAt(p); }));
    keys.Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse && form->PointerHidden(); }));
    EXPECT_EQ(form->ExerciseResult, 1);
    keys.Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->WorkPicture()->Enabled(); }));
    EXPECT_EQ(form->ModelPhase(), 1) << "the next model shows";
    EXPECT_EQ(form->ColoredCount, 0);
}

TEST_F(Tscen4Test, PaintingHidesTheModelAtOnce)
{
    // The long tick keeps the timer out of the way, so that what the click does itself can be told
    // from what the next tick does.
    Open(60000);
    const TQuiloPoint p = form->ColorPoints[0];
    ClickAt(form->WorkPicturePoint(p.X, p.Y));
    EXPECT_FALSE(ModelShown()) << "hidden by the click itself";
    EXPECT_EQ(WorkAt(p), form->Pots().Color(form->Pots().Current())) << "and the click paints";
    EXPECT_TRUE(form->hulpsprite->SpriteVisible()) << "the meter goes at the next tick";
    // Shortening the interval lets the tick come that takes the meter away and moves the phase to
    // 2.
    form->hulpknoptimer->SetInterval(10);
    ASSERT_TRUE(WaitForModelGone());
    EXPECT_FALSE(form->hulpsprite->SpriteVisible());
}

// A wrong answer: the model shows beside the blinking regions, then comes
// back for a full countdown, counting one help.
TEST_F(Tscen4Test, AWrongAnswerBringsTheModelBackAndCountsAHelp)
{
    Open();
    ASSERT_TRUE(WaitForModelGone());
    // The countdown that follows the wrong answer must not move before it is compared with Full at
    // the end.
    form->hulpknoptimer->SetInterval(60000);
    bool shownWhileBlinking = false;
    // The blinking comes and goes while WaitUntil runs the event loop, so a second timer looks
    // every 5 ms and remembers what it saw. Phase 2 tells this showing of the model from the
    // countdown that follows it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form && form->BlinkCount() > 0 && form->GameState() == Tscen1::BlinkState && ModelShown()
            && form->ModelPhase() == 2)
            shownWhileBlinking = true;
    });
    watch.start(5);
    // Nothing has been painted, so the coloured regions of the model are all wrong.
    Confirm();
    // The limit is generous because the wrong regions blink one after another before this state
    // comes.
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult == 2 && State() == gstAnimationShow; }, 15000));
    EXPECT_TRUE(shownWhileBlinking);
    EXPECT_FALSE(ModelShown()) << "hidden again while the wrong answer sounds";
    ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->WorkPicture()->Enabled(); }, 5000));
    EXPECT_TRUE(ModelShown());
    EXPECT_EQ(form->ModelPhase(), 1);
    EXPECT_EQ(form->Countdown(), TModelCountdown::Full);
    EXPECT_EQ(form->HelpCount, 1);
    EXPECT_FALSE(form->antwoordknop->Enabled());
}

TEST_F(Tscen4Test, ARightAnswerKeepsTheModelThroughTheWaitMouse)
{
    Open();
    ASSERT_TRUE(WaitForModelGone());
    ColourLikeTheModel();
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse; }, 5000));
    EXPECT_EQ(form->ExerciseResult, 1);
    EXPECT_TRUE(ModelShown());
    // The model showing after a right answer is not counted as help.
    EXPECT_EQ(form->HelpCount, 0);
}

TEST_F(Tscen4Test, HelpAndF1ShowTheModelAgain)
{
    Open();
    ASSERT_TRUE(WaitForModelGone());
    ClickAt(form->hulpknop->BoundsRect().center());
    EXPECT_EQ(form->HelpCount, 1);
    EXPECT_TRUE(ModelShown());
    // Help is disabled while the model shows, so F1 can be tried only after the model has gone
    // again.
    ASSERT_TRUE(WaitForModelGone());
    SendMessage(form.get(), WM_KEYDOWN, VK_F1, 0);
    ASSERT_TRUE(WaitUntil([&] { return form->HelpCount == 2; }));
    EXPECT_TRUE(ModelShown());
    EXPECT_FALSE(form->hulpknop->Enabled()) << "no help while the model shows";
}

TEST_F(Tscen4Test, EscOrClosingDuringTheCountdownStopsItAndFreesThePointer)
{
    Open(20);
    SendMessage(form.get(), WM_KEYDOWN, VK_ESCAPE, 0);
    // Checked before the event loop runs again: the key itself stops the timer, not the later
    // closing.
    EXPECT_FALSE(form->hulpknoptimer->Enabled());
    ASSERT_TRUE(WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == 1; }));
    EXPECT_TRUE(PointerFree());

    Open(20);
    form.reset();
    // Runs for about seven tick lengths after the form is destroyed, time enough for a tick left
    // behind to show itself.
    RunLoopFor(150);
    EXPECT_TRUE(PointerFree());
}

TEST_F(Tscen4Test, TheHostOpensActivitiesThreeAndFour)
{
    RegisterActivityForms(session->Forms);
    // The session's current activity is set to match before each form is created, as the form is
    // built from that session.
    Action().Scenario = Tscen3::ScenarioNumber;
    std::unique_ptr<TForm> three(session->Forms.Create(TFormFactories::Activity(3), *session, nullptr));
    EXPECT_NE(dynamic_cast<Tscen3*>(three.get()), nullptr);
    three.reset();
    Action().Scenario = Tscen4::ScenarioNumber;
    std::unique_ptr<TForm> four(session->Forms.Create(TFormFactories::Activity(4), *session, nullptr));
    EXPECT_NE(dynamic_cast<Tscen4*>(four.get()), nullptr);
}

TEST_F(Tscen4Test, Screenshot)
{
    Options().opt_zoom = true;
    Open(60000);
    // Sixty ticks take 1800 off the 5000, so the picture is taken at 3200, with the meter at 32
    // and the model still showing.
    for (int tick = 0; tick < 60; ++tick)
        form->hulpknoptimer->OnTimer(form->hulpknoptimer);
    TMouse::SetCursorPos(*form, form->WorkPicturePoint(150, 140));
    RunLoopFor(200);
    form->Update();
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity4.png")));
}

} // namespace
