// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests of the sliding and jumping puzzles share: the form opened on
// one puzzle size with a fast countdown, real pointer events at form points
// or keys alone, reading the board from the tiles' tags, and solving it
// click by click.

#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TModelCountdown.h"
#include "activities/sliding_puzzle/Tscen7.h"
#include "controls/TKVSpeedButton.h"
#include "platform/TTimer.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteCreator.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/activities/puzzle/PuzzleKeysSupport.h"
#include "tests/activities/sliding_puzzle/SlidePlanner.h"
#include "tests/common/EventLoopWait.h"
#include "tests/platform/FormTestSupport.h"

#include <array>
#include <memory>
#include <vector>

template <typename TForm> class SlidingFormTest : public ScenFormTest {
protected:
    void TearDown() override
    {
        form.reset();
        ScenFormTest::TearDown();
    }

    // Opens the activity on size option 1..4 (3x4, 4x4, 4x5, 5x5) and waits
    // until the child may play. The countdown ticks every millisecond and
    // the model is clicked away, so the test waits only for the shuffle.
    void Open(int sizeOption = 1, bool score = false)
    {
        OpenWith({ sizeOption == 1, sizeOption == 2, sizeOption == 3, sizeOption == 4 }, score);
    }
    // The same with key events alone: Space ends the model's display.
    void OpenByKeys(int sizeOption = 1)
    {
        OpenWith({ sizeOption == 1, sizeOption == 2, sizeOption == 3, sizeOption == 4 }, false, true);
    }
    void OpenWith(const std::array<bool, 4>& sizes, bool score = false, bool byKeys = false)
    {
        Options().optpuzz_3x4 = sizes[0];
        Options().optpuzz_4x4 = sizes[1];
        Options().optpuzz_4x5 = sizes[2];
        Options().optpuzz_5x5 = sizes[3];
        Options().opt_score = score;
        Options().Scenarios = TKVSessionParams::Bit(TForm::ScenarioNumber);
        Action().Scenario = uint8_t(TForm::ScenarioNumber);
        form.reset(new TForm(*session));
        form->Countdown().hulpknoptimer->SetInterval(1);
        form->Show();
        if (byKeys) {
            ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
            PressKey(Qt::Key_Space);
        } else {
            form->werksprite1Click();
        }
        ASSERT_TRUE(WaitForPlay());
    }
    void PressKey(int key) { PuzzleKeys::Press(*form, key); }

    bool WaitForPlay()
    {
        return WaitUntil(
            [&] {
                return form->GameState() == gstWaitOnInput && form->Countdown().Phase == TModelCountdown::phPlay
                    && form->antwoordknop->Enabled() && !form->Animating();
            },
            10000);
    }

    QPoint Device(QPoint logical) const { return form->Presentation().LogicalToDevice(logical); }
    static QPoint Centre(const TKVSprite* sprite)
    {
        return { sprite->X() + sprite->Width() / 2, sprite->Y() + sprite->Height() / 2 };
    }
    void PointAt(QPoint logical) { Move(*form, Device(logical)); }
    void ClickAt(QPoint logical)
    {
        PointAt(logical);
        Click(*form, Device(logical));
    }
    // Clicks the tile of Cell and waits until any move it starts has ended.
    void ClickCell(int cell)
    {
        ClickAt(Centre(form->Board().PieceOn(cell)));
        ASSERT_TRUE(WaitUntil([&] { return !form->Animating(); }));
    }
    void Confirm() { ClickAt(form->antwoordknop->BoundsRect().center()); }
    // The ring to the tile of Cell and Space, then waits until any move it
    // starts has ended.
    void ClickCellByKeys(int cell)
    {
        ASSERT_TRUE(PuzzleKeys::FocusOn(*form, 0, form->PieceNumber(form->Board().PieceOn(cell))));
        PressKey(Qt::Key_Space);
        ASSERT_TRUE(WaitUntil([&] { return !form->Animating(); }));
    }
    // Slides every tile home by the planner's clicks, with the pointer or
    // with the keys.
    void SolveByPlan(bool byKeys = false)
    {
        const std::vector<int> clicks
            = SlidePlanner::Plan(form->Geometry().Cols, form->Geometry().Rows, TilesByTag(), CornerCell());
        ASSERT_FALSE(clicks.empty());
        for (int cell : clicks) {
            if (byKeys)
                ClickCellByKeys(cell);
            else
                ClickCell(cell);
        }
        ASSERT_EQ(HomeCount(), Size() - 1);
    }
    // Confirms with Enter, expects a right answer and sends the wait-mouse
    // away with a key: the next exercise begins, the keys afresh.
    void ConfirmRightAndGoOnByKeys()
    {
        form->ExerciseResult = 0;
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult != 0; }, 10000));
        EXPECT_EQ(form->ExerciseResult, 1);
        ASSERT_TRUE(WaitUntil([&] { return form->ExerciseDone && form->wachtmuis->SpriteVisible(); }, 10000));
        PressKey(Qt::Key_Space);
        ASSERT_TRUE(WaitUntil([&] { return !form->ExerciseDone && form->GameState() == gstWaitOnInput; }));
        EXPECT_FALSE(form->Keys().Visible());
        EXPECT_EQ(form->Keys().FocusedId(), 0);
    }

    int Size() const { return form->Geometry().Size(); }
    // The tile numbers cell by cell, as the tags on the screen say.
    std::vector<int> TilesByTag() const
    {
        std::vector<int> tiles(size_t(Size() + 1));
        for (int cell = 1; cell <= Size(); ++cell)
            if (const TKVSprite* tile = form->Board().PieceOn(cell))
                tiles[size_t(cell)] = int(tile->Tag);
        return tiles;
    }
    int HomeCount() const
    {
        int home = 0;
        for (int cell = 1; cell <= Size(); ++cell)
            home += TilesByTag()[size_t(cell)] == cell ? 1 : 0;
        return home;
    }
    int CornerCell() const { return Tscen7::CornerCell(form->Corner(), form->Geometry().Cols, form->Geometry().Rows); }
    // Every tile lies where its snap point places it, and the board
    // of the rules agrees with the tiles.
    void ExpectBoardMatchesTiles() const
    {
        const std::vector<int> tiles = TilesByTag();
        for (int cell = 1; cell <= Size(); ++cell) {
            EXPECT_EQ(form->SlideBoard().TileAt(cell), tiles[size_t(cell)]) << "cell " << cell;
            if (const TKVSprite* tile = form->Board().PieceOn(cell)) {
                EXPECT_EQ(QPoint(tile->X(), tile->Y()),
                    form->Board().Point(cell)->PlacementFor(tile->Width(), tile->Height()));
            }
        }
    }

    std::unique_ptr<TForm> form;
};
