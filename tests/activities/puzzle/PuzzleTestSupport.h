// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the puzzle activity tests share: a fixture that opens a puzzle form on
// the real data files with the timer under the test's control, ticks it by
// hand or on the real event loop, carries pieces with pointer messages as a
// child does (one click lifts a piece, the next one lets it go, or a drag
// from the piece to its place) or with the keys alone, and keeps
// screenshots in the build's screenshots folder.

#include "activities/common/TKVGameStateSequencer.h"
#include "activities/puzzle/TPuzzleForm.h"
#include "controls/TKVMeter.h"
#include "controls/TKVSpeedButton.h"
#include "platform/TApplication.h"
#include "platform/TTimer.h"
#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteCreator.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/activities/puzzle/PuzzleKeysSupport.h"
#include "tests/common/EventLoopWait.h"
#include "tests/platform/FormTestSupport.h"

#include <QDir>
#include <memory>
#include <tuple>
#include <vector>

template <typename TPuzzle> class PuzzleFormTest : public ScenFormTest {
protected:
    // A tick interval that never fires by itself: the test ticks by hand.
    static constexpr int ManualTicks = 1000000;

    void SetUp() override
    {
        ScenFormTest::SetUp();
        Options().Scenarios = TKVSessionParams::Bit(TPuzzle::ScenarioNumber);
        Action().Scenario = uint8_t(TPuzzle::ScenarioNumber);
        Options().opt_score = true;
    }
    void TearDown() override
    {
        form.reset();
        ScenFormTest::TearDown();
    }

    // Opens the form as the host does; the countdown ticks every Interval
    // milliseconds, and the child's turn has begun when this returns.
    void Open(int interval = ManualTicks)
    {
        form.reset(new TPuzzle(*session));
        Timer()->SetInterval(interval);
        form->Show();
        ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
    }
    TTimer* Timer() const { return form->Countdown().hulpknoptimer; }
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Timer()->OnTimer(Timer());
    }
    TModelCountdown::TPhase Phase() const { return form->Countdown().Phase; }
    // Ends the model's display as the child does (a click on the model) and
    // ticks until play begins.
    void PlayNow()
    {
        ClickAt(Centre(*form->Model()));
        for (int i = 0; i < 100 && Phase() != TModelCountdown::phPlay; ++i)
            Tick();
        ASSERT_EQ(Phase(), TModelCountdown::phPlay);
        ASSERT_TRUE(form->antwoordknop->Enabled());
    }
    // Opens the form and starts play at once.
    void OpenAndPlay()
    {
        Open();
        PlayNow();
    }

    static QPoint Centre(const TKVSprite& sprite)
    {
        return { sprite.X() + sprite.Width() / 2, sprite.Y() + sprite.Height() / 2 };
    }
    static QPoint Centre(const TKVSnapPoint& point) { return { point.SnapX(), point.SnapY() }; }

    void ClickAt(QPoint point)
    {
        SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONUP, 0, MakeLParam(point.x(), point.y()));
    }
    // Lifts a piece with one click where it shows (At, or its centre).
    void PickUp(TKVSprite* piece, std::optional<QPoint> at = std::nullopt)
    {
        ClickAt(at.value_or(Centre(*piece)));
        ASSERT_EQ(form->KVSnapManager1->DraggedSprite(), piece);
    }
    // Carries a piece to snap point Target with two clicks.
    void Carry(TKVSprite* piece, int target, std::optional<QPoint> at = std::nullopt)
    {
        PickUp(piece, at);
        ClickAt(Centre(*form->Board().Point(target)));
        ASSERT_FALSE(form->KVSnapManager1->Dragging());
    }
    // Presses on From, moves there with the button held in a few steps and
    // lets go: a child's drag.
    void DragTo(QPoint from, QPoint to)
    {
        SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(from.x(), from.y()));
        SendMessage(form.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(from.x(), from.y()));
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            SendMessage(form.get(), WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(at.x(), at.y()));
        }
        SendMessage(form.get(), WM_LBUTTONUP, 0, MakeLParam(to.x(), to.y()));
    }
    // Drags a piece from where it shows (At, or its centre) to snap point
    // Target.
    void Drag(TKVSprite* piece, int target, std::optional<QPoint> at = std::nullopt)
    {
        DragTo(at.value_or(Centre(*piece)), Centre(*form->Board().Point(target)));
        ASSERT_FALSE(form->KVSnapManager1->Dragging());
    }
    // Switches the pieces to press-drag-release only.
    void DragOnly()
    {
        for (TKVSprite* piece : form->Board().Pieces())
            piece->SetChildDrag(false);
    }
    // Opens the puzzle three times and each time puts every piece K on snap
    // point Target(K), gripped at Grip(K), and answers right: by clicks, by
    // drags, and by drags with the pieces' click mode off, where a click
    // lifts nothing.
    template <typename TTarget, typename TGrip> void SolveByClicksAndByDrags(TTarget target, TGrip grip)
    {
        enum TWay { byClicks, byDrags, byDragsOnly };
        for (const TWay way : { byClicks, byDrags, byDragsOnly }) {
            SCOPED_TRACE(int(way));
            OpenAndPlay();
            const int size = form->Geometry().Size();
            if (way == byDragsOnly) {
                DragOnly();
                TKVSprite* piece = form->Board().Piece(1);
                const int place = form->Board().PointOf(piece);
                ClickAt(grip(1));
                EXPECT_FALSE(form->KVSnapManager1->Dragging()) << "a click lifts nothing";
                EXPECT_EQ(form->Board().PointOf(piece), place);
            }
            for (int k = 1; k <= size; ++k) {
                if (way == byClicks)
                    Carry(form->Board().Piece(k), target(k), grip(k));
                else
                    Drag(form->Board().Piece(k), target(k), grip(k));
                ASSERT_EQ(form->Board().PieceOn(target(k)), form->Board().Piece(k)) << k;
            }
            EXPECT_EQ(Confirm(), 1);
        }
    }
    void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        PuzzleKeys::Press(*form, key, modifiers);
    }
    // Opens the form and starts play as a child without a pointer does:
    // Space ends the model's display.
    void OpenAndPlayByKeys()
    {
        Open();
        PressKey(Qt::Key_Space);
        for (int i = 0; i < 100 && Phase() != TModelCountdown::phPlay; ++i)
            Tick();
        ASSERT_EQ(Phase(), TModelCountdown::phPlay);
    }
    // The keys' group of the pieces on (or the places of) a snap point: the
    // board's cells, then the second grid or the tray.
    int KeyGroupOf(int point) const { return point <= form->Geometry().Size() ? 0 : 1; }
    // Lifts the piece with the ring and Space, carries it with the ring
    // over snap point Target and lets it go with Space; the keys alone.
    void CarryByKeys(TKVSprite* piece, int target)
    {
        ASSERT_TRUE(PuzzleKeys::FocusOn(*form, KeyGroupOf(form->Board().PointOf(piece)), form->PieceNumber(piece)));
        PressKey(Qt::Key_Space);
        ASSERT_EQ(form->KVSnapManager1->DraggedSprite(), piece);
        ASSERT_TRUE(form->KVSnapManager1->Dragging());
        const TKVSnapPoint& place = *form->Board().Point(target);
        ASSERT_TRUE(PuzzleKeys::FocusOn(*form, KeyGroupOf(target), target));
        EXPECT_EQ(QPoint(piece->X(), piece->Y()), place.PlacementFor(piece->Width(), piece->Height()))
            << "the carried piece shows where it would drop";
        PressKey(Qt::Key_Space);
        ASSERT_FALSE(form->KVSnapManager1->Dragging());
    }
    // From the form's start to the next exercise with key events alone:
    // every piece K carried to snap point Target(K), Enter, and a key that
    // sends the wait-mouse away.
    template <typename TTarget> void SolveByKeys(TTarget target)
    {
        OpenAndPlayByKeys();
        const int size = form->Geometry().Size();
        for (int k = 1; k <= size; ++k) {
            CarryByKeys(form->Board().Piece(k), target(k));
            ASSERT_EQ(form->Board().PieceOn(target(k)), form->Board().Piece(k)) << k;
        }
        form->ExerciseResult = 0;
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult != 0; }));
        EXPECT_EQ(form->ExerciseResult, 1);
        ASSERT_TRUE(WaitUntil([&] { return form->ExerciseDone && form->wachtmuis->SpriteVisible(); }));
        PressKey(Qt::Key_Space);
        ASSERT_TRUE(WaitUntil([&] { return !form->ExerciseDone && form->GameState() == gstWaitOnInput; }));
        EXPECT_EQ(Phase(), TModelCountdown::phScatter) << "a new exercise shows its model";
        EXPECT_FALSE(form->Keys().Visible());
        EXPECT_EQ(form->Keys().FocusedId(), 0) << "the keys start afresh";
    }
    // Where each piece lies and how it shows: what a drop leaves behind.
    std::vector<std::tuple<int, QPoint, int>> BoardState() const
    {
        std::vector<std::tuple<int, QPoint, int>> state;
        for (const TKVSprite* piece : form->Board().Pieces())
            state.emplace_back(form->Board().PointOf(piece), QPoint(piece->X(), piece->Y()), piece->Opacity());
        return state;
    }
    // Lets Piece go over Target, where it cannot stay, first by the pointer
    // and then by the keys: both leave the same board and beeps behind.
    void ExpectWrongDropByKeysAsByPointer(TKVSprite* piece, int target)
    {
        const int from = form->Board().PointOf(piece);
        int beeps = Application().BeepCount();
        Carry(piece, target);
        const auto byPointer = BoardState();
        const int pointerBeeps = Application().BeepCount() - beeps;
        ASSERT_EQ(form->Board().PointOf(piece), from) << "the pointer's wrong drop sends the piece back";
        beeps = Application().BeepCount();
        CarryByKeys(piece, target);
        EXPECT_EQ(BoardState(), byPointer);
        EXPECT_EQ(Application().BeepCount() - beeps, pointerBeeps);
        EXPECT_EQ(form->Keys().FocusedId(), form->PieceNumber(piece)) << "the ring stays with the piece";
    }
    // Presses Esc as a child does and waits for the host to be asked to
    // close the activity; true when it was, with the pointer free.
    bool EscapeAsksToClose()
    {
        const int before = host->Count(WM_SLUITSCENARIO);
        SendKey(*form, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        return WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == before + 1; }) && PointerFree();
    }
    // Confirms with the button and waits for the judgement.
    int Confirm()
    {
        form->ExerciseResult = 0;
        ClickAt(form->antwoordknop->BoundsRect().center());
        WaitUntil([&] { return form->ExerciseResult != 0; });
        return form->ExerciseResult;
    }
    // Puts every piece 1..Size on grid cell First + k - 1 of its number.
    void Assemble(int first)
    {
        const int size = form->Geometry().Size();
        form->Board().EmptyPoints();
        for (int k = 1; k <= size; ++k)
            form->Board().Put(first + k - 1, form->Board().Piece(k));
    }
    void SaveScreenshot(const QString& name)
    {
        RunLoopFor(50);
        form->Update();
        const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(form->Surface().save(folder + u'/' + name));
    }

    std::unique_ptr<TPuzzle> form;
};
