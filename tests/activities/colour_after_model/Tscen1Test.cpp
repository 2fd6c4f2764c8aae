// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/colour_after_model/Tscen1.h"

#include "activities/ActivityForms.h"
#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TScenPicture.h"
#include "controls/TKVFocusFrame.h"
#include "controls/TKVSpeedButton.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "platform/TTick.h"
#include "shell/TFormFactories.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"
#include "tests/activities/common/KeyPlayer.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/common/EventLoopWait.h"

#include <QDir>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

class Tscen1Test : public ScenFormTest {
protected:
    void TearDown() override
    {
        // The form was built on the session, so it goes before the base class tears down.
        form.reset();
        ScenFormTest::TearDown();
    }

    // Opens the activity as the host does and waits for the child's turn.
    void Open()
    {
        form.reset(new Tscen1(*session));
        form->Show();
        // Both are awaited, as the tests click the work picture right afterwards.
        ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->WorkPicture()->Enabled(); }));
    }
    TGameState State() const { return form->GameState(); }

    void ClickAt(QPoint point)
    {
        SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONUP, 0, MakeLParam(point.x(), point.y()));
    }
    void ChoosePot(int pot)
    {
        TKVSprite* sprite = form->Pot(pot);
        ClickAt(QPoint(sprite->X() + sprite->Width() / 2, sprite->Y() + sprite->Height() / 2));
        ASSERT_EQ(form->Pots().Current(), pot);
    }
    TColor ModelAt(const TQuiloPoint& point) const { return TScenPicture::PixelAt(*form->Model(), point.X, point.Y); }
    // Where a colour point lies on the work picture's image.
    QPoint WorkImagePoint(const TQuiloPoint& point) const
    {
        return form->WorkPicturePoint(point.X, point.Y) - TScenPicture::ImageOrigin(*form->WorkPicture());
    }
    TColor WorkAt(const TQuiloPoint& point) const
    {
        const QPoint at = WorkImagePoint(point);
        return TScenPicture::PixelAt(*form->WorkPicture(), at.x(), at.y());
    }
    // The first colour point whose model region is coloured (not white).
    int ColouredPoint() const
    {
        for (int i = 0; i < form->ColorPointCount; ++i)
            if (ModelAt(form->ColorPoints[size_t(i)]) != Tscen1::White)
                return i;
        return -1;
    }
    // Colours the work picture after the model by clicking pots and regions,
    // up to Limit colour points.
    void ColourLikeTheModel(int limit = TQuiloFile::MaxPoints)
    {
        for (int i = 0; i < std::min(form->ColorPointCount, limit); ++i) {
            const TQuiloPoint point = form->ColorPoints[size_t(i)];
            const TColor wanted = ModelAt(point);
            if (WorkAt(point) == wanted)
                continue;
            const int pot = form->PotOfColor(wanted);
            ASSERT_GT(pot, 0) << "every model colour has a pot";
            ChoosePot(pot);
            ClickAt(form->WorkPicturePoint(point.X, point.Y));
            ASSERT_EQ(WorkAt(point), wanted);
        }
    }
    void Confirm()
    {
        const QPoint button(form->antwoordknop->Left() + 30, form->antwoordknop->Top() + 20);
        ClickAt(button);
    }
    // Answers the exercise rightly and waits for the wait-mouse.
    void FinishRight()
    {
        ColourLikeTheModel();
        Confirm();
        ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse && form->PointerHidden(); }));
    }
    static QPoint Centre(const TKVSprite* sprite)
    {
        return QPoint(sprite->X() + sprite->Width() / 2, sprite->Y() + sprite->Height() / 2);
    }
    // The centre of every visible sprite and every control that lies on the
    // form, and a point of the bare background.
    std::vector<QPoint> PointsOverEverything() const
    {
        std::vector<QPoint> points { QPoint(5, 470) };
        const QRect client = form->ClientRect();
        auto add = [&](QPoint centre) {
            if (client.contains(centre))
                points.push_back(centre);
        };
        TKVSpriteControl* sprites = form->TheSpriteControl;
        for (int s = 1; s < sprites->SurfaceCount(); ++s)
            for (int i = 0; i < sprites->Surface(s)->SpriteCount(); ++i) {
                const TKVSprite* sprite = sprites->Surface(s)->Sprite(i);
                if (sprite->Visible())
                    add(Centre(sprite));
            }
        // Hidden controls too: the child clicks where the confirm button was.
        for (const TGraphicControl* control : form->Controls())
            add(control->BoundsRect().center());
        return points;
    }

    std::unique_ptr<Tscen1> form;
};

