// Runs the whole program in-process, headless, on the real data files, and
// plays it as a teacher and a child would: the menu, a session of colouring
// after a model, a right and a wrong answer, back to the menu and out; and
// a sliding and a jumping puzzle solved tile by tile.

#include "../activities/sliding_puzzle/SlidePlanner.h"
#include "../common/EventLoopWait.h"
#include "../platform/FormTestSupport.h"
#include "activities/colour_after_model/Tscen1.h"
#include "activities/common/TKVGameStateSequencer.h"
#include "activities/jumping_puzzle/Tscen8.h"
#include "activities/sliding_puzzle/Tscen7.h"
#include "app/TQuiloProgram.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "dialogs/TKVExitDialog.h"
#include "dialogs/TKVExitDialogForm.h"
#include "platform/TApplication.h"
#include "platform/TMouse.h"
#include "shell/THoofdscherm.h"
#include "shell/THoofdschermPictureList.h"
#include "shell/TMainForm.h"
#include "shell/TSession.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Generous limits: the machine may be busy with other builds.
constexpr int StateLimit = 15000;

// A click where the child points: the pointer moves there first, so that
// what follows the pointer (the wait-mouse) is where a real pointer would be.
void ClickAt(TForm& form, QPoint logical)
{
    TMouse::SetCursorPos(form, logical);
    Click(form, form.Presentation().LogicalToDevice(logical));
}

void ClickControl(TForm& form, TGraphicControl& control) { ClickAt(form, control.BoundsRect().center()); }

// The colour of a sprite's pixel under a form point.
TColor ColourAt(const TKVSprite& sprite, QPoint formPoint)
{
    return sprite.GetPixel(formPoint.x() - sprite.X(), formPoint.y() - sprite.Y());
}

QPoint SpriteCentre(const TKVSprite& sprite)
{
    return { sprite.Left() + sprite.Width() / 2, sprite.Top() + sprite.Height() / 2 };
}

// The running program's host, found as the application's main form.
TMainForm* Host() { return dynamic_cast<TMainForm*>(Application().MainForm()); }

Tscen1* ActivityForm() { return Host() ? dynamic_cast<Tscen1*>(Host()->CurrentScenForm()) : nullptr; }

THoofdscherm* Menu() { return Host() ? dynamic_cast<THoofdscherm*>(Host()->CurrentHoofdscherm()) : nullptr; }

TGameState State(Tscen1& form) { return form.GameState(); }

// The exercise waits for the child once the sequencer has entered the state
// and enabled the work picture.
bool WaitForInput(Tscen1& form)
{
    return WaitUntil([&] { return State(form) == gstWaitOnInput && form.WorkPicture()->Enabled(); }, StateLimit);
}

// Colours every region of the work picture after the model: for each colour
// point whose region differs, the pot of the model's colour, then the region.
void ColourLikeTheModel(Tscen1& form)
{
    for (int i = 0; i < form.ColorPointCount; ++i) {
        const TQuiloPoint point = form.ColorPoints[size_t(i)];
        const TColor wanted = ColourAt(*form.Model(), form.ModelPicturePoint(point.X, point.Y));
        const QPoint target = form.WorkPicturePoint(point.X, point.Y);
        if (ColourAt(*form.WorkPicture(), target) == wanted)
            continue;
        const int pot = form.PotOfColor(wanted);
        ASSERT_GT(pot, 0) << "no pot has the model's colour at point " << i;
        ClickAt(form, SpriteCentre(*form.Pot(pot)));
        ASSERT_EQ(form.CurrentPot, pot);
        ClickAt(form, target);
        ASSERT_EQ(ColourAt(*form.WorkPicture(), target), wanted) << "point " << i;
    }
}

// Paints the region of the first coloured point with a pot of another colour.
void ColourOneRegionWrong(Tscen1& form)
{
    for (int i = 0; i < form.ColorPointCount; ++i) {
        const TQuiloPoint point = form.ColorPoints[size_t(i)];
        const TColor wanted = ColourAt(*form.Model(), form.ModelPicturePoint(point.X, point.Y));
        if (wanted == Tscen1::White)
            continue;
        int wrongPot = 0;
        for (int pot = 1; pot <= form.PotCount && !wrongPot; ++pot)
            if (form.PotColor(pot) != wanted)
                wrongPot = pot;
        ASSERT_GT(wrongPot, 0);
        ClickAt(form, SpriteCentre(*form.Pot(wrongPot)));
        ClickAt(form, form.WorkPicturePoint(point.X, point.Y));
        return;
    }
    FAIL() << "the picture has no coloured region";
}

