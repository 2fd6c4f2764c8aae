// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/sliding_puzzle/Tscen7.h"

#include "activities/puzzle/TPuzzleIndicator.h"
#include "activities/sliding_puzzle/TSlidePath.h"
#include "sprites/TKVSpriteElement.h"
#include "tests/activities/sliding_puzzle/SlidingFormTest.h"

#include <QDir>
#include <QTimer>
#include <algorithm>

namespace {

using Tscen7Test = SlidingFormTest<Tscen7>;

// Both functions are static and work on plain numbers, so no form is opened. The place keeps the
// cell's top and leaves a gap of 10 pixels: to the left 165 - 10 - 100 = 55, to the right 365 +
// 100 + 10 = 475.
TEST(Tscen7CornerTest, TakenOutTileWaitsBesideItsCorner)
{
    struct TCase {
        int Corner;
        int Cols;
        int Rows;
        int Cell;
        QRect CellRect;
        QPoint Place;
    };
    const TCase cases[] = {
        // The bottom-left tile slides out to the left: 10 pixels and a cell away.
        { Tscen7::coBottomLeft, 3, 4, 10, QRect(165, 233, 100, 70), QPoint(55, 233) },
        { Tscen7::coBottomLeft, 5, 5, 21, QRect(165, 247, 60, 56), QPoint(95, 247) },
        // The right-hand corners are put to the right of their cell.
        { Tscen7::coTopRight, 3, 4, 3, QRect(365, 23, 100, 70), QPoint(475, 23) },
        { Tscen7::coTopRight, 4, 5, 4, QRect(391, 23, 75, 56), QPoint(476, 23) },
        { Tscen7::coBottomRight, 4, 4, 16, QRect(391, 233, 75, 70), QPoint(476, 233) },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Tscen7::CornerCell(c.Corner, c.Cols, c.Rows), c.Cell);
        EXPECT_EQ(Tscen7::TakenOutPlace(c.Corner, c.CellRect), c.Place) << c.Corner << " " << c.Cols << "x" << c.Rows;
    }
    // Sliding out from a 100-pixel cell is a 110-pixel way to the left; the
    // first step, 159.5, rounds to the even 160.
    const auto path = TSlidePath::Points(QPoint(165, 233), QPoint(55, 233));
    EXPECT_EQ(path.front(), QPoint(160, 233));
    EXPECT_EQ(path.back(), QPoint(55, 233));
}

TEST_F(Tscen7Test, ShuffledExerciseOnEverySize)
{
    for (int option = 1; option <= 4; ++option) {
        Open(option);
        SCOPED_TRACE(option);
        const int corner = CornerCell();
        TKVSprite* out = form->TakenOutTile();
        ASSERT_NE(out, nullptr);
        // The tag is the tile's number, which is also the number of its home cell, so tag and
        // corner cell must be equal.
        EXPECT_EQ(int(out->Tag), corner) << "the corner's own tile is taken out";
        EXPECT_EQ(form->Board().PointOf(out), form->TakenOutPoint());
        EXPECT_FALSE(out->Enabled());
        EXPECT_FALSE(out->Events.OnMouseMoveIn);
        const QRect cornerRect = form->Board().Point(corner)->BoundsRect();
        const QPoint place = Tscen7::TakenOutPlace(form->Corner(), cornerRect);
        EXPECT_EQ(form->Board().Point(form->TakenOutPoint())->BoundsRect().topLeft(), place);
        EXPECT_EQ(QPoint(out->X(), out->Y()), place);
        // Only the bottom-left corner has its tile on the left; the other two corners put it on
        // the right. Both checks demand a gap, so the tile never overlaps the board's edge.
        if (form->Corner() == Tscen7::coBottomLeft) {
            EXPECT_LT(out->X() + out->Width(), cornerRect.left());
        } else {
            EXPECT_GT(out->X(), cornerRect.right());
        }
        EXPECT_LE(HomeCount(), 2);
        // The empty cell wanders during the shuffle and need not be the corner any more, so it is
        // asked from the form.
        EXPECT_EQ(form->Board().PieceOn(form->EmptyCell()), nullptr);
        ExpectBoardMatchesTiles();
        EXPECT_FALSE(form->Model()->Visible());
        for (int cell = 1; cell <= Size(); ++cell)
            if (const TKVSprite* tile = form->Board().PieceOn(cell)) {
                EXPECT_TRUE(tile->Enabled()) << "cell " << cell;
            }
        // Open builds the new form before the pointer lets go of the old one. Without this reset
        // two forms would be alive at once.
        form.reset();
    }
}

