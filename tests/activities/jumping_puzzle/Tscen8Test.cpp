// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/jumping_puzzle/Tscen8.h"

#include "activities/common/TScenPicture.h"
#include "tests/activities/sliding_puzzle/SlidingFormTest.h"

#include <QDir>

namespace {

class Tscen8Test : public SlidingFormTest<Tscen8> {
protected:
    // The kangaroo's colour on its outline: whatever black became.
    bool KangarooHas(TColor color) const
    {
        const TKVSpriteBitmap* image = TScenPicture::Image(*form->kangoeroe->Sprite());
        const uint32_t pixel = TKVSpriteBitmap::ColorToPixel(color);
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x)
                if (image->ScanLine(y)[x] == pixel)
                    return true;
        return false;
    }
    QPoint KangarooCentre() const { return Centre(form->kangoeroe->Sprite()); }
    // Jumps tiles home, one click each: the tile that belongs in the empty
    // cell, or any stray tile when the corner is empty.
    void SolveByJumps(bool byKeys = false)
    {
        for (int guard = 0; guard < 3 * Size() && HomeCount() < Size() - 1; ++guard) {
            const int empty = form->EmptyCell();
            int next = 0;
            for (int cell = 1; cell <= Size() && !next; ++cell) {
                const int tile = TilesByTag()[size_t(cell)];
                if (empty != CornerCell() ? tile == empty : tile != 0 && tile != cell)
                    next = cell;
            }
            ASSERT_GT(next, 0);
            if (byKeys)
                ClickCellByKeys(next);
            else
                ClickCell(next);
        }
        ASSERT_EQ(HomeCount(), Size() - 1);
    }
};

TEST_F(Tscen8Test, AFarTileJumpsInOneClick)
{
    Open(4);
    const int empty = form->EmptyCell();
    // The tile farthest from the empty cell.
    int far = 0;
    int farthest = -1;
    for (int cell = 1; cell <= Size(); ++cell) {
        if (cell == empty)
            continue;
        const int distance = std::abs((cell - 1) % 5 - (empty - 1) % 5) + std::abs((cell - 1) / 5 - (empty - 1) / 5);
        if (distance > farthest) {
            farthest = distance;
            far = cell;
        }
    }
    ASSERT_GE(farthest, 4);
    const int tile = TilesByTag()[size_t(far)];
    ClickCell(far);
    EXPECT_EQ(TilesByTag()[size_t(empty)], tile);
    EXPECT_EQ(form->EmptyCell(), far);
    EXPECT_FALSE(form->direction_sprite->Sprite()->Visible()) << "no arrow in this activity";
    ExpectBoardMatchesTiles();
}

TEST_F(Tscen8Test, SolvedByKeysAloneFromTheStartToTheNextExercise)
{
    OpenByKeys(1);
    SolveByJumps(true);
    EXPECT_FALSE(form->direction_sprite->Sprite()->Visible()) << "no arrow in this activity";
    ConfirmRightAndGoOnByKeys();
}

TEST_F(Tscen8Test, TheKangarooIsAButtonForTheKeys)
{
    OpenByKeys(1);
    // Tab from the tiles to the buttons: the kangaroo comes first, top left.
    PressKey(Qt::Key_Right);
    PressKey(Qt::Key_Tab);
    const TKVSprite* kangaroo = form->kangoeroe->Sprite();
    EXPECT_EQ(form->Keys().Around(), QRect(kangaroo->X(), kangaroo->Y(), kangaroo->Width(), kangaroo->Height()));
    const int helps = form->HelpCount;
    PressKey(Qt::Key_Space);
    EXPECT_EQ(form->HelpCount, helps + 1) << "as a click on it, it shows the picture again";
    EXPECT_EQ(form->Countdown().Phase, TModelCountdown::phHelp);
    EXPECT_FALSE(form->Keys().Visible()) << "the ring waits while the picture shows";
}

