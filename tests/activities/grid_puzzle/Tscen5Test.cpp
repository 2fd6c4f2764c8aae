// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/grid_puzzle/Tscen5.h"

#include "activities/ActivityForms.h"
#include "activities/common/TScenPicture.h"
#include "activities/puzzle/TPuzzleCutter.h"
#include "activities/puzzle/TPuzzleIndicator.h"
#include "controls/TKVFrame.h"
#include "shell/TFormFactories.h"
#include "sprites/TKVSpriteBitmap.h"
#include "tests/activities/puzzle/PuzzleTestSupport.h"

#include <QScopeGuard>

namespace {

// Tests a puzzle form that shows two equal grids, where the pieces are scattered over the left
// grid and can be assembled in either one. A test first restricts the puzzle sizes, then opens the
// form, because the exercise takes its size from the options. From there it moves pieces directly
// through the board, or with the pointer or the keys, and checks the snap points, the indicators,
// the phase or the verdict (1 right, 2 wrong). Snap points are numbered through both grids: a 3x4
// puzzle has 1 to 12 on the left and 13 to 24 on the right.
class Tscen5Test : public PuzzleFormTest<Tscen5> {
protected:
    // Leaves one size switched on, so that the size drawn is known; a value outside 1 to 4 would
    // switch all four off. Call it before the form is opened.
    void AllowOnly(int option)
    {
        Options().optpuzz_3x4 = option == 1;
        Options().optpuzz_4x4 = option == 2;
        Options().optpuzz_4x5 = option == 3;
        Options().optpuzz_5x5 = option == 4;
    }
    int Size() const { return form->Geometry().Size(); }
    // The indicator's colour over cell k of the left or right map.
    TColor IndicatorAt(TKVSpriteCreator* indicator, int cell) const
    {
        const TPuzzleGeometry& g = form->Geometry();
        // The indicator gives each cell a square of 16 pixels, and this reads a point at its
        // middle. Columns count from 1 and rows from 0: cell 7 of a 3x4 puzzle is column 1, row 2,
        // so the pixel is (8, 40).
        return indicator->Sprite()->GetPixel(16 * g.Column(cell) - 8, 16 * (g.Row(cell) + 1) - 8);
    }
};

TEST_F(Tscen5Test, SnapPointsFollowTheDrawnSizeInBothGrids)
{
    for (int option = 1; option <= 4; ++option) {
        SCOPED_TRACE(option);
        AllowOnly(option);
        OpenAndPlay();
        // Taken afresh from the option and not from the form, so the form's own geometry isn't
        // compared with itself.
        const TPuzzleGeometry g = TPuzzleGeometry::ForOption(option);
        ASSERT_EQ(form->Geometry().Option, option);
        // The grid starts 3 pixels inside its frame, both across and down.
        const QPoint left = form->KVFrame1->BoundsRect().topLeft() + QPoint(3, 3);
        const QPoint right = form->KVFrame2->BoundsRect().topLeft() + QPoint(3, 3);
        for (int k = 1; k <= g.Size(); ++k) {
            EXPECT_EQ(form->Board().Point(k)->BoundsRect(), QRect(g.GridPlace(left, k), QSize(g.W(), g.H())));
            EXPECT_EQ(
                form->Board().Point(g.Size() + k)->BoundsRect(), QRect(g.GridPlace(right, k), QSize(g.W(), g.H())));
            EXPECT_NE(form->Board().PieceOn(k), nullptr) << "every piece flew into the left grid";
        }
        // A fixed number on purpose: the checks above compute their expected places with the same
        // geometry class, so a shift in GridPlace would move both sides alike and go unnoticed.
        EXPECT_EQ(form->Board().Point(1)->Left(), g.Cols == 4 ? 14 : 13);
        // There are 50 points and 25 pieces, enough for two 5x5 grids. A smaller puzzle parks the
        // rest at x 900: with 3x4 that is points 25 to 50 and pieces 13 to 25.
        for (int n = 2 * g.Size() + 1; n <= 50; ++n)
            EXPECT_EQ(form->Board().Point(n)->BoundsRect(), QRect(900, 10, 10, 10)) << n;
        for (int n = g.Size() + 1; n <= 25; ++n)
            EXPECT_EQ(form->Board().Piece(n)->X(), 900) << n;
    }
}

TEST_F(Tscen5Test, BothGridsDrawEveryCellsEdgeAndNothingInside)
{
    for (int option = 1; option <= 4; ++option) {
        SCOPED_TRACE(option);
        AllowOnly(option);
        OpenAndPlay();
        const TPuzzleGeometry g = TPuzzleGeometry::ForOption(option);
        for (TKVSpriteCreator* grid : { form->decorsprite_links, form->decorsprite_rechts }) {
            for (int k = 1; k <= g.Size(); ++k) {
                // The cell's rectangle within the grid's own sprite, so no frame offset is added
                // here.
                const QRect cell = g.CutRect(k);
                // The last column and row of a cell are its edge: QRect's
                // right() and bottom() lie inside it.
                for (const QPoint edge : { cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight(),
                         QPoint(cell.center().x(), cell.top()), QPoint(cell.right(), cell.center().y()) })
                    EXPECT_EQ(grid->Sprite()->GetPixel(edge.x(), edge.y()), TPuzzleCutter::LineColor)
                        << k << " at " << edge.x() << "," << edge.y();
                // One pixel in from two opposite corners is enough to catch a line drawn two
                // pixels thick on any of the four sides.
                for (const QPoint inside : { cell.topLeft() + QPoint(1, 1), cell.bottomRight() - QPoint(1, 1) })
                    EXPECT_EQ(grid->Sprite()->GetPixel(inside.x(), inside.y()), Tscen5::GridColor)
                        << k << " at " << inside.x() << "," << inside.y();
            }
        }
    }
}

TEST_F(Tscen5Test, APieceNeverFliesOntoItsOwnCellExceptTheLast)
{
    AllowOnly(1);
    for (uint32_t seed : { 1u, 2u, 3u, 4u, 5u, 6u }) {
        // Seeded before the form opens, so that the numbers drawn while opening and scattering
        // repeat from run to run, and a failure can be found again by its seed.
        Options().Random().Seed(seed);
        Open();
        // The click on the model starts the scatter; from then on each tick sends off one piece,
        // in order of number.
        ClickAt(Centre(*form->Model()));
        for (int index = 1; index <= Size(); ++index) {
            Tick();
            ASSERT_EQ(form->ScatterIndex(), index + 1);
            const int cell = form->Board().PointOf(form->Board().Piece(index));
            ASSERT_GE(cell, 1);
            ASSERT_LE(cell, Size()) << "the piece flew into the left grid";
            // The last piece is let off: with one piece to a cell, piece 12 may find cell 12 the
            // only one left.
            if (index < Size()) {
                EXPECT_NE(cell, index) << "seed " << seed;
            }
            EXPECT_EQ(form->Board().PieceOn(form->RightCell(index)), nullptr);
        }
        EXPECT_EQ(Phase(), TModelCountdown::phHelp) << "after the exchanges the model's display ends";
        // The last piece's tick ends in the help phase, so it takes one more tick to hide the
        // model and begin play.
        Tick();
        EXPECT_EQ(Phase(), TModelCountdown::phPlay);
        EXPECT_FALSE(form->Model()->Visible());
    }
}

TEST_F(Tscen5Test, EitherGridIsJudgedAndAnEmptyCellIsWrong)
{
    AllowOnly(1);
    OpenAndPlay();
    const int size = Size();
    // Left grid solved but for its last cell, whose piece lies on the right.
    Assemble(form->LeftCell(1));
    // Now 11 pieces are right on the left and one is right on the right. Each piece is on a cell
    // of its own number, but neither grid is complete, so the answer must be wrong.
    form->Board().Move(form->LeftCell(size), form->RightCell(size));
    EXPECT_EQ(Confirm(), 2);
    // A wrong answer is shown for a while before input resumes. Without this wait the next
    // arrangement and answer would fall into that display.
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->antwoordknop->Enabled(); }));
    // Right grid solved but for one empty cell; the left grid's first cell is empty.
    Assemble(form->RightCell(1));
    // The same split the other way round, with the gap in the middle of the grid and not at its
    // end.
    form->Board().Move(form->RightCell(5), form->LeftCell(5));
    EXPECT_EQ(Confirm(), 2);
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->antwoordknop->Enabled(); }));
    // The right grid complete, the left one empty: right.
    Assemble(form->RightCell(1));
    EXPECT_EQ(Confirm(), 1);
}