TEST_F(Tscen1Test, PotsStandInTwoRowsOfFive)
{
    Options().opt_picturecolors = false;
    Options().color6 = true;
    Open();
    ASSERT_EQ(form->Pots().Count(), 6);
    ASSERT_EQ(form->Pots().Sprites().size(), 6u);
    const QPoint expected[] = { { 125, 320 }, { 200, 320 }, { 275, 320 }, { 350, 320 }, { 425, 320 }, { 125, 400 } };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QPoint(form->Pot(i + 1)->X(), form->Pot(i + 1)->Y()), expected[i]) << i;
    EXPECT_EQ(form->Pot(6)->GetPixel(form->Pot(6)->Width() / 2, 0) == clTransparentPixel, true);
}

TEST_F(Tscen1Test, PaintingColoursUncoloursAndRecoloursARegion)
{
    Open();
    const int index = ColouredPoint();
    ASSERT_GE(index, 0);
    const TQuiloPoint point = form->ColorPoints[size_t(index)];
    const QPoint where = form->WorkPicturePoint(point.X, point.Y);

    ChoosePot(2);
    ClickAt(where);
    EXPECT_EQ(WorkAt(point), form->Pots().Color(2));
    EXPECT_EQ(form->ColoredCount, 1);

    ChoosePot(3);
    ClickAt(where);
    EXPECT_EQ(WorkAt(point), form->Pots().Color(3));
    EXPECT_EQ(form->ColoredCount, 1) << "recolouring does not count twice";

    ClickAt(where);
    EXPECT_EQ(WorkAt(point), Tscen1::White);
    EXPECT_EQ(form->ColoredCount, 0) << "the same colour again makes the region white";

    // A black line is never filled.
    const TKVSpriteBitmap* image = TScenPicture::Image(*form->WorkPicture());
    ASSERT_NE(image, nullptr);
    QPoint line(-1, -1);
    for (int y = 0; y < image->Height() && line.x() < 0; ++y)
        for (int x = 0; x < image->Width() && line.x() < 0; ++x)
            if (image->GetPixel(x, y) == clBlack)
                line = QPoint(x, y);
    ASSERT_GE(line.x(), 0);
    const uint64_t before = qHashBits(image->Pixels(), size_t(image->Width()) * size_t(image->Height()) * 4);
    ClickAt(TScenPicture::ImageOrigin(*form->WorkPicture()) + line);
    const TKVSpriteBitmap* after = TScenPicture::Image(*form->WorkPicture());
    EXPECT_EQ(qHashBits(after->Pixels(), size_t(after->Width()) * size_t(after->Height()) * 4), before);
}

TEST_F(Tscen1Test, RightAnswerRunsTheWaitMouseAndTheNextExercise)
{
    Open();
    ColourLikeTheModel();
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse && form->PointerHidden(); }));
    EXPECT_EQ(form->ExerciseResult, 1);
    EXPECT_EQ(form->BlinkCount(), 0);
    EXPECT_TRUE(form->ExerciseDone);
    EXPECT_TRUE(form->beertje->SpriteVisible()) << "the time badge shows";
    // The pointer is confined during the wait; the click below has to release it.
    EXPECT_TRUE(TMouse::ClipRect().has_value());

    // A click anywhere while the wait-mouse is up continues: one activity, so
    // a new exercise in the same form.
    ClickAt(QPoint(320, 300));
    EXPECT_TRUE(WaitUntil([] { return PointerFree(); }));
    ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->WorkPicture()->Enabled(); }));
    EXPECT_FALSE(form->ExerciseDone);
    EXPECT_EQ(form->ColoredCount, 0);
    // No such message to the host: the next exercise began in the form itself.
    EXPECT_EQ(host->Count(WM_KIESSCENARIO), 0);
}

