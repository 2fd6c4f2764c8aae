// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleBoard.h"

#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks how TPuzzleBoard ties numbered pieces to numbered snap points: parking and placing
// points, moving and exchanging pieces, judging a piece on a cell, and judging a whole grid. The
// fixture builds a sprite form with a snap manager and one master sprite, then a board with eight
// points on them. The tests call the board directly, with no window shown and no pointer messages.
// Every test gets its own fixture, so a piece put in one test is never on the board of the next.
class TPuzzleBoardTest : public testing::Test {
protected:
    TPuzzleBoardTest()
    {
        form = new TKVSpriteForm();
        manager = new TKVSnapManager(form);
        master = new TKVSprite(form->SpriteControl()->Surface(1));
        // The piece is 20 x 10 and a point 40 x 40, so a centred piece starts 10 pixels to the
        // right of its point's left edge and cannot be mistaken for one placed at the corner.
        auto bitmap = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, 20, 10), TColor(0x0000FF));
        (new TKVSpriteElement(master))->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
        board = std::make_unique<TPuzzleBoard>(*form, *master, *manager, 8);
        for (int n = 1; n <= 8; ++n)
            board->PlacePoint(n, QRect(100 * n, 100, 40, 40));
    }
    ~TPuzzleBoardTest() override
    {
        // The board was built on the form, so it has to go first. Left to the member's own
        // destructor it would go after this body, when the form is already deleted.
        board.reset();
        delete form;
    }

    TKVSpriteForm* form = nullptr;
    TKVSnapManager* manager = nullptr;
    TKVSprite* master = nullptr;
    std::unique_ptr<TPuzzleBoard> board;
};

TEST_F(TPuzzleBoardTest, PiecesAndPointsAreNumberedAndParked)
{
    for (int n = 1; n <= TPuzzleBoard::PieceCount; ++n) {
        EXPECT_EQ(board->Piece(n)->Tag, n);
        EXPECT_EQ(board->Piece(n)->X(), 900);
    }
    // Numbers outside the set answer null: 0 because counting starts at 1, and 26 because it lies
    // past the last piece.
    EXPECT_EQ(board->Piece(0), nullptr);
    EXPECT_EQ(board->Piece(26), nullptr);
    board->ParkPoint(3);
    EXPECT_EQ(board->Point(3)->BoundsRect(), QRect(900, 10, 10, 10));
    EXPECT_FALSE(board->Point(3)->Enabled()) << "a parked point catches nothing";
    board->PlacePoint(3, QRect(20, 30, 40, 50));
    EXPECT_EQ(board->Point(3)->BoundsRect(), QRect(20, 30, 40, 50));
    EXPECT_TRUE(board->Point(3)->Enabled());
    EXPECT_EQ(board->Point(3)->Tag(), 3);
    EXPECT_EQ(board->Point(3)->Manager(), manager);
}

TEST_F(TPuzzleBoardTest, MovesAndExchangesKeepOnePiecePerPoint)
{
    board->Put(1, board->Piece(1));
    board->Put(2, board->Piece(2));
    board->Exchange(1, 2);
    EXPECT_EQ(board->PieceOn(1), board->Piece(2));
    EXPECT_EQ(board->PieceOn(2), board->Piece(1));
    // PointOf is the reverse of PieceOn, and an exchange must keep the two in step.
    EXPECT_EQ(board->PointOf(board->Piece(1)), 2);
    // The piece sits centred on its new point.
    EXPECT_EQ(board->Piece(1)->X(), 200 + 20 - 10);

    board->Move(2, 5);
    EXPECT_EQ(board->PieceOn(2), nullptr);
    EXPECT_EQ(board->PieceOn(5), board->Piece(1));
    board->Exchange(5, 6); // with an empty point
    EXPECT_EQ(board->PieceOn(5), nullptr);
    EXPECT_EQ(board->PieceOn(6), board->Piece(1));
    board->Exchange(6, 6); // with itself
    EXPECT_EQ(board->PieceOn(6), board->Piece(1));
    // Piece 3 was never put down; 0 can mean "on no point" because points count from 1.
    EXPECT_EQ(board->PointOf(board->Piece(3)), 0);
}

TEST_F(TPuzzleBoardTest, UniformPiecesOfOneColourAreRightOnEachOthersCells)
{
    const TColor white = TColor(0xFFFFFF);
    board->SetUniform(2, white);
    board->SetUniform(3, white);
    board->SetUniform(4, TColor(0x00FEFE));
    const struct {
        int piece, cell;
        bool right;
    } cases[] = {
        { 1, 1, true }, { 2, 3, true }, { 3, 2, true }, { 4, 2, false }, // uniform, but of another colour
        { 1, 2, false }, // not uniform
        { 2, 1, false }, // the cell's own piece is not uniform
    };
    for (const auto& c : cases)
        EXPECT_EQ(board->RightFor(board->Piece(c.piece), c.cell), c.right) << c.piece << " on " << c.cell;
    EXPECT_FALSE(board->RightFor(nullptr, 1));
    board->ClearUniform();
    EXPECT_FALSE(board->RightFor(board->Piece(2), 3));
}

TEST_F(TPuzzleBoardTest, AGridIsSolvedOnlyWithEveryCellRight)
{
    // A grid of three cells on points 4..6.
    board->Put(4, board->Piece(1));
    board->Put(5, board->Piece(2));
    // The arguments are the first point and the number of cells, so point 4 + k - 1 stands for
    // cell k. The exchange below puts piece 2 on cell 1, which is wrong although every cell is
    // filled.
    EXPECT_FALSE(board->GridSolved(4, 3)) << "an empty cell";
    board->Put(6, board->Piece(3));
    EXPECT_TRUE(board->GridSolved(4, 3));
    board->Exchange(4, 5);
    EXPECT_FALSE(board->GridSolved(4, 3));
}

}