TEST_F(Tscen5Test, UniformPiecesCountAsRightOnEachOthersCells)
{
    AllowOnly(1);
    OpenAndPlay();
    // Two pieces the same plain colour look alike; which ones a picture has
    // varies, so the test names two.
    form->Board().SetUniform(2, TColor(0xFFFFFF));
    form->Board().SetUniform(7, TColor(0xFFFFFF));
    form->Board().SetUniform(9, TColor(0x00FEFE));
    Assemble(form->LeftCell(1));
    // Now piece 7 lies on cell 2 and piece 2 on cell 7. Both are white, so both cells must show as
    // right.
    form->Board().Exchange(form->LeftCell(2), form->LeftCell(7));
    // A drop redraws the indicators: piece 1 goes to the right grid and back.
    Carry(form->Board().Piece(1), form->RightCell(1));
    Carry(form->Board().Piece(1), form->LeftCell(1));
    EXPECT_EQ(IndicatorAt(form->indicator_links, 2), TPuzzleIndicator::RightColor);
    EXPECT_EQ(IndicatorAt(form->indicator_links, 7), TPuzzleIndicator::RightColor);
    // Cell 2 holds piece 7 at this point, so that is the piece that goes to cell 9, while piece 9
    // comes to cell 2. White on a cell that wants 0x00FEFE is wrong.
    form->Board().Exchange(form->LeftCell(2), form->LeftCell(9));
    // Exchange leaves the indicators as they were, so piece 1 makes its round trip again before
    // they are read.
    Carry(form->Board().Piece(1), form->RightCell(1));
    Carry(form->Board().Piece(1), form->LeftCell(1));
    EXPECT_EQ(IndicatorAt(form->indicator_links, 9), TPuzzleIndicator::WrongColor) << "another colour";
    EXPECT_EQ(Confirm(), 2);
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->antwoordknop->Enabled(); }));
    // Puts piece 9 back on its own cell but leaves 2 and 7 exchanged, so the right verdict below
    // rests on their equal colour.
    form->Board().Exchange(form->LeftCell(2), form->LeftCell(9));
    EXPECT_EQ(Confirm(), 1);
}