// A child clicks where it looks, mostly on the pictures: a press on any
// sprite or control while the wait-mouse is shown must continue, and its
// release must not reach the next exercise.
TEST_F(Tscen1Test, APressAnywhereOnTheWaitMouseContinues)
{
    Open();
    FinishRight();
    // Gathered while the wait-mouse is up, so the list includes the sprites visible at that
    // moment.
    const std::vector<QPoint> points = PointsOverEverything();
    const QPoint needed[] = { Centre(form->Model()), Centre(form->WorkPicture()), Centre(form->Pot(1)),
        form->antwoordknop->BoundsRect().center() };
    // Guards the list itself: without these points the loop could pass without having pressed the
    // places that matter.
    for (const QPoint& point : needed)
        ASSERT_NE(std::find(points.begin(), points.end(), point), points.end()) << point.x() << "," << point.y();

    for (const QPoint& point : points) {
        // The first round uses the exercise finished above; later rounds have to finish a new one,
        // because the press before them started it.
        if (!form->ExerciseDone)
            FinishRight();
        ClickAt(point);
        ASSERT_TRUE(WaitUntil([&] { return !form->ExerciseDone && !form->wachtmuis->SpriteVisible(); }))
            << "pressed at " << point.x() << "," << point.y();
        EXPECT_TRUE(PointerFree());
        ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->WorkPicture()->Enabled(); }));
        EXPECT_EQ(form->ColoredCount, 0) << "the continuing click paints nothing";
    }
    EXPECT_EQ(host->Count(WM_KIESSCENARIO), 0);
}

TEST_F(Tscen1Test, WrongAnswerBlinksEachWrongPointAndGoesBackToTheChild)
{
    Open();
    // Nothing is painted yet, so each point that is not white in the model counts as wrong.
    int wrong = 0;
    for (int i = 0; i < form->ColorPointCount; ++i)
        wrong += ModelAt(form->ColorPoints[size_t(i)]) != Tscen1::White ? 1 : 0;
    ASSERT_GT(wrong, 0);

    // The confirm button stays disabled while the wrong regions blink.
    const uint64_t start = GetTickCount64();
    Confirm();
    EXPECT_FALSE(form->antwoordknop->Enabled());
    // The time limit grows with the number of wrong points: 3 of them allow three blinks plus 5000
    // milliseconds.
    ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->WorkPicture()->Enabled(); },
        wrong * Tscen1::BlinkMilliseconds + 5000));
    // The blinks run one after another; at the same time they would finish sooner than this.
    EXPECT_GE(GetTickCount64() - start, uint64_t(wrong * Tscen1::BlinkMilliseconds));
    EXPECT_EQ(form->ExerciseResult, 2);
    EXPECT_EQ(form->BlinkCount(), wrong);
    EXPECT_FALSE(form->ExerciseDone);
    for (int i = 0; i < form->ColorPointCount; ++i)
        EXPECT_EQ(WorkAt(form->ColorPoints[size_t(i)]), Tscen1::White) << "the child's picture is left as it was";

    // Enter presses the confirm button the same way.
    ColourLikeTheModel();
    SendMessage(form.get(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse; }));
    EXPECT_EQ(form->ExerciseResult, 1);
}

TEST_F(Tscen1Test, MirroredWorkPictureIsJudgedAtTheMirroredPoint)
{
    Options().opt_mirror = true;
    Open();
    const TKVSpriteBitmap* model = TScenPicture::Image(*form->Model());
    const TKVSpriteBitmap* work = TScenPicture::Image(*form->WorkPicture());
    ASSERT_TRUE(model && work);
    ASSERT_EQ(work->Width(), Tscen1::PictureWidth);
    // Black lines of the model reappear mirrored in the work picture.
    for (int y = 0; y < model->Height(); y += 17)
        for (int x = 0; x < model->Width(); x += 13) {
            // Sampled every 13 columns and 17 rows. In a picture 300 wide, column 10 belongs at
            // 300 - 1 - 10 = 289.
            if (model->GetPixel(x, y) == clBlack) {
                ASSERT_EQ(work->GetPixel(work->Width() - 1 - x, y), clBlack) << x << "," << y;
            }
        }
    ColourLikeTheModel();
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse; }));
    EXPECT_EQ(form->ExerciseResult, 1);
}