TEST_F(Tscen7Test, ArrowAndMovesOnlyForNeighboursOfTheEmptyCell)
{
    Open(2);
    TKVSprite* arrow = form->direction_sprite->Sprite();
    const int empty = form->EmptyCell();
    for (int cell = 1; cell <= Size(); ++cell) {
        if (cell == empty)
            continue;
        const TKVSprite* tile = form->Board().PieceOn(cell);
        PointAt(Centre(tile));
        // The rules' board says what to expect, and the form's own direction and the arrow on the
        // screen are both held against it.
        const auto direction = form->SlideBoard().DirectionFor(cell);
        EXPECT_EQ(form->Direction(), direction) << "cell " << cell;
        EXPECT_EQ(arrow->Visible(), direction != TSlideBoard::sdNone) << "cell " << cell;
        if (direction == TSlideBoard::sdNone)
            continue;
        // The arrow sprite has one element for each direction, numbered by the value of
        // TDirection. Just the element of the current direction may show, or two arrows would lie
        // on top of each other.
        for (int frame = 0; frame < 4; ++frame)
            EXPECT_EQ(arrow->Element(frame)->Visible(), frame == int(direction));
        EXPECT_EQ(arrow->X(), tile->X() + (tile->Width() - arrow->Width()) / 2);
        EXPECT_EQ(arrow->Y(), tile->Y() + (tile->Height() - arrow->Height()) / 2);
    }
    // This point lies to the left of and below the board, off every tile, so the arrow of the last
    // tile must go.
    PointAt(QPoint(5, 470));
    EXPECT_FALSE(arrow->Visible());

    // A far tile does not move; a neighbour slides into the empty cell.
    int far = 0;
    int near = 0;
    // Keeps the first cell of each kind. Cells count from 1, so 0 can stand for none found yet;
    // the empty cell is skipped because it has no direction either and would be taken for a far
    // tile.
    for (int cell = 1; cell <= Size(); ++cell) {
        if (cell == empty)
            continue;
        if (form->SlideBoard().DirectionFor(cell) == TSlideBoard::sdNone)
            far = far ? far : cell;
        else
            near = near ? near : cell;
    }
    const std::vector<int> before = TilesByTag();
    ClickCell(far);
    EXPECT_EQ(TilesByTag(), before);
    EXPECT_EQ(form->EmptyCell(), empty);
    // The tile's number is read from the cells as they were, because after the move the cell near
    // is empty.
    const int moving = before[size_t(near)];
    ClickCell(near);
    EXPECT_EQ(form->EmptyCell(), near);
    EXPECT_EQ(TilesByTag()[size_t(empty)], moving);
    ExpectBoardMatchesTiles();
}

// A child must see the arrow from a step away, on a white tile as on a
// coloured one: big, outlined in a dark colour, and inside the smallest tile.
TEST_F(Tscen7Test, TheArrowIsBigOutlinedAndInsideTheTileOnEverySize)
{
    for (int option = 1; option <= 4; ++option) {
        Open(option);
        SCOPED_TRACE(option);
        TKVSprite* arrow = form->direction_sprite->Sprite();
        // Counts the tiles that were really checked, as a loop that skipped every cell would
        // otherwise pass.
        int shown = 0;
        for (int cell = 1; cell <= Size(); ++cell) {
            const TKVSprite* tile = form->Board().PieceOn(cell);
            if (!tile || form->SlideBoard().DirectionFor(cell) == TSlideBoard::sdNone)
                continue;
            PointAt(Centre(tile));
            ASSERT_TRUE(arrow->Visible());
            const QRect tileRect(tile->X(), tile->Y(), tile->Width(), tile->Height());
            const QRect arrowRect(arrow->X(), arrow->Y(), arrow->Width(), arrow->Height());
            EXPECT_GE(arrow->Width(), 40);
            EXPECT_GE(arrow->Height(), 34);
            // The arrow is centred on the tile, so this fails as soon as it is wider or higher
            // than the tile. The tightest case is 5x5, whose cells are 60 by 56 pixels.
            EXPECT_TRUE(tileRect.contains(arrowRect)) << "cell " << cell;
            ++shown;
        }
        EXPECT_GT(shown, 0);
        form.reset();
    }
    Open(1);
    const TKVSprite* arrow = form->direction_sprite->Sprite();
    // The pixels are read from each element directly, so all four arrows are checked without a
    // tile to show them on.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const TKVSpriteElement* element = arrow->Element(frame);
        int rows = 0;
        for (int y = 0; y < arrow->Height(); ++y) {
            for (int x = 0; x < arrow->Width(); ++x) {
                const TColor pixel = element->GetPixel(x, y);
                if (pixel == clTransparentPixel)
                    continue;
                // The first pixel of the arrow on a row is its outline.
                const uint32_t rgb = uint32_t(pixel);
                // The brightest of the three colour bytes decides, so the order of the channels
                // does not matter. White gives 255 and fails, and so does a pure bright red; a
                // dark colour with no byte above 128 passes.
                const int brightest = std::max({ int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF) });
                EXPECT_LE(brightest, 0x80) << "row " << y;
                ++rows;
                break;
            }
        }
        // Counts the rows with at least one visible pixel. A wholly transparent element passes the
        // loop above without a single check and is caught here with 0 rows.
        EXPECT_GE(rows, 28) << "the arrow fills most of its height";
    }
}