// Clicks the activity buttons of the menu until only Activity is selected.
void SelectOnly(THoofdscherm& menu, int activity)
{
    for (int n = 1; n <= TKVSessionParams::MaxScenario; ++n) {
        TKVSpeedButton* button = menu.ScenarioButtonFor(n);
        if (button && button->Down() != (n == activity))
            ClickControl(menu, *button);
    }
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(activity));
}

// The session, played inside the program's own message loop.
void PlaySession()
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    THoofdscherm& menu = *Menu();

    // A new user: the shipped options, with every activity the program has.
    EXPECT_TRUE(menu.SessionCopy().opt_picturecolors);
    EXPECT_NE(menu.SessionCopy().Scenarios & TKVSessionParams::Bit(1), 0U);
    EXPECT_TRUE(menu.ScenarioButtonFor(1)->Down());
    ASSERT_GT(menu.CheckListPictures->Count(), 0) << "the pictures are listed";
    // This session colours after a model only.
    SelectOnly(menu, 1);
    ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit)) << "Start works at once";
    ClickControl(menu, *menu.StartButton);

    ASSERT_TRUE(WaitUntil([] { return ActivityForm() != nullptr; }, StateLimit)) << "Start opens activity 1";
    EXPECT_EQ(Menu(), nullptr);
    Tscen1& form = *ActivityForm();
    ASSERT_TRUE(WaitForInput(form));
    const TSession& session = form.Session();
    const QString firstPicture = session.ActionParams->CurrPictureName;
    ASSERT_GT(form.ColorPointCount, 0);

    // A right answer: the success state, then the wait-mouse.
    ColourLikeTheModel(form);
    if (::testing::Test::HasFatalFailure())
        return;
    ClickControl(form, *form.antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form.ExerciseResult == 1; }, StateLimit)) << "the answer is judged right";
    ASSERT_TRUE(WaitUntil([&] { return form.wachtmuis->SpriteVisible() && form.ExerciseDone; }, StateLimit))
        << "the wait-mouse shows";

    // Its click starts the next exercise in the same form (only activity 1 runs).
    ClickAt(form, SpriteCentre(*form.wachtmuis->Sprite()));
    ASSERT_TRUE(WaitUntil([&] { return !form.wachtmuis->SpriteVisible(); }, StateLimit));
    ASSERT_TRUE(WaitForInput(form));
    EXPECT_EQ(ActivityForm(), &form);
    EXPECT_NE(session.ActionParams->CurrPictureName, firstPicture) << "a new exercise draws another picture";

    // A wrong answer blinks the region and the child tries again.
    ColourOneRegionWrong(form);
    if (::testing::Test::HasFatalFailure())
        return;
    ClickControl(form, *form.antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form.ExerciseResult == 2; }, StateLimit)) << "the answer is judged wrong";
    ASSERT_TRUE(WaitForInput(form));
    EXPECT_GE(form.BlinkCount(), 1);
    EXPECT_FALSE(form.wachtmuis->SpriteVisible());
    EXPECT_EQ(ActivityForm(), &form);

    // Esc goes back to the menu.
    SendKey(form, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && ActivityForm() == nullptr; }, StateLimit));
    EXPECT_TRUE(Menu()->ScenarioButtonFor(1)->Down()) << "the menu keeps the session's activities";

    // F10 asks the exit question; OK ends the program. The dialog runs its own
    // loop, so a separate timer answers it.
    TMainForm* host = Host();
    ASSERT_NE(host, nullptr);
    auto* answer = new QTimer(QCoreApplication::instance());
    QObject::connect(answer, &QTimer::timeout, [host, answer] {
        TKVExitDialogForm* dialog = host->ExitDialog() ? host->ExitDialog()->Form() : nullptr;
        if (dialog && dialog->isVisible()) {
            answer->stop();
            answer->deleteLater();
            dialog->ButtonOK->click();
        }
    });
    answer->start(20);
    SendKey(*Menu(), Qt::Key_F10, Qt::NoModifier, QString());
    EXPECT_TRUE(WaitUntil([] { return Application().Terminated(); }, StateLimit)) << "OK ends the program";
}

// Runs the program in-process and headless with a fresh user folder, and
// plays Script once the menu shows (the start-up is then done); whatever
// happens, the program is ended afterwards so that the test cannot hang.
void RunProgramPlaying(void (*script)())
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qunsetenv("QUILO_EXIT_AFTER_FIRST_PAINT");
    // The program finds its archives in its own folder, not the current one.
    const QString startedIn = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(startedIn); });
    ASSERT_TRUE(QDir::setCurrent(home.path()));

    bool played = false;
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, [&played, &start, script] {
        if (!Menu() || !Menu()->Visible())
            return;
        start.stop();
        script();
        played = !::testing::Test::HasFailure();
        Application().Terminate();
    });
    start.start(20);
    const int exitCode = TQuiloProgram::Run();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(played);
}