// A child without a mouse: from the start of the exercise to the next one
// with keys alone, no pointer event at all.
TEST_F(Tscen1Test, KeysAloneSolveTheExerciseAndGoOnToTheNext)
{
    Open();
    KeyPlayer keys(*form);
    ASSERT_TRUE(keys.ColourByKeys(
        *form->WorkPicture(), [&](const TQuiloPoint& p) { return WorkImagePoint(p); },
        [&](const TQuiloPoint& p) { return ModelAt(p); }));
    keys.Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse && form->PointerHidden(); }));
    EXPECT_EQ(form->ExerciseResult, 1);
    EXPECT_FALSE(form->Keys().Shown()) << "the wait-mouse is not covered by the ring";

    keys.Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->WorkPicture()->Enabled(); }));
    EXPECT_EQ(form->ColoredCount, 0);
    EXPECT_EQ(host->Count(WM_KIESSCENARIO), 0);
    // The keyboard is still in use: the ring is back, on the chosen pot.
    EXPECT_TRUE(form->Keys().Shown());
    EXPECT_EQ(form->Keys().Group(), TColouringForm::kgPots);
    EXPECT_EQ(form->Keys().Current(), form->Pots().Current() - 1);
}

struct FocusCase {
    const char* Name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
    TColouringForm::TKeyGroup Group;
    // What the ring marks.
    std::function<QRect(const Tscen1&)> Marked;
};

// With ten pots in two rows of five, pot 1 chosen.
TEST_F(Tscen1Test, TabGoesFromGroupToGroupAndTheArrowsWithinOne)
{
    const auto pot
        = [](int number) { return [number](const Tscen1& f) { return f.Pot(number)->BoundsRect().ToQRect(); }; };
    const auto confirm = [](const Tscen1& f) { return f.antwoordknop->BoundsRect(); };
    // A region of the drawing, not the paper round it.
    const auto drawing = [](const Tscen1& f) {
        const TChoosableRegion& region = f.Regions()[size_t(f.Keys().Current())];
        return region.Surrounding ? QRect() : region.Mark;
    };
    constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
    const FocusCase cases[] = {
        { "the first Tab only shows the focus", { { Qt::Key_Tab, none } }, TColouringForm::kgPots, pot(1) },
        { "so does the first arrow", { { Qt::Key_Right, none } }, TColouringForm::kgPots, pot(1) },
        { "right to the next pot", { { Qt::Key_Tab, none }, { Qt::Key_Right, none } }, TColouringForm::kgPots, pot(2) },
        { "down to the row below", { { Qt::Key_Tab, none }, { Qt::Key_Right, none }, { Qt::Key_Down, none } },
            TColouringForm::kgPots, pot(7) },
        { "nothing lies left of the first pot", { { Qt::Key_Tab, none }, { Qt::Key_Left, none } },
            TColouringForm::kgPots, pot(1) },
        { "Tab to the drawing's first region", { { Qt::Key_Tab, none }, { Qt::Key_Tab, none } },
            TColouringForm::kgPictures, drawing },
        { "Tab on to the confirm button", { { Qt::Key_Tab, none }, { Qt::Key_Tab, none }, { Qt::Key_Tab, none } },
            TColouringForm::kgButtons, confirm },
        { "and round to the pots",
            { { Qt::Key_Tab, none }, { Qt::Key_Tab, none }, { Qt::Key_Tab, none }, { Qt::Key_Tab, none } },
            TColouringForm::kgPots, pot(1) },
        { "Shift+Tab goes back round", { { Qt::Key_Tab, none }, { Qt::Key_Backtab, Qt::ShiftModifier } },
            TColouringForm::kgButtons, confirm },
        { "a group keeps its place",
            { { Qt::Key_Tab, none }, { Qt::Key_Right, none }, { Qt::Key_Tab, none },
                { Qt::Key_Backtab, Qt::ShiftModifier } },
            TColouringForm::kgPots, pot(2) },
    };
    for (const FocusCase& c : cases) {
        Open();
        ASSERT_EQ(form->Pots().Count(), 10);
        KeyPlayer keys(*form);
        EXPECT_FALSE(form->Keys().Shown()) << "no ring before the first key";
        for (const auto& [key, modifiers] : c.Keys)
            keys.Press(key, modifiers);
        ASSERT_TRUE(form->Keys().Shown()) << c.Name;
        EXPECT_EQ(form->Keys().Group(), c.Group) << c.Name;
        EXPECT_EQ(form->Keys().Around(), c.Marked(*form)) << c.Name;
    }
}