TEST_F(Tscen7Test, ClicksDuringASlideAreDroppedNotKept)
{
    Open(1);
    const int empty = form->EmptyCell();
    std::vector<int> neighbours;
    for (int cell = 1; cell <= Size(); ++cell)
        if (form->SlideBoard().DirectionFor(cell) != TSlideBoard::sdNone)
            neighbours.push_back(cell);
    // Even a corner cell has two neighbours, so this holds wherever the shuffle left the empty
    // cell; it guards the index 1 below.
    ASSERT_GE(neighbours.size(), 2U);
    const QPoint second = Centre(form->Board().PieceOn(neighbours[1]));
    bool clickedDuringSlide = false;
    // Set before the first click, so that it fires during the slide whether that runs inside the
    // click's handler or in the wait after it. A slide of 20 steps of 10 ms takes about 200 ms, so
    // 30 ms falls well inside it.
    QTimer::singleShot(30, [&] {
        // Noted before the second click is sent. If the slide were already over, the test would
        // show nothing about clicks during one, and the check of this flag below fails.
        clickedDuringSlide = form->Animating();
        ClickAt(second);
    });
    ClickAt(Centre(form->Board().PieceOn(neighbours[0])));
    ASSERT_TRUE(WaitUntil([&] { return form->EmptyCell() == neighbours[0] && !form->Animating(); }));
    EXPECT_TRUE(clickedDuringSlide);
    RunLoopFor(100);
    EXPECT_EQ(form->EmptyCell(), neighbours[0]) << "the second click was not kept for later";
    EXPECT_NE(form->Board().PieceOn(empty), nullptr);
    ExpectBoardMatchesTiles();
}

TEST_F(Tscen7Test, FocusLossAndEscapeEndASlideAtOnce)
{
    // Both ways of breaking off must finish the move rather than undo it: the tile has to lie in
    // the cell that was empty, and the rules' board has to agree.
    for (const bool escape : { false, true }) {
        Open(1);
        SCOPED_TRACE(escape);
        const int empty = form->EmptyCell();
        int near = 0;
        for (int cell = 1; cell <= Size() && !near; ++cell)
            if (form->SlideBoard().DirectionFor(cell) != TSlideBoard::sdNone)
                near = cell;
        // The sprite is remembered rather than its cell, because the cell changes with the slide
        // while the sprite stays the same.
        TKVSprite* tile = form->Board().PieceOn(near);
        // Fires after about 25 of the slide's 200 ms, while most of the way is still ahead.
        QTimer::singleShot(25, [&] {
            if (escape)
                SendKey(*form, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            else
                form->Perform(WM_KILLFOCUS, 0, 0);
        });
        ClickAt(Centre(tile));
        // The slide takes 20 steps of 10 ms; ended early, it is over well before.
        ASSERT_TRUE(WaitUntil([&] { return form->Board().PieceOn(empty) == tile && !form->Animating(); }, 190));
        EXPECT_TRUE(PointerFree());
        ExpectBoardMatchesTiles();
        // Escape also asks the host to close the activity, and must do so exactly once. The
        // message may come after the slide has ended, hence the wait.
        if (escape) {
            EXPECT_TRUE(WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == 1; }));
        }
        form.reset();
    }
}