TEST_F(Tscen5Test, DraggingAPieceWithThePointerSettlesItOnAFreeCell)
{
    AllowOnly(1);
    OpenAndPlay();
    TKVSprite* piece = form->Board().PieceOn(form->LeftCell(1));
    ASSERT_NE(piece, nullptr);
    // Tag holds the piece's number, which is also the number of its proper cell. After the scatter
    // it needn't be the number of the cell it lies on.
    const int number = int(piece->Tag);
    const QPoint before(piece->X(), piece->Y());
    const int beeps = Application().BeepCount();
    PickUp(piece);
    EXPECT_EQ(form->Board().PointOf(piece), 0) << "the piece has left its cell";
    EXPECT_EQ(QPoint(piece->X(), piece->Y()), before + QPoint(5, 5)) << "a lifted piece moves a little";
    EXPECT_EQ(Application().BeepCount(), beeps + 1) << "a click on a piece beeps";
    // Dropped on the right cell of its own number, so the indicator there must show the right
    // colour.
    ClickAt(Centre(*form->Board().Point(form->RightCell(number))));
    EXPECT_EQ(form->Board().PieceOn(form->RightCell(number)), piece);
    EXPECT_EQ(Application().BeepCount(), beeps + 2) << "so does the click that lets it go";
    EXPECT_EQ(IndicatorAt(form->indicator_rechts, number), TPuzzleIndicator::RightColor);
    EXPECT_EQ(IndicatorAt(form->indicator_links, 1), TPuzzleIndicator::EmptyColor) << "the left cell is empty now";
    // A piece let go over an occupied cell goes back where it came from.
    TKVSprite* other = form->Board().PieceOn(form->LeftCell(2));
    PickUp(other);
    // The scatter filled the left grid, so left cell 3 is taken. The refused drop beeps like a
    // good one, which brings the count to four: two clicks for each piece.
    ClickAt(Centre(*form->Board().Point(form->LeftCell(3))));
    EXPECT_EQ(form->Board().PieceOn(form->LeftCell(2)), other);
    EXPECT_EQ(Application().BeepCount(), beeps + 4) << "and the one that sends it back";
}