// The running activity form, when it is of class Form.
template <typename Form> Form* PuzzleForm()
{
    return Host() ? dynamic_cast<Form*>(Host()->CurrentScenForm()) : nullptr;
}

// From the menu, only activity Activity selected, Start; then the model is
// clicked away and the child's turn awaited.
template <typename Form> Form* StartOnly(int activity)
{
    THoofdscherm& menu = *Menu();
    SelectOnly(menu, activity);
    EXPECT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit));
    ClickControl(menu, *menu.StartButton);
    if (!WaitUntil([] { return PuzzleForm<Form>() != nullptr; }, StateLimit))
        return nullptr;
    Form& form = *PuzzleForm<Form>();
    EXPECT_TRUE(WaitUntil([&] { return form.Model()->Visible() && form.Model()->Enabled(); }, StateLimit));
    ClickAt(form, SpriteCentre(*form.Model()));
    const bool playing = WaitUntil(
        [&] {
            return form.GameState() == gstWaitOnInput && form.antwoordknop->Enabled() && !form.Animating()
                && form.TakenOutTile() != nullptr;
        },
        StateLimit);
    EXPECT_TRUE(playing) << "the model's display ends on a click";
    return playing ? &form : nullptr;
}

// The tile numbers cell by cell, read from the tiles' tags.
std::vector<int> TilesByTag(const Tscen7& form)
{
    std::vector<int> tiles(size_t(form.Geometry().Size() + 1));
    for (int cell = 1; cell <= form.Geometry().Size(); ++cell)
        if (const TKVSprite* tile = form.Board().PieceOn(cell))
            tiles[size_t(cell)] = int(tile->Tag);
    return tiles;
}

// Clicks the tile of Cell as the child would and waits for its move to end.
void ClickTile(Tscen7& form, int cell)
{
    const int empty = form.EmptyCell();
    ClickAt(form, SpriteCentre(*form.Board().PieceOn(cell)));
    ASSERT_TRUE(WaitUntil([&] { return form.EmptyCell() == cell && !form.Animating(); }, StateLimit))
        << "the tile of cell " << cell << " moves into cell " << empty;
}

// Confirms a solved puzzle and waits for the wait-mouse, then goes back to the menu.
void ConfirmRightAndLeave(Tscen7& form)
{
    ClickControl(form, *form.antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form.ExerciseResult == 1; }, StateLimit)) << "the answer is judged right";
    ASSERT_TRUE(WaitUntil([&] { return form.wachtmuis->SpriteVisible() && form.ExerciseDone; }, StateLimit));
    const int corner = Tscen7::CornerCell(form.Corner(), form.Geometry().Cols, form.Geometry().Rows);
    EXPECT_EQ(form.Board().PieceOn(corner), form.TakenOutTile()) << "the taken-out tile came home";
    SendKey(form, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
}

// A sliding puzzle and a jumping puzzle, each solved with clicks on the tiles.
void PlayPuzzles()
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    {
        Tscen7* form = StartOnly<Tscen7>(Tscen7::ScenarioNumber);
        ASSERT_NE(form, nullptr);
        const int corner = Tscen7::CornerCell(form->Corner(), form->Geometry().Cols, form->Geometry().Rows);
        const std::vector<int> clicks
            = SlidePlanner::Plan(form->Geometry().Cols, form->Geometry().Rows, TilesByTag(*form), corner);
        ASSERT_FALSE(clicks.empty());
        for (int cell : clicks) {
            ClickTile(*form, cell);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        ConfirmRightAndLeave(*form);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    Tscen8* form = StartOnly<Tscen8>(Tscen8::ScenarioNumber);
    ASSERT_NE(form, nullptr);
    const int size = form->Geometry().Size();
    const int corner = Tscen7::CornerCell(form->Corner(), form->Geometry().Cols, form->Geometry().Rows);
    // Any tile jumps: the one that belongs in the empty cell, or a stray one
    // into the empty corner.
    for (int guard = 0; guard < 3 * size; ++guard) {
        const std::vector<int> tiles = TilesByTag(*form);
        const int empty = form->EmptyCell();
        int next = 0;
        for (int cell = 1; cell <= size && !next; ++cell)
            if (empty != corner ? tiles[size_t(cell)] == empty
                                : tiles[size_t(cell)] != 0 && tiles[size_t(cell)] != cell)
                next = cell;
        if (!next)
            break;
        ClickTile(*form, next);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    ConfirmRightAndLeave(*form);
}

}

TEST(EndToEndTest, SessionFromTheMenuToTheEnd) { RunProgramPlaying(PlaySession); }

TEST(EndToEndTest, SlidingAndJumpingPuzzlesSolvedWithClicks) { RunProgramPlaying(PlayPuzzles); }