TEST_F(Tscen7Test, ClosingDuringTheShuffleIsSafe)
{
    // Set up by hand, because Open returns only when the shuffle is over and here the form has to
    // close in the middle of it. The largest board has the most tiles to shuffle.
    Options().optpuzz_5x5 = true;
    Options().optpuzz_3x4 = false;
    Action().Scenario = Tscen7::ScenarioNumber;
    form.reset(new Tscen7(*session));
    form->Countdown().hulpknoptimer->SetInterval(1);
    form->Show();
    form->werksprite1Click();
    // The shuffle waits inside a handler, so the close comes from a timer
    // that fires while it runs, as the host's close would.
    bool closedWhileShuffling = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The form is tested first because the pointer is null after the close and the timer keeps
        // ticking. A taken-out tile together with a running animation tells that the shuffle has
        // begun.
        if (form && form->TakenOutTile() && form->Animating()) {
            closedWhileShuffling = true;
            // The smart pointer gives up the form before Release is called, so that neither
            // TearDown nor a later reset deletes it a second time.
            form.release()->Release();
        }
    });
    watch.start(5);
    ASSERT_TRUE(WaitUntil([&] { return closedWhileShuffling; }, 10000));
    // Gives the event loop time for what the close left to do, so that trouble after the form is
    // gone shows up within this test.
    RunLoopFor(100);
    EXPECT_TRUE(PointerFree());
}

TEST_F(Tscen7Test, SolvedByClicksIsRightAndTheTakenOutTileSlidesHome)
{
    Open(1, true);
    // A wrong answer first: nothing moves.
    const std::vector<int> shuffled = TilesByTag();
    // At most two tiles are home after a shuffle, so confirming now has to count as wrong, which
    // is result 2. The wait for play after it is needed before the tiles can be clicked again.
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult == 2; }));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(TilesByTag(), shuffled);

    SolveByPlan();
    // The plan brings home every tile but the taken-out one, so the gap must end up at the corner
    // where that tile belongs.
    EXPECT_EQ(form->EmptyCell(), CornerCell());
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult == 1; }));
    // No further wait stands here: by the time the result is 1 the taken-out tile must already lie
    // in its corner. That raises the tiles at home from 11 to 12 on 3x4.
    EXPECT_EQ(form->Board().PieceOn(CornerCell()), form->TakenOutTile());
    EXPECT_EQ(HomeCount(), Size());
    ExpectBoardMatchesTiles();
    // Every cell of the indicator is green now.
    const TKVSprite* indicator = form->indicator_links->Sprite();
    EXPECT_TRUE(indicator->Visible());
    for (int cell = 1; cell <= Size(); ++cell) {
        // Dividing the cell's origin by the cell's size gives its column and row, which are then
        // scaled to the indicator's own pitch. Cell 5 of a 3x4 board is column 1, row 1, so its
        // pixel is read at Pitch + 8 both ways; the 8 keeps clear of the cell's edge.
        const QPoint origin = form->Geometry().CellOrigin(cell);
        const int x = (origin.x() / form->Geometry().W()) * TPuzzleIndicator::Pitch + 8;
        const int y = (origin.y() / form->Geometry().H()) * TPuzzleIndicator::Pitch + 8;
        EXPECT_EQ(indicator->GetPixel(x, y), TPuzzleIndicator::RightColor) << "cell " << cell;
    }
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstShowWaiteMouse; }));

    // Brings the surface up to date before it is saved, so that the picture shows the state just
    // checked.
    form->Update();
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    // Saving an image does not create missing folders. An existing folder is no error here.
    QDir().mkpath(folder);
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity7-solved.png")));

    // The next exercise shows its picture without the last one's green map.
    form->Countdown().hulpknoptimer->SetInterval(1000000);
    // The countdown now ticks once in 1000 seconds instead of every millisecond, so the model of
    // the next exercise stays up long enough to be looked at.
    ASSERT_TRUE(WaitUntil([&] { return form->wachtmuis->SpriteVisible(); }));
    ClickAt(QPoint(320, 200));
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
    EXPECT_TRUE(form->Model()->Visible());
    // The same form goes on to the next exercise, so the sprite fetched before is still the one to
    // ask.
    EXPECT_FALSE(indicator->Visible());
    form->Update();
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity7-next.png")));
}

// Sends no pointer events at all: Space ends the model's display and slides each focused tile,
// Enter confirms, and Space again sends the wait-mouse away. It ends by checking that the next
// exercise starts with the ring hidden and nothing focused.
TEST_F(Tscen7Test, SolvedByKeysAloneFromTheStartToTheNextExercise)
{
    OpenByKeys(1);
    SolveByPlan(true);
    ConfirmRightAndGoOnByKeys();
}