TEST_F(Tscen5Test, AChildSolvesItByDragsOrByClicksAndWithDragModeOffByDragsOnly)
{
    AllowOnly(1);
    // The first function names the cell piece k must end on, the second the spot to take hold of
    // it. The spot is worked out at each call, since pieces move. The right grid is the target
    // because it starts empty, so no drop meets an occupied cell.
    SolveByClicksAndByDrags(
        [&](int k) { return form->RightCell(k); }, [&](int k) { return Centre(*form->Board().Piece(k)); });
}

TEST_F(Tscen5Test, SolvedByKeysAloneFromTheStartToTheNextExercise)
{
    AllowOnly(1);
    SolveByKeys([&](int k) { return form->RightCell(k); });
}

TEST_F(Tscen5Test, TheKeysMoveTheRingByDirectionAndTabThroughTheGroups)
{
    AllowOnly(1);
    OpenAndPlayByKeys();
    ASSERT_FALSE(form->Keys().Visible()) << "no ring before the first key";
    enum TMark { onPoint, onHelp, onConfirm };
    // One key press and where the ring must be after it. Point is a snap point number, or 0 when
    // the ring is on a button. Down adds 3 in this grid of three columns, as from 3 to 6, and
    // Right stays on 3 at the row's end.
    struct Step {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        TMark Mark;
        int Point;
    };
    // A 3x4 grid, its pieces all on the left, the right grid empty. Space
    // lifts the piece on left cell 2, and the places follow, until Space lets
    // it go on the right grid's first cell.
    const Step steps[] = {
        { Qt::Key_Right, Qt::NoModifier, onPoint, 1 },
        { Qt::Key_Right, Qt::NoModifier, onPoint, 2 },
        { Qt::Key_Right, Qt::NoModifier, onPoint, 3 },
        { Qt::Key_Right, Qt::NoModifier, onPoint, 3 },
        { Qt::Key_Down, Qt::NoModifier, onPoint, 6 },
        { Qt::Key_Left, Qt::NoModifier, onPoint, 5 },
        { Qt::Key_Up, Qt::NoModifier, onPoint, 2 },
        { Qt::Key_Tab, Qt::NoModifier, onHelp, 0 },
        { Qt::Key_Right, Qt::NoModifier, onConfirm, 0 },
        { Qt::Key_Tab, Qt::NoModifier, onPoint, 1 },
        { Qt::Key_Backtab, Qt::ShiftModifier, onHelp, 0 },
        { Qt::Key_Backtab, Qt::ShiftModifier, onPoint, 1 },
        { Qt::Key_Right, Qt::NoModifier, onPoint, 2 },
        { Qt::Key_Space, Qt::NoModifier, onPoint, 2 },
        { Qt::Key_Down, Qt::NoModifier, onPoint, 5 },
        { Qt::Key_Tab, Qt::NoModifier, onPoint, 13 },
        { Qt::Key_Right, Qt::NoModifier, onPoint, 14 },
        { Qt::Key_Tab, Qt::NoModifier, onPoint, 1 },
        { Qt::Key_Backtab, Qt::ShiftModifier, onPoint, 13 },
        { Qt::Key_Space, Qt::NoModifier, onPoint, 13 },
        { Qt::Key_Tab, Qt::NoModifier, onHelp, 0 },
        { Qt::Key_Backtab, Qt::ShiftModifier, onPoint, 13 },
        { Qt::Key_Backtab, Qt::ShiftModifier, onPoint, 1 },
    };
    // Fetched before the first key, because the piece leaves point 2 when Space lifts it.
    TKVSprite* lifted = form->Board().PieceOn(2);
    // The ring marks a piece, or where the lifted one would lie.
    const QSize piece(lifted->Width(), lifted->Height());
    auto onPointArea = [&](int point) {
        return QRect(form->Board().Point(point)->PlacementFor(piece.width(), piece.height()), piece);
    };
    // The steps build on each other, so their order matters. Tab passes over the right grid while
    // it is empty, going from the left grid to the buttons. During a carry it goes between the two
    // grids and leaves the buttons out. After the drop, Backtab from the help button stops at 13,
    // which now holds a piece.
    for (const Step& step : steps) {
        PressKey(step.Key, step.Modifiers);
        SCOPED_TRACE(::testing::Message() << "key " << step.Key << " to " << step.Point);
        ASSERT_TRUE(form->Keys().Visible());
        const QRect expected = step.Mark == onHelp ? form->hulpknop->BoundsRect()
            : step.Mark == onConfirm               ? form->antwoordknop->BoundsRect()
                                                   : onPointArea(step.Point);
        EXPECT_EQ(form->Keys().Around(), expected);
        if (form->KVSnapManager1->Dragging())
            EXPECT_EQ(QRect(lifted->X(), lifted->Y(), lifted->Width(), lifted->Height()), expected)
                << "the lifted piece goes with the ring";
    }
    EXPECT_EQ(form->Board().PieceOn(form->RightCell(1)), lifted);
}

