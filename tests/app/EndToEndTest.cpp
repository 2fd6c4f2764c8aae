// Runs the whole program in-process, headless, on the real data files, and
// plays it as a teacher and a child would: the menu, a session of colouring
// after a model, a right and a wrong answer, back to the menu and out; and a
// session of the two picture puzzles, each solved by dragging every piece.

#include "../common/EventLoopWait.h"
#include "../platform/FormTestSupport.h"
#include "activities/colour_after_model/Tscen1.h"
#include "activities/common/TKVGameStateSequencer.h"
#include "activities/grid_puzzle/Tscen5.h"
#include "activities/mould_puzzle/Tscen6.h"
#include "activities/puzzle/TPuzzleIndicator.h"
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
#include "sprites/TKVSnapManager.h"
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
#include <set>
#include <vector>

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

// The session, played inside the program's own message loop.
void PlaySession()
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    THoofdscherm& menu = *Menu();

    // A new user: the shipped options, with the activities the program has.
    EXPECT_TRUE(menu.SessionCopy().opt_picturecolors);
    EXPECT_EQ(
        menu.SessionCopy().Scenarios, TKVSessionParams::Bit(1) | TKVSessionParams::Bit(5) | TKVSessionParams::Bit(6));
    // This session plays activity 1 alone.
    ClickControl(menu, *menu.ScenarioButtonFor(5));
    ClickControl(menu, *menu.ScenarioButtonFor(6));
    ASSERT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(1));
    EXPECT_TRUE(menu.ScenarioButtonFor(1)->Down());
    ASSERT_GT(menu.CheckListPictures->Count(), 0) << "the pictures are listed";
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

TPuzzleForm* PuzzleForm() { return Host() ? dynamic_cast<TPuzzleForm*>(Host()->CurrentScenForm()) : nullptr; }

// One click that lifts a piece where it shows, and one over the snap point
// Target that lets it go; the pointer moves between them as a hand would.
void CarryPiece(TPuzzleForm& form, QPoint grip, int target)
{
    ClickAt(form, grip);
    ASSERT_TRUE(form.KVSnapManager1->Dragging()) << "the click lifts the piece";
    const TKVSnapPoint& point = *form.Board().Point(target);
    const QPoint to(point.SnapX(), point.SnapY());
    TMouse::SetCursorPos(form, to);
    Move(form, form.Presentation().LogicalToDevice(to));
    ClickAt(form, to);
    ASSERT_FALSE(form.KVSnapManager1->Dragging());
}

// Where piece K can be taken: the centre of its own cell, which both kinds of
// piece always show.
QPoint Grip(const TPuzzleForm& form, int k)
{
    const TKVSprite& piece = *form.Board().Piece(k);
    const TPuzzleGeometry& g = form.Geometry();
    if (dynamic_cast<const Tscen6*>(&form))
        return { piece.X() + 25 + g.W() / 2, piece.Y() + 25 + g.H() / 2 };
    return SpriteCentre(piece);
}

TColor IndicatorCell(const TKVSpriteCreator& indicator, const TPuzzleGeometry& g, int cell)
{
    return indicator.Sprite()->GetPixel(16 * g.Column(cell) - 8, 16 * (g.Row(cell) + 1) - 8);
}