TEST_F(Tscen7Test, TheRingShowsTheHoversArrowAndFollowsItsTile)
{
    Open(2);
    // Above and to the left of the board, so the pointer rests on no tile there.
    const QPoint aside(20, 20);
    struct Seen {
        bool Visible;
        QPoint Place;
        TSlideBoard::TDirection Direction;
        // Where a hidden arrow was last does not show.
        bool operator==(const Seen& other) const
        {
            return Visible == other.Visible && Direction == other.Direction && (!Visible || Place == other.Place);
        }
    };
    auto seen = [&] {
        const TKVSprite* arrow = form->direction_sprite->Sprite();
        return Seen { arrow->Visible(), QPoint(arrow->X(), arrow->Y()), form->Direction() };
    };
    // On every tile the ring shows what the pointer resting there shows.
    for (int cell = 1; cell <= Size(); ++cell) {
        TKVSprite* tile = form->Board().PieceOn(cell);
        if (!tile)
            continue;
        SCOPED_TRACE(cell);
        PointAt(Centre(tile));
        const Seen byPointer = seen();
        // The pointer leaves the tile before the ring comes to it. Otherwise the arrow read next
        // could be the one the pointer had left behind.
        PointAt(aside);
        EXPECT_FALSE(form->direction_sprite->Sprite()->Visible());
        ASSERT_TRUE(PuzzleKeys::FocusOn(*form, 0, form->PieceNumber(tile)));
        EXPECT_EQ(seen(), byPointer);
        EXPECT_EQ(byPointer.Visible, form->SlideBoard().DirectionFor(cell) != TSlideBoard::sdNone);
    }
    // Space on a tile that cannot move leaves it; on a neighbour of the
    // empty cell it slides, and the ring and the arrow go with it.
    int far = 0;
    int near = 0;
    for (int cell = 1; cell <= Size(); ++cell) {
        const bool movable = form->SlideBoard().DirectionFor(cell) != TSlideBoard::sdNone;
        // The empty cell has no direction either, so the far tile must also be a cell that holds a
        // piece.
        if (form->Board().PieceOn(cell) && !movable && !far)
            far = cell;
        if (movable && !near)
            near = cell;
    }
    const std::vector<int> before = TilesByTag();
    ClickCellByKeys(far);
    EXPECT_EQ(TilesByTag(), before);
    // Read before the slide, since this cell is where the tile will lie afterwards.
    const int empty = form->EmptyCell();
    TKVSprite* tile = form->Board().PieceOn(near);
    ClickCellByKeys(near);
    EXPECT_EQ(form->Board().PieceOn(empty), tile);
    EXPECT_EQ(form->Keys().Around(), QRect(tile->X(), tile->Y(), tile->Width(), tile->Height()));
    EXPECT_TRUE(form->direction_sprite->Sprite()->Visible()) << "it can slide back";
    // The tile now lies in the old empty cell and the gap is where it came from, so the arrow has
    // turned round: a tile that slid right now points left.
    EXPECT_EQ(form->Direction(), form->SlideBoard().DirectionFor(empty));
    // The pointer resting on a tile takes the arrow back once it moves.
    PointAt(Centre(tile));
    const Seen byPointer = seen();
    // Puts the ring on a tile that cannot move while the pointer stays where it is. One pixel of
    // movement within the same tile must then be enough to hide the ring and bring the pointer's
    // arrow back.
    ASSERT_TRUE(PuzzleKeys::FocusOn(*form, 0, form->PieceNumber(form->Board().PieceOn(far))));
    PointAt(Centre(tile) + QPoint(1, 0));
    EXPECT_FALSE(form->Keys().Visible());
    EXPECT_EQ(seen(), byPointer);
}

// Saves a picture of the board in play with the arrow showing, for a person to look at. The test
// itself checks that the arrow is visible and that the file could be written.
TEST_F(Tscen7Test, Screenshot)
{
    Open(2, true);
    int near = 0;
    // Stops at the first tile that can move; there is one on every board, as the empty cell always
    // has neighbours.
    for (int cell = 1; cell <= Size() && !near; ++cell)
        if (form->SlideBoard().DirectionFor(cell) != TSlideBoard::sdNone)
            near = cell;
    PointAt(Centre(form->Board().PieceOn(near)));
    ASSERT_TRUE(form->direction_sprite->Sprite()->Visible());
    form->Update();
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity7.png")));
}

} // namespace