TEST_F(Tscen5Test, AWrongDropByKeysIsAWrongDropByThePointer)
{
    AllowOnly(1);
    OpenAndPlayByKeys();
    // Left cell 2 is occupied after the scatter, which is what makes this drop a wrong one.
    ExpectWrongDropByKeysAsByPointer(form->Board().PieceOn(form->LeftCell(1)), form->LeftCell(2));
}

TEST_F(Tscen5Test, ThePointerHidesTheRingAndTheNextKeyShowsItWhereItWas)
{
    AllowOnly(1);
    OpenAndPlayByKeys();
    auto moveTo = [&](QPoint at) { SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(at.x(), at.y())); };
    const QPoint aside(300, 400);
    // Gives the pointer a known resting place, so that the same move sent again later counts as no
    // movement.
    moveTo(aside);
    PressKey(Qt::Key_Right);
    PressKey(Qt::Key_Right);
    // The first Right brought up the ring on point 1 and the second moved it to point 2.
    const QRect second = form->Keys().Around();
    moveTo(aside);
    EXPECT_TRUE(form->Keys().Visible()) << "a move repeated where the pointer rests is not the child's";
    moveTo(aside + QPoint(1, 0));
    EXPECT_FALSE(form->Keys().Visible());
    // With the ring hidden, Down doesn't go from 2 to 5 but brings the ring back on 2.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(form->Keys().Around(), second) << "the first key only shows the ring";
    SendMessage(form.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(aside.x(), aside.y()));
    SendMessage(form.get(), WM_LBUTTONUP, 0, MakeLParam(aside.x(), aside.y()));
    EXPECT_FALSE(form->Keys().Visible()) << "a click hides it too";
    // A piece lifted by the keys goes with the pointer once the pointer moves.
    PressKey(Qt::Key_Space);
    // This second Space does the lifting; the first one brought back the ring that the click had
    // hidden.
    PressKey(Qt::Key_Space);
    TKVSprite* piece = form->KVSnapManager1->DraggedSprite();
    ASSERT_NE(piece, nullptr);
    moveTo(QPoint(400, 150));
    EXPECT_FALSE(form->Keys().Visible());
    EXPECT_EQ(Centre(*piece), QPoint(400, 150));
    ClickAt(Centre(*form->Board().Point(form->RightCell(1))));
    EXPECT_EQ(form->Board().PieceOn(form->RightCell(1)), piece);
}

TEST_F(Tscen5Test, EnterPutsAPieceCarriedByTheKeysBackBeforeItJudges)
{
    AllowOnly(1);
    OpenAndPlayByKeys();
    TKVSprite* piece = form->Board().PieceOn(form->LeftCell(1));
    PressKey(Qt::Key_Right);
    PressKey(Qt::Key_Space);
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(Centre(*piece), Centre(*form->Board().Point(form->RightCell(1))));
    // Cleared so that the wait below ends on a new verdict and not on an old value.
    form->ExerciseResult = 0;
    PressKey(Qt::Key_Return);
    EXPECT_FALSE(form->KVSnapManager1->Dragging());
    EXPECT_EQ(form->Board().PieceOn(form->LeftCell(1)), piece) << "back where it came from, not over the ring";
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult != 0; }));
    EXPECT_EQ(form->ExerciseResult, 2);
}

TEST_F(Tscen5Test, EscStillLeavesWhileTheKeysCarryAPiece)
{
    AllowOnly(1);
    OpenAndPlayByKeys();
    PressKey(Qt::Key_Right);
    PressKey(Qt::Key_Space);
    // Makes sure a piece really is being carried, or the check below would pass without testing
    // anything.
    ASSERT_TRUE(form->KVSnapManager1->Dragging());
    EXPECT_TRUE(EscapeAsksToClose());
}