// Space acts as a click: on a pot it chooses it, on a region it paints with
// the chosen pot, counts, and the same colour again makes the region white.
TEST_F(Tscen1Test, SpacePaintsTheFocusedRegionWithTheChosenPot)
{
    Open();
    KeyPlayer keys(*form);
    const int index = ColouredPoint();
    ASSERT_GE(index, 0);
    const TQuiloPoint point = form->ColorPoints[size_t(index)];
    ASSERT_TRUE(keys.ChoosePot(3));
    EXPECT_EQ(form->Pots().Current(), 3);
    ASSERT_TRUE(keys.PaintAt(*form->WorkPicture(), WorkImagePoint(point)));
    EXPECT_EQ(WorkAt(point), form->Pots().Color(3));
    EXPECT_EQ(form->ColoredCount, 1);
    const TChoosableRegion& region = form->Regions()[size_t(form->Keys().Current())];
    EXPECT_EQ(form->Keys().Around(), region.Mark);
    EXPECT_TRUE(region.Mark.contains(TScenPicture::ImageOrigin(*form->WorkPicture()) + region.Point));
    // The child sees the ring over the picture, not hidden under it.
    form->Update();
    const QPoint onRing(region.Mark.left() - TKVFocusFrame::RingWidth / 2, region.Mark.center().y());
    EXPECT_EQ(QRgbToColor(form->Surface().pixel(onRing)), TKVFocusFrame::MiddleColor);

    keys.Press(Qt::Key_Space);
    EXPECT_EQ(WorkAt(point), Tscen1::White);
    EXPECT_EQ(form->ColoredCount, 0);

    // Enter still confirms, and Esc still leaves.
    keys.Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult == 2; }, 10000));
    keys.Press(Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == 1; }));
    EXPECT_TRUE(PointerFree());
}

// A child who takes the mouse no longer sees the ring; the next key brings
// it back where it was.
TEST_F(Tscen1Test, ThePointerHidesTheFocusAndTheNextKeyBringsItBack)
{
    Open();
    KeyPlayer keys(*form);
    keys.Press(Qt::Key_Tab);
    keys.Press(Qt::Key_Right);
    const QRect marked = form->Keys().Around();
    ASSERT_FALSE(marked.isEmpty());

    const QPoint away = TMouse::GetCursorPos(*form) + QPoint(5, 5);
    SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(away.x(), away.y()));
    EXPECT_FALSE(form->Keys().Shown());
    keys.Press(Qt::Key_Down);
    EXPECT_EQ(form->Keys().Around(), marked) << "the first key after the pointer only shows the ring";

    // A move the window reports where the pointer stands is not the child's.
    const QPoint still = TMouse::GetCursorPos(*form);
    SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(still.x(), still.y()));
    EXPECT_TRUE(form->Keys().Shown());

    SendMessage(form.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 470));
    SendMessage(form.get(), WM_LBUTTONUP, 0, MakeLParam(5, 470));
    EXPECT_FALSE(form->Keys().Shown());
}

TEST_F(Tscen1Test, ClosingDuringTheBlinkOrTheWaitLeavesThePointerFree)
{
    Open();
    // The window goes away while a wrong region blinks.
    bool closed = false;
    // Set before Confirm so that it fires about halfway through the first blink.
    QTimer::singleShot(Tscen1::BlinkMilliseconds / 2, [&] {
        form.reset();
        closed = true;
    });
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return closed; }));
    // Gives any blink step still pending the time to run after the form is gone.
    RunLoopFor(Tscen1::BlinkMilliseconds * 2);
    EXPECT_TRUE(PointerFree());

    // And while the wait-mouse holds the pointer.
    Open();
    ColourLikeTheModel();
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse && form->PointerHidden(); }));
    SendMessage(form.get(), WM_KILLFOCUS);
    EXPECT_TRUE(PointerFree()) << "another window never finds the pointer caught";
    form.reset();
    EXPECT_TRUE(PointerFree());
}

TEST_F(Tscen1Test, AnUnreadablePictureGivesWayToTheNextUsableOne)
{
    Options().PendingPicture = QStringLiteral("no such picture");
    Open();
    EXPECT_NE(Action().CurrPictureName, QStringLiteral("no such picture"));
    // The picture chosen instead must be one the file list can find.
    EXPECT_NO_THROW(Files().FileByName(Action().CurrPictureName));
    ASSERT_NE(TScenPicture::Image(*form->WorkPicture()), nullptr);
    EXPECT_EQ(TScenPicture::Image(*form->WorkPicture())->Width(), Tscen1::PictureWidth);
    EXPECT_TRUE(host->Caption().endsWith(Action().CurrPictureName));
}