TEST_F(Tscen8Test, OnlyTheTilesOfTheSizeShowAfterALargerPuzzle)
{
    OpenWith({ true, false, false, true });
    // New exercises in the same form until a 3x4 one follows a 5x5 one.
    bool afterLarger = false;
    for (int exercise = 0; exercise < 30; ++exercise) {
        const int size = Size();
        if (size == 12 && afterLarger)
            break;
        afterLarger = size == 25;
        form->KVGameStateSequencer->JumpToGameState(gstGenerateExercise);
        ASSERT_TRUE(WaitUntil([&] { return form->Model()->Visible(); }));
        form->werksprite1Click();
        ASSERT_TRUE(WaitForPlay());
    }
    ASSERT_TRUE(afterLarger && Size() == 12);
    for (int number = 1; number <= 25; ++number) {
        EXPECT_EQ(form->Board().Piece(number)->Visible(), number <= 12) << number;
        if (number > 12) {
            EXPECT_FALSE(form->Board().Piece(number)->Enabled()) << number;
        }
    }
}

TEST_F(Tscen8Test, KangarooThroughHelpWrongAndRight)
{
    Open(1);
    EXPECT_TRUE(form->Kangaroo().FacingPlay());
    // During play a click on the kangaroo shows the picture and counts a help.
    ClickAt(KangarooCentre());
    EXPECT_FALSE(form->Kangaroo().FacingPlay());
    EXPECT_EQ(form->HelpCount, 1);
    EXPECT_TRUE(form->Model()->Visible());
    EXPECT_EQ(form->Countdown().Phase, TModelCountdown::phHelp);
    // While the picture shows, a click hides it at the next tick.
    form->Countdown().hulpknoptimer->SetInterval(50);
    ClickAt(KangarooCentre());
    EXPECT_TRUE(form->Kangaroo().FacingPlay());
    EXPECT_TRUE(form->Model()->Visible()) << "the display ends at the next tick";
    ASSERT_TRUE(WaitForPlay());
    EXPECT_FALSE(form->Model()->Visible());

    // A wrong answer: red while the failure sound runs, black when play resumes.
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return KangarooHas(TKangaroo::Red); }));
    EXPECT_EQ(form->ExerciseResult, 2);
    EXPECT_TRUE(form->Kangaroo().FacingPlay());
    ASSERT_TRUE(WaitForPlay());
    EXPECT_FALSE(KangarooHas(TKangaroo::Red));
    EXPECT_TRUE(KangarooHas(TKangaroo::Coat));

    // A right answer: green.
    SolveByJumps();
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return KangarooHas(TKangaroo::Green); }));
    EXPECT_EQ(form->ExerciseResult, 1);
    EXPECT_FALSE(KangarooHas(TKangaroo::Coat));
    EXPECT_EQ(form->Board().PieceOn(CornerCell()), form->TakenOutTile());
}

TEST_F(Tscen8Test, ARightAnswerPutsTheButtonsAwayUnderTheTimeBadge)
{
    Open(1);
    SolveByJumps();
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return form->wachtmuis->SpriteVisible(); }));
    EXPECT_FALSE(form->antwoordknop->Visible()) << "no greyed button shows through the time badge";
    EXPECT_FALSE(form->hulpknop->Visible());
    EXPECT_TRUE(KangarooHas(TKangaroo::Green));
    form->Update();
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity8-solved.png")));
    // The next exercise brings them back.
    ClickAt(QPoint(320, 200));
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
    EXPECT_TRUE(form->antwoordknop->Visible());
    EXPECT_TRUE(form->hulpknop->Visible());
}

TEST_F(Tscen8Test, UniformTilesAreRightInEachOthersCells)
{
    Open(1);
    SolveByJumps();
    // Exchange two tiles by jumps through the empty corner.
    const int corner = CornerCell();
    const int a = corner == 1 ? 2 : 1;
    const int b = a + 1 == corner ? a + 2 : a + 1;
    ClickCell(a);
    ClickCell(b);
    ClickCell(corner);
    ASSERT_EQ(TilesByTag()[size_t(a)], b);
    ASSERT_EQ(TilesByTag()[size_t(b)], a);
    ASSERT_EQ(form->EmptyCell(), corner);

    // Told apart, they are wrong ...
    form->Board().SetUniform(a, std::nullopt);
    form->Board().SetUniform(b, std::nullopt);
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult == 2; }));
    ASSERT_TRUE(WaitForPlay());
    // ... two plain tiles of one colour look alike and may change places.
    form->Board().SetUniform(a, TColor(0xFFFFFF));
    form->Board().SetUniform(b, TColor(0xFFFFFF));
    Confirm();
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult == 1; }));
}

TEST_F(Tscen8Test, Screenshot)
{
    Open(3, true);
    form->Update();
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity8.png")));
}

} // namespace