TEST_F(Tscen5Test, APressWithAJitterStillLiftsAPieceAsAClick)
{
    AllowOnly(1);
    OpenAndPlay();
    TKVSprite* piece = form->Board().PieceOn(form->LeftCell(1));
    const QPoint at = Centre(*piece);
    // Press, move by 2 and 3 pixels, release. So small a move counts as a click, so the release
    // doesn't drop the piece.
    DragTo(at, at + QPoint(2, -3));
    EXPECT_EQ(form->KVSnapManager1->DraggedSprite(), piece);
    EXPECT_TRUE(form->KVSnapManager1->Dragging()) << "the piece stays lifted until the next click";
    ClickAt(Centre(*form->Board().Point(form->RightCell(1))));
    EXPECT_EQ(form->Board().PieceOn(form->RightCell(1)), piece);
}

TEST_F(Tscen5Test, AWrongAnswerTurnsTheLogoRedUntilPlayResumes)
{
    AllowOnly(1);
    OpenAndPlay();
    const QPoint logo(form->puzzlogo->Sprite()->X(), form->puzzlogo->Sprite()->Y());
    EXPECT_EQ(logo, QPoint(598, 379));
    // Counts exact matches of the wrong colour, so a logo with no such pixel gives 0 before and
    // after the display.
    auto redPixels = [&] {
        const TKVSprite* sprite = form->puzzlogo->Sprite();
        int count = 0;
        for (int y = 0; y < sprite->Height(); ++y)
            for (int x = 0; x < sprite->Width(); ++x)
                count += sprite->GetPixel(x, y) == Tscen5::LogoWrongColor ? 1 : 0;
        return count;
    };
    ASSERT_EQ(redPixels(), 0);
    // With one piece on the right neither grid can be complete, so the answer is wrong however the
    // pieces were scattered.
    form->Board().Move(form->LeftCell(1), form->RightCell(1));
    form->AntwoordKnopClick();
    // The red has to be read during this state, as it is gone once input resumes.
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstAnimationShow; }));
    EXPECT_GT(redPixels(), 0);
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->antwoordknop->Enabled(); }));
    EXPECT_EQ(redPixels(), 0);
    EXPECT_TRUE(form->Board().PieceOn(form->RightCell(1))) << "the pieces stay where they are";
}