// With no picture that can be read the child is never handed an exercise: the
// cycle goes to its end without enabling the answer, confirming judges
// nothing, and the next try takes the child back to the menu with a message.
TEST_F(Tscen1Test, WithoutAPictureTheChildGetsNoExerciseToConfirm)
{
    // With the pictures excluded and the pending name unknown, the search for a usable one has
    // nothing to fall back on.
    Files().ExcludeAll();
    Files().ApplyExcludes = true;
    Options().PendingPicture = QStringLiteral("no such picture");
    QStringList shown;
    // Answers the message box with OK at once and keeps its text for counting.
    const auto previous = SetMessageDlgResponder([&](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        shown.append(text);
        return mrOk;
    });
    // Restores the earlier responder on any exit, also a failed ASSERT, because the lambda refers
    // to the local list.
    const auto restore = qScopeGuard([&] { SetMessageDlgResponder(previous); });

    // Not through Open, which waits for an input state this case must not reach.
    form.reset(new Tscen1(*session));
    form->Show();
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse; }));
    EXPECT_FALSE(form->HasExercise());
    EXPECT_FALSE(form->antwoordknop->Enabled());
    EXPECT_FALSE(form->WorkPicture()->Enabled());

    // Called directly because the button is disabled; the short run of the loop gives a wrong
    // judgement time to appear.
    form->AntwoordKnopClick();
    RunLoopFor(200);
    EXPECT_EQ(form->ExerciseResult, 0) << "an empty exercise is never judged";
    EXPECT_EQ(State(), gstShowWaiteMouse);

    ClickAt(QPoint(320, 300));
    ASSERT_TRUE(WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == 1; }));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(PointerFree());
    EXPECT_NE(State(), gstWaitOnInput);
}

// Options with every colour off give no pots; the brush then paints white, and
// clicking white regions must not count regions as un-coloured.
TEST_F(Tscen1Test, WithoutPotsPaintingWhiteNeverCountsBelowNothing)
{
    Options().opt_picturecolors = false;
    for (int n = 1; n <= TSessionParams::PaintColourCount; ++n)
        Options().SetColorSwitch(n, false);
    Open();
    ASSERT_EQ(form->Pots().Count(), 0);
    for (int i = 0; i < std::min(form->ColorPointCount, 5); ++i) {
        const TQuiloPoint point = form->ColorPoints[size_t(i)];
        ClickAt(form->WorkPicturePoint(point.X, point.Y));
        EXPECT_EQ(WorkAt(point), Tscen1::White);
    }
    EXPECT_EQ(form->ColoredCount, 0);
}

TEST_F(Tscen1Test, TheHostOpensActivityOneByName)
{
    RegisterActivityForms(session->Forms);
    std::unique_ptr<TForm> opened(session->Forms.Create(TFormFactories::Activity(1), *session, nullptr));
    EXPECT_NE(dynamic_cast<Tscen1*>(opened.get()), nullptr);
}

// After a right answer the child sees the bear and the wait-mouse, and no
// empty confirm button frame through them: the button's place looks exactly
// as the sprites there paint it without the button.
TEST_F(Tscen1Test, SuccessScreenShowsNoConfirmButtonFrame)
{
    Open();
    // Taken once and kept, so both pictures are cut from the same rectangle.
    const QRect button = form->antwoordknop->BoundsRect();
    TMouse::SetCursorPos(*form, QPoint(420, 200));
    FinishRight();
    RunLoopFor(100);
    form->Update();
    const QImage shown = form->Surface().copy(button);
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity1-success.png")));

    // The comparison picture: the button is taken away for certain and the form painted anew, so a
    // leftover frame would make the two differ.
    form->antwoordknop->SetVisible(false);
    form->Invalidate();
    form->Update();
    EXPECT_EQ(shown, form->Surface().copy(button));

    // The next exercise brings the button back.
    ClickAt(QPoint(320, 300));
    ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->antwoordknop->Enabled(); }));
    EXPECT_TRUE(form->antwoordknop->Visible());
}

TEST_F(Tscen1Test, Screenshot)
{
    Options().opt_zoom = true;
    Open();
    // Half the points, rounded down, so the picture is caught midway through the colouring: 7
    // points give 3.
    ColourLikeTheModel(form->ColorPointCount / 2);
    ChoosePot(4);
    TMouse::SetCursorPos(*form, form->WorkPicturePoint(150, 140));
    RunLoopFor(200);
    form->Update();
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity1.png")));
}

} // namespace