// Solves the puzzle on the screen: the model's display ended with a click,
// one wrong drop that the indicator shows red, then every piece dragged to
// its own cell of the empty grid, and the answer confirmed.
void SolvePuzzle(TPuzzleForm& form)
{
    ASSERT_TRUE(WaitUntil([&] { return form.GameState() == gstWaitOnInput; }, StateLimit));
    ClickAt(form, SpriteCentre(*form.Model()));
    ASSERT_TRUE(WaitUntil(
        [&] { return form.Countdown().Phase == TPuzzleCountdown::phPlay && form.antwoordknop->Enabled(); }, StateLimit))
        << "play starts after the scatter";
    const TPuzzleGeometry& g = form.Geometry();
    // The empty grid: the right one of the grid puzzle, the only one of the jigsaw.
    auto* grid = dynamic_cast<Tscen5*>(&form);
    const int first = grid ? grid->RightCell(1) : 1;
    TKVSpriteCreator& indicator = grid ? *grid->indicator_rechts : *dynamic_cast<Tscen6&>(form).indicator_links;

    CarryPiece(form, Grip(form, 2), first);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(IndicatorCell(indicator, g, 1), TPuzzleIndicator::WrongColor) << "a wrong drop shows red";
    // Piece 2 moves on from the wrong cell to its own first, then the rest follow.
    std::vector<int> order { 2 };
    for (int k = 1; k <= g.Size(); ++k)
        if (k != 2)
            order.push_back(k);
    for (int k : order) {
        CarryPiece(form, Grip(form, k), first + k - 1);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(form.Board().PieceOn(first + k - 1), form.Board().Piece(k)) << "piece " << k;
    }
    EXPECT_EQ(IndicatorCell(indicator, g, 1), TPuzzleIndicator::RightColor);
    ClickControl(form, *form.antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form.ExerciseResult == 1; }, StateLimit)) << "the puzzle is judged right";
    ASSERT_TRUE(WaitUntil([&] { return form.wachtmuis->SpriteVisible() && form.ExerciseDone; }, StateLimit));
}

// A session of the two puzzles: each is solved once, in the order the draw gives.
void PlayPuzzleSession()
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    THoofdscherm& menu = *Menu();
    // Only the two puzzles take part.
    const TKVSessionParams::TKVScenarios puzzles = TKVSessionParams::Bit(5) | TKVSessionParams::Bit(6);
    for (int n = 1; n <= 8; ++n)
        if (((menu.SessionCopy().Scenarios ^ puzzles) & TKVSessionParams::Bit(n)) != 0)
            ClickControl(menu, *menu.ScenarioButtonFor(n));
    ASSERT_EQ(menu.SessionCopy().Scenarios, puzzles);
    menu.SessionCopy().opt_score = true;
    ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit));
    ClickControl(menu, *menu.StartButton);

    std::set<int> solved;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(WaitUntil([] { return PuzzleForm() != nullptr; }, StateLimit)) << "a puzzle opens";
        TPuzzleForm& form = *PuzzleForm();
        const int scenario = dynamic_cast<Tscen5*>(&form) ? 5 : 6;
        SolvePuzzle(form);
        if (::testing::Test::HasFatalFailure())
            return;
        solved.insert(scenario);
        ClickAt(form, SpriteCentre(*form.wachtmuis->Sprite()));
        ASSERT_TRUE(WaitUntil([&] { return PuzzleForm() != &form; }, StateLimit)) << "the other puzzle follows";
    }
    EXPECT_EQ(solved, std::set<int>({ 5, 6 }));

    ASSERT_TRUE(WaitUntil([] { return PuzzleForm() != nullptr; }, StateLimit));
    SendKey(*PuzzleForm(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && PuzzleForm() == nullptr; }, StateLimit));
}

// Runs the program in-process around Script, which starts once the menu shows.
void RunProgramWith(const std::function<void()>& script)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qunsetenv("QUILO_EXIT_AFTER_FIRST_PAINT");
    const QString startedIn = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(startedIn); });
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    bool played = false;
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, [&] {
        if (!Menu() || !Menu()->Visible())
            return;
        start.stop();
        script();
        played = !::testing::Test::HasFailure();
        Application().Terminate();
    });
    start.start(20);
    EXPECT_EQ(TQuiloProgram::Run(), 0);
    EXPECT_TRUE(played);
}

}

TEST(EndToEndTest, BothPuzzlesSolvedByDraggingEveryPiece) { RunProgramWith(PlayPuzzleSession); }

TEST(EndToEndTest, SessionFromTheMenuToTheEnd) { RunProgramWith(PlaySession); }