TEST_F(Tscen5Test, HelpShowsTheModelForACountdownOnTheRealTimer)
{
    AllowOnly(1);
    Open(2);
    ASSERT_TRUE(WaitUntil([&] { return Phase() == TModelCountdown::phPlay && form->hulpknop->Enabled(); }, 10000));
    ClickAt(form->hulpknop->BoundsRect().center());
    EXPECT_EQ(form->HelpCount, 1);
    EXPECT_TRUE(form->Model()->Visible());
    EXPECT_FALSE(form->Board().Piece(1)->Enabled());
    EXPECT_FALSE(form->antwoordknop->Enabled());
    ASSERT_TRUE(WaitUntil([&] { return form->Countdown().Countdown < 4000; }, 10000)) << "the meter runs down";
    EXPECT_TRUE(form->Countdown().hulpsprite->SpriteVisible());
    // The meter shows the countdown in hundreds: 3900 left reads as 39.
    EXPECT_EQ(form->Countdown().RzMeter1->Value(), form->Countdown().Countdown / 100);
    ASSERT_TRUE(WaitUntil([&] { return Phase() == TModelCountdown::phPlay; }, 10000));
    EXPECT_FALSE(form->Model()->Visible());
    EXPECT_FALSE(form->Countdown().hulpsprite->SpriteVisible());
    EXPECT_TRUE(form->Board().Piece(1)->Enabled());

    // Space ends the display at the next tick.
    ClickAt(form->hulpknop->BoundsRect().center());
    SendKey(*form, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // Space sets the countdown to 0 at once, but the phase changes at the following tick, hence
    // the short wait after it.
    EXPECT_EQ(form->Countdown().Countdown, 0);
    ASSERT_TRUE(WaitUntil([&] { return Phase() == TModelCountdown::phPlay; }, 1000));
    EXPECT_EQ(form->HelpCount, 2);
}

TEST_F(Tscen5Test, ASmallPuzzleAfterALargeOneUsesOnlyItsOwnSnapPoints)
{
    Options().optpuzz_3x4 = true;
    Options().optpuzz_5x5 = true;
    OpenAndPlay();
    bool large = false;
    // Goes on until a 3x4 exercise directly follows a 5x5 one. The flag is set anew in each round,
    // so a 3x4 exercise in between clears it. After 40 rounds it gives up, and the assertion below
    // reports that.
    for (int i = 0; i < 40 && !(large && form->Geometry().Option == 1); ++i) {
        large = form->Geometry().Option == 4;
        form->KVGameStateSequencer->JumpToGameState(gstGenerateExercise);
        ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
        PlayNow();
    }
    ASSERT_TRUE(large && form->Geometry().Option == 1) << "no 3x4 exercise after a 5x5 one";
    for (int n = 25; n <= 50; ++n)
        EXPECT_EQ(form->Board().Point(n)->BoundsRect(), QRect(900, 10, 10, 10)) << n;
    for (int n = 13; n <= 25; ++n)
        EXPECT_EQ(form->Board().Piece(n)->X(), 900) << n;
    // Outside the two grids nothing catches a piece.
    TKVSprite* piece = form->Board().PieceOn(1);
    // The last spot lies inside the square from (900, 10) to (909, 19) where the unused points are
    // parked, so it shows that they don't catch a piece either. As each refused piece returns to
    // cell 1, the next round can lift it from there.
    for (const QPoint outside : { QPoint(321, 150), QPoint(150, 320), QPoint(905, 15) }) {
        PickUp(piece);
        ClickAt(outside);
        EXPECT_EQ(form->Board().PieceOn(1), piece) << outside.x() << "," << outside.y();
    }
}

TEST_F(Tscen5Test, EscOrClosingDuringADragLeavesThePointerFree)
{
    AllowOnly(1);
    OpenAndPlay();
    PickUp(form->Board().PieceOn(1));
    EXPECT_TRUE(EscapeAsksToClose());
    // Destroys the form with the piece still lifted; the pointer must be released all the same.
    form.reset();
    EXPECT_TRUE(PointerFree());

    // Closed in the middle of the scatter, on the real timer.
    Open(1);
    ClickAt(Centre(*form->Model()));
    // Past index 3 the scatter is under way but far from its twelfth piece.
    ASSERT_TRUE(WaitUntil([&] { return form->ScatterIndex() > 3; }));
    form.reset();
    // Gives events and timers still pending a chance to run after the form is gone, so that one
    // still reaching for it shows up here.
    RunLoopFor(20);
    EXPECT_TRUE(PointerFree());
}

TEST_F(Tscen5Test, ScreenshotsScatteredAndSolved)
{
    Options().Random().Seed(11);
    AllowOnly(2);
    OpenAndPlay();
    SaveScreenshot(QStringLiteral("activity5-scattered.png"));
    Assemble(form->LeftCell(1));
    // Assemble doesn't redraw the indicators, but a drop does. The trip to the right grid and back
    // makes them match the solved picture.
    Carry(form->Board().Piece(1), form->RightCell(1));
    Carry(form->Board().Piece(1), form->LeftCell(1));
    EXPECT_EQ(Confirm(), 1);
    ASSERT_TRUE(WaitUntil([&] { return form->wachtmuis->SpriteVisible(); }));
    EXPECT_FALSE(form->antwoordknop->Visible()) << "no empty button frame shows through the time badge";
    EXPECT_FALSE(form->hulpknop->Visible());
    SaveScreenshot(QStringLiteral("activity5-solved.png"));
    // The next exercise brings the buttons back.
    ClickAt(QPoint(320, 200));
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
    EXPECT_TRUE(form->antwoordknop->Visible());
    EXPECT_TRUE(form->hulpknop->Visible());
}

TEST_F(Tscen5Test, TheHostOpensActivityFiveByName)
{
    RegisterActivityForms(session->Forms);
    std::unique_ptr<TForm> opened(session->Forms.Create(TFormFactories::Activity(5), *session, nullptr));
    // The cast gives null for a form of another type as well as for none at all, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<Tscen5*>(opened.get()), nullptr);
}

}
