// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the whole program in-process, headless, on the real data files, and
// plays it as a teacher and a child would: the splash and the logo, the menu,
// a session of colouring after a model with a right and a wrong answer, the
// colouring editor and free colouring, spot the differences and colouring
// from memory, and the four puzzles, each solved as a child would; and every
// activity played from the menu to its next exercise with keys alone.

#include "../activities/common/KeyPlayer.h"
#include "../activities/puzzle/PuzzleKeysSupport.h"
#include "../activities/sliding_puzzle/SlidePlanner.h"
#include "../common/EventLoopWait.h"
#include "../common/PrivateHome.h"
#include "../platform/FormTestSupport.h"
#include "activities/colour_after_model/Tscen1.h"
#include "activities/colour_from_memory/Tscen4.h"
#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TScenFormQuilo.h"
#include "activities/common/TScenPicture.h"
#include "activities/free_colouring/Tscen2.h"
#include "activities/grid_puzzle/Tscen5.h"
#include "activities/jumping_puzzle/Tscen8.h"
#include "activities/mould_puzzle/Tscen6.h"
#include "activities/puzzle/TPuzzleIndicator.h"
#include "activities/sliding_puzzle/Tscen7.h"
#include "activities/spot_differences/Tscen3.h"
#include "app/TQuiloProgram.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TDrawingImport.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "data/TUserDataFolder.h"
#include "dialogs/TKVExitDialog.h"
#include "dialogs/TKVExitDialogForm.h"
#include "platform/ProgramVersion.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "platform/TFormWidget.h"
#include "platform/TMouse.h"
#include "platform/TPicturePrinter.h"
#include "platform/TTimer.h"
#include "records/TRecordKeeper.h"
#include "records/TRecordServerSettings.h"
#include "records/TRecordStore.h"
#include "shell/TChildPicker.h"
#include "shell/THoofdscherm.h"
#include "shell/THoofdschermKeyFocus.h"
#include "shell/THoofdschermPictureList.h"
#include "shell/TLogo.h"
#include "shell/TMainForm.h"
#include "shell/TSession.h"
#include "shell/TSetupProgForm.h"
#include "shell/TSplashForm.h"
#include "shell/TStartScreenTimes.h"
#include "sprites/TKVAnimationSprite.h"
#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <string_view>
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
        ASSERT_EQ(form.Pots().Current(), pot);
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
        for (int pot = 1; pot <= form.Pots().Count() && !wrongPot; ++pot)
            if (form.Pots().Color(pot) != wanted)
                wrongPot = pot;
        ASSERT_GT(wrongPot, 0);
        ClickAt(form, SpriteCentre(*form.Pot(wrongPot)));
        ClickAt(form, form.WorkPicturePoint(point.X, point.Y));
        return;
    }
    FAIL() << "the picture has no coloured region";
}

// Clicks the menu's activity buttons so that exactly Activities take part.
void TakePart(THoofdscherm& menu, std::initializer_list<int> activities)
{
    for (int n = 1; n <= 8; ++n) {
        TKVSpeedButton* button = menu.ScenarioButtonFor(n);
        const bool wanted = std::find(activities.begin(), activities.end(), n) != activities.end();
        if (button && button->Down() != wanted)
            ClickControl(menu, *button);
    }
}

Tscen2* FreeColouringForm() { return Host() ? dynamic_cast<Tscen2*>(Host()->CurrentScenForm()) : nullptr; }

bool WaitForInput(Tscen2& form)
{
    return WaitUntil([&] { return form.GameState() == gstWaitOnInput && form.Picture()->Enabled(); }, StateLimit);
}

// Paints the region of the first colour point with a pot of another colour
// than it has; returns the point's form position.
QPoint PaintFirstRegion(Tscen2& form)
{
    const TQuiloPoint point = form.ColorPoints[0];
    const QPoint target = form.PicturePoint(point.X, point.Y);
    const int pot = ColourAt(*form.Picture(), target) == form.Pots().Color(1) ? 2 : 1;
    ClickAt(form, SpriteCentre(*form.Pot(pot)));
    EXPECT_EQ(form.Pots().Current(), pot);
    ClickAt(form, target);
    EXPECT_EQ(ColourAt(*form.Picture(), target), form.Pots().Color(pot));
    return target;
}

// From the menu: the colouring editor (paint, print into a PDF file, save,
// Esc), then a session of free colouring with one right exercise, and back.
void PlayEditorAndFreeColouring(const QString& folder)
{
    THoofdscherm& menu = *Menu();
    ASSERT_TRUE(WaitUntil([&] { return menu.EditorSpeedButton->Enabled(); }, StateLimit)) << "the editor is offered";
    ClickControl(menu, *menu.EditorSpeedButton);
    ASSERT_TRUE(WaitUntil([] { return FreeColouringForm() != nullptr; }, StateLimit)) << "the editor opens";
    Tscen2& editor = *FreeColouringForm();
    EXPECT_TRUE(editor.EditorMode());
    ASSERT_TRUE(WaitForInput(editor));
    ASSERT_GT(editor.ColorPointCount, 0);
    PaintFirstRegion(editor);
    if (::testing::Test::HasFailure())
        return;

    const QString pdf = QDir(folder).filePath(QStringLiteral("picture.pdf"));
    const auto previous = TPicturePrinter::SetDialogResponder([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    ClickControl(editor, *editor.Panel().ButtonPrint);
    TPicturePrinter::SetDialogResponder(previous);
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "the picture is printed into the file";

    const QString picture = editor.Session().ActionParams->CurrPictureName;
    ClickControl(editor, *editor.Panel().ButtonSave);
    EXPECT_EQ(editor.Session().QuiloFiles().FileByName(picture)->Tag, 2) << "the user's colouring is kept";
    EXPECT_TRUE(QFileInfo::exists(QDir(editor.Session().QuiloFiles().UserFolder()).filePath(picture + ".pci.xml")));
    EXPECT_TRUE(editor.Session().QuiloFiles().UserFolder().startsWith(folder)) << "inside the user's data folder";
    EXPECT_TRUE(WaitUntil([&] { return editor.Panel().ButtonReset->Visible(); }, StateLimit));

    SendKey(editor, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && FreeColouringForm() == nullptr; }, StateLimit));

    // Free colouring alone: one exercise, always right.
    THoofdscherm& again = *Menu();
    TakePart(again, { 2 });
    ASSERT_EQ(again.SessionCopy().Scenarios, TKVSessionParams::Bit(2));
    ASSERT_TRUE(WaitUntil([&] { return again.StartButton->Enabled(); }, StateLimit));
    ClickControl(again, *again.StartButton);
    ASSERT_TRUE(WaitUntil([] { return FreeColouringForm() != nullptr; }, StateLimit)) << "Start opens activity 2";
    Tscen2& form = *FreeColouringForm();
    EXPECT_FALSE(form.EditorMode());
    ASSERT_TRUE(WaitForInput(form));
    PaintFirstRegion(form);
    ClickControl(form, *form.antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form.wachtmuis->SpriteVisible() && form.ExerciseDone; }, StateLimit));
    EXPECT_EQ(form.ExerciseResult, 1);
    ClickAt(form, SpriteCentre(*form.wachtmuis->Sprite()));
    ASSERT_TRUE(WaitForInput(form)) << "the next exercise of free colouring";

    SendKey(form, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && FreeColouringForm() == nullptr; }, StateLimit));
}

// The session, played inside the program's own message loop.
void PlaySession(const QString& folder)
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    THoofdscherm& menu = *Menu();

    // A new user: the shipped options, with every activity the program has;
    // this session colours after a model only.
    EXPECT_TRUE(menu.SessionCopy().opt_picturecolors);
    EXPECT_TRUE(menu.ScenarioButtonFor(1)->Down());
    TakePart(menu, { 1 });
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(1));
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

    PlayEditorAndFreeColouring(folder);
    if (::testing::Test::HasFatalFailure())
        return;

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

// Finds the differences as a child does, by looking: wherever the two
// pictures show different colours at the same place of the drawing, the
// left picture is chosen there (clicked, unless Choose says how), until the
// pictures agree everywhere.
void FindTheDifferences(Tscen3& form, const std::function<void(QPoint formPoint)>& choose = {})
{
    const QPoint origin = form.LeftPicturePoint(0, 0);
    const int width = form.LeftPicture()->Width();
    const int height = form.LeftPicture()->Height();
    for (int round = 0; round < Tscen3::MaxDifferences + 1; ++round) {
        bool found = false;
        for (int y = 1; y < height && !found; y += 3)
            for (int x = 1; x < width && !found; x += 3) {
                const TColor left = ColourAt(*form.LeftPicture(), origin + QPoint(x, y));
                const TColor right = ColourAt(*form.RightPicture(), form.RightPicturePoint(x, y));
                if (left == right || left == clBlack || right == clBlack)
                    continue;
                if (choose)
                    choose(origin + QPoint(x, y));
                else
                    ClickAt(form, origin + QPoint(x, y));
                if (::testing::Test::HasFatalFailure())
                    return;
                ASSERT_EQ(ColourAt(*form.LeftPicture(), origin + QPoint(x, y)), right);
                found = true;
            }
        if (!found)
            return;
    }
    FAIL() << "differences are still left";
}

TForm* PlayedForm() { return Host() ? Host()->CurrentScenForm() : nullptr; }

// Plays one exercise of whichever activity the host shows, right, and
// clicks the wait-mouse away.
void PlayOneExercise(TForm& shown)
{
    if (auto* differences = dynamic_cast<Tscen3*>(&shown)) {
        ASSERT_TRUE(WaitUntil(
            [&] { return differences->GameState() == gstWaitOnInput && differences->LeftPicture()->Enabled(); },
            StateLimit));
        ASSERT_GE(differences->Differences(), 1);
        FindTheDifferences(*differences);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(differences->Differences(), 0);
        ClickControl(shown, *differences->antwoordknop);
        ASSERT_TRUE(WaitUntil([&] { return differences->ExerciseResult == 1; }, StateLimit));
        ASSERT_TRUE(WaitUntil([&] { return differences->wachtmuis->SpriteVisible(); }, StateLimit));
        ClickAt(shown, SpriteCentre(*differences->wachtmuis->Sprite()));
        return;
    }
    auto* memory = dynamic_cast<Tscen4*>(&shown);
    ASSERT_NE(memory, nullptr) << "only activities 3 and 4 take part";
    // The model's time is shortened; the child waits it out.
    memory->hulpknoptimer->SetInterval(5);
    ASSERT_TRUE(WaitForInput(*memory));
    ASSERT_TRUE(memory->Model()->Visible());
    ASSERT_TRUE(WaitUntil([&] { return !memory->Model()->Visible() && memory->antwoordknop->Enabled(); }, StateLimit));
    ColourLikeTheModel(*memory);
    if (::testing::Test::HasFatalFailure())
        return;
    ClickControl(shown, *memory->antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return memory->ExerciseResult == 1; }, StateLimit));
    ASSERT_TRUE(WaitUntil([&] { return memory->wachtmuis->SpriteVisible(); }, StateLimit));
    ClickAt(shown, SpriteCentre(*memory->wachtmuis->Sprite()));
}

// A session of spotting differences and colouring from memory: the two
// activities alternate, and each is played once from the menu.
void PlayDifferencesAndMemory()
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    THoofdscherm& menu = *Menu();
    TakePart(menu, { 3, 4 });
    ASSERT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(3) | TKVSessionParams::Bit(4));
    ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit));
    ClickControl(menu, *menu.StartButton);

    ASSERT_TRUE(WaitUntil([] { return PlayedForm() != nullptr; }, StateLimit));
    TForm* first = PlayedForm();
    const bool differencesFirst = dynamic_cast<Tscen3*>(first) != nullptr;
    PlayOneExercise(*first);
    if (::testing::Test::HasFatalFailure())
        return;
    // Two activities take turns: the host now shows the other one.
    ASSERT_TRUE(WaitUntil([&] { return PlayedForm() != nullptr && PlayedForm() != first; }, StateLimit));
    TForm* second = PlayedForm();
    EXPECT_EQ(dynamic_cast<Tscen3*>(second) != nullptr, !differencesFirst);
    PlayOneExercise(*second);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(WaitUntil([&] { return PlayedForm() != nullptr && PlayedForm() != second; }, StateLimit));

    SendKey(*PlayedForm(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && PlayedForm() == nullptr; }, StateLimit));
    EXPECT_TRUE(TMouse::ClipRect() == std::nullopt);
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
    TakePart(menu, { activity });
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

// Moves the tile of Cell into the empty cell, as the child does.
using TTileMove = std::function<void(Tscen7& form, int cell)>;

// Slides the tiles home by the planner's moves.
void SolveSliding(Tscen7& form, const TTileMove& move)
{
    const int corner = Tscen7::CornerCell(form.Corner(), form.Geometry().Cols, form.Geometry().Rows);
    const std::vector<int> moves
        = SlidePlanner::Plan(form.Geometry().Cols, form.Geometry().Rows, TilesByTag(form), corner);
    ASSERT_FALSE(moves.empty());
    for (int cell : moves) {
        move(form, cell);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Any tile jumps: the one that belongs in the empty cell, or a stray one
// into the empty corner.
void SolveJumping(Tscen8& form, const TTileMove& move)
{
    const int size = form.Geometry().Size();
    const int corner = Tscen7::CornerCell(form.Corner(), form.Geometry().Cols, form.Geometry().Rows);
    for (int guard = 0; guard < 3 * size; ++guard) {
        const std::vector<int> tiles = TilesByTag(form);
        const int empty = form.EmptyCell();
        int next = 0;
        for (int cell = 1; cell <= size && !next; ++cell)
            if (empty != corner ? tiles[size_t(cell)] == empty
                                : tiles[size_t(cell)] != 0 && tiles[size_t(cell)] != cell)
                next = cell;
        if (!next)
            return;
        move(form, next);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A sliding puzzle and a jumping puzzle, each solved with clicks on the tiles.
void PlayPuzzles()
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    {
        Tscen7* form = StartOnly<Tscen7>(Tscen7::ScenarioNumber);
        ASSERT_NE(form, nullptr);
        SolveSliding(*form, ClickTile);
        if (::testing::Test::HasFatalFailure())
            return;
        ConfirmRightAndLeave(*form);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    Tscen8* form = StartOnly<Tscen8>(Tscen8::ScenarioNumber);
    ASSERT_NE(form, nullptr);
    SolveJumping(*form, ClickTile);
    if (::testing::Test::HasFatalFailure())
        return;
    ConfirmRightAndLeave(*form);
}

TPuzzleForm* AnyPuzzleForm() { return Host() ? dynamic_cast<TPuzzleForm*>(Host()->CurrentScenForm()) : nullptr; }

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
// one wrong drop that the indicator shows red (when some piece does not fit
// the first cell), then every piece dragged to its own cell of the empty
// grid, and the answer confirmed.
void SolvePuzzle(TPuzzleForm& form)
{
    ASSERT_TRUE(WaitUntil([&] { return form.GameState() == gstWaitOnInput; }, StateLimit));
    ClickAt(form, SpriteCentre(*form.Model()));
    ASSERT_TRUE(WaitUntil(
        [&] { return form.Countdown().Phase == TModelCountdown::phPlay && form.antwoordknop->Enabled(); }, StateLimit))
        << "play starts after the scatter";
    const TPuzzleGeometry& g = form.Geometry();
    // The empty grid: the right one of the grid puzzle, the only one of the jigsaw.
    auto* grid = dynamic_cast<Tscen5*>(&form);
    const int first = grid ? grid->RightCell(1) : 1;
    TKVSpriteCreator& indicator = grid ? *grid->indicator_rechts : *dynamic_cast<Tscen6&>(form).indicator_links;

    // A piece that is wrong on the first cell: one that no uniform piece
    // like the first can stand in for. A picture whose pieces all look alike
    // has none, and no wrong drop is made.
    int wrong = 2;
    while (wrong < g.Size() && form.Board().RightFor(form.Board().Piece(wrong), 1))
        ++wrong;
    if (!form.Board().RightFor(form.Board().Piece(wrong), 1)) {
        CarryPiece(form, Grip(form, wrong), first);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(IndicatorCell(indicator, g, 1), TPuzzleIndicator::WrongColor) << "a wrong drop shows red";
    }
    // The wrong piece moves on to its own cell first, then the rest follow.
    std::vector<int> order { wrong };
    for (int k = 1; k <= g.Size(); ++k)
        if (k != wrong)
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
    TakePart(menu, { 5, 6 });
    ASSERT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(5) | TKVSessionParams::Bit(6));
    menu.SessionCopy().opt_score = true;
    ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit));
    ClickControl(menu, *menu.StartButton);

    std::set<int> solved;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(WaitUntil([] { return AnyPuzzleForm() != nullptr; }, StateLimit)) << "a puzzle opens";
        TPuzzleForm& form = *AnyPuzzleForm();
        const int scenario = dynamic_cast<Tscen5*>(&form) ? 5 : 6;
        SolvePuzzle(form);
        if (::testing::Test::HasFatalFailure())
            return;
        solved.insert(scenario);
        ClickAt(form, SpriteCentre(*form.wachtmuis->Sprite()));
        ASSERT_TRUE(WaitUntil([&] { return AnyPuzzleForm() != &form; }, StateLimit)) << "the other puzzle follows";
    }
    EXPECT_EQ(solved, std::set<int>({ 5, 6 }));

    ASSERT_TRUE(WaitUntil([] { return AnyPuzzleForm() != nullptr; }, StateLimit));
    SendKey(*AnyPuzzleForm(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && AnyPuzzleForm() == nullptr; }, StateLimit));
}

// A drawing as a teacher might make one: a castle of thick black lines with
// a gate, two windows and a flag.
const char* const CastleDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="560">
  <g fill="none" stroke="black" stroke-width="8" stroke-linejoin="round">
    <path d="M60 520 V200 H130 V250 H200 V200 H400 V250 H470 V200 H540 V520 Z"/>
    <path d="M250 520 V400 Q300 330 350 400 V520"/>
    <rect x="120" y="300" width="70" height="70"/>
    <rect x="410" y="300" width="70" height="70"/>
    <path d="M300 200 V60 L400 95 L300 130"/>
  </g>
</svg>)";

// The teacher adds a drawing of their own in the teacher options, allows
// only 5x5 puzzles, and lets only the new picture take part; it is then
// coloured after its model and judged right, opens in the editor as the
// user's own, and is cut into a 5x5 grid puzzle that is solved.
void PlayAnAddedDrawing(const QString& home)
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    THoofdscherm& menu = *Menu();
    TQuiloFiles& files = Host()->Session().QuiloFiles();
    const QString drawingFile = home + QStringLiteral("/my castle.svg");
    QFile file(drawingFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(CastleDrawing) > 0);
    file.close();
    const TDrawingImport::TResult drawing = TDrawingImport::FromFile(drawingFile);
    ASSERT_EQ(drawing.Error, TDrawingImport::TError::None);
    const int count = int(drawing.Points.size());
    ASSERT_NE(Host()->Session().OptionsForm, nullptr);
    TSetupProgForm& options = *Host()->Session().OptionsForm;
    options.SetFileChooser([&](auto...) { return drawingFile; });
    QStringList messages;
    const auto previous = SetMessageDlgResponder([&](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        messages << text;
        return mrOk;
    });
    const auto restore = qScopeGuard([&] { SetMessageDlgResponder(previous); });
    QTimer teacher;
    QObject::connect(&teacher, &QTimer::timeout, [&] {
        if (!options.isVisible())
            return;
        teacher.stop();
        options.AddDrawingButtonClick();
        // The teacher leaves only the 5x5 puzzle ticked, whatever was ticked before.
        for (const char* size : { "cb5x5", "cb3x4", "cb4x4", "cb4x5" }) {
            auto* box = options.findChild<QCheckBox*>(QString::fromLatin1(size));
            if (box->isChecked() != (size == std::string_view("cb5x5")))
                box->click();
        }
        options.SaveButtonClick();
        options.accept();
    });
    teacher.start(20);
    ClickControl(menu, *menu.SettingsButton);
    ASSERT_TRUE(WaitUntil([&] { return !options.isVisible(); }, StateLimit));
    ASSERT_EQ(messages.size(), 1) << "only the notice of the new picture";
    const QString name = QStringLiteral("my castle");
    ASSERT_GE(files.IndexOfName(name), 0) << messages.join('\n').toStdString();
    EXPECT_TRUE(menu.SessionCopy().optpuzz_5x5 && !menu.SessionCopy().optpuzz_3x4) << "only 5x5 puzzles";

    ASSERT_TRUE(WaitUntil([&] { return menu.ButtonSelectNone->Enabled(); }, StateLimit));
    ClickControl(menu, *menu.ButtonSelectNone);
    menu.CheckListPictures->SetItemIndex(menu.CheckListPictures->IndexOfObject(files.IndexOfName(name)));
    menu.CheckListPictures->ToggleSelected();
    ASSERT_TRUE(files.HasEnoughItems(1) && !files.HasEnoughItems(2)) << "only the new picture takes part";

    TakePart(menu, { 1 });
    ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit));
    ClickControl(menu, *menu.StartButton);
    ASSERT_TRUE(WaitUntil([] { return ActivityForm() != nullptr; }, StateLimit));
    Tscen1& form = *ActivityForm();
    ASSERT_TRUE(WaitForInput(form));
    EXPECT_EQ(form.Session().ActionParams->CurrPictureName, name);
    EXPECT_EQ(form.ColorPointCount, count);
    ColourLikeTheModel(form);
    if (::testing::Test::HasFatalFailure())
        return;
    ClickControl(form, *form.antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form.ExerciseResult == 1; }, StateLimit)) << "the answer is judged right";
    SendKey(form, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && ActivityForm() == nullptr; }, StateLimit));

    ClickControl(*Menu(), *Menu()->EditorSpeedButton);
    ASSERT_TRUE(WaitUntil([] { return FreeColouringForm() != nullptr; }, StateLimit)) << "the editor opens";
    Tscen2& editor = *FreeColouringForm();
    ASSERT_TRUE(WaitForInput(editor));
    EXPECT_EQ(editor.Session().ActionParams->CurrPictureName, name);
    EXPECT_EQ(editor.ColorPointCount, count);
    EXPECT_TRUE(WaitUntil([&] { return editor.Panel().ButtonReset->Visible(); }, StateLimit))
        << "a picture of the user's own";
    EXPECT_TRUE(SaveFormScreenshot(editor, QStringLiteral("imported-drawing-editor.png")));
    SendKey(editor, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && FreeColouringForm() == nullptr; }, StateLimit));

    TakePart(*Menu(), { 5 });
    ASSERT_TRUE(WaitUntil([] { return Menu()->StartButton->Enabled(); }, StateLimit));
    ClickControl(*Menu(), *Menu()->StartButton);
    ASSERT_TRUE(WaitUntil([] { return PuzzleForm<Tscen5>() != nullptr; }, StateLimit)) << "the grid puzzle opens";
    Tscen5& puzzle = *PuzzleForm<Tscen5>();
    EXPECT_EQ(puzzle.Geometry().Cols, 5);
    EXPECT_EQ(puzzle.Geometry().Rows, 5);
    EXPECT_EQ(puzzle.Session().ActionParams->CurrPictureName, name);
    SolvePuzzle(puzzle);
    if (::testing::Test::HasFatalFailure())
        return;
    SendKey(puzzle, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && AnyPuzzleForm() == nullptr; }, StateLimit));
}

TScenFormQuilo* AnyActivityForm()
{
    return Host() ? dynamic_cast<TScenFormQuilo*>(Host()->CurrentScenForm()) : nullptr;
}

// The teacher leaves every other picture of the list out, lets all
// activities take part and keeps the choice with the floppy, as the teacher
// options' Save keeps it. Returns the names left out.
QSet<QString> LeaveEveryOtherPictureOut()
{
    THoofdscherm& menu = *Menu();
    TQuiloFiles& files = Host()->Session().QuiloFiles();
    THoofdschermPictureList& list = *menu.CheckListPictures;
    QSet<QString> excluded;
    for (int line = 0; line < list.Count(); line += 2) {
        list.SetItemIndex(line);
        list.ToggleSelected();
        excluded.insert(files.ItemName(list.ItemObject(line)));
    }
    EXPECT_EQ(files.ExcludedCount(), excluded.size());
    TakePart(menu, { 1, 2, 3, 4, 5, 6, 7, 8 });
    ClickControl(menu, *menu.SaveSettingsButton);
    EXPECT_TRUE(menu.SavedLabel->Visible()) << "the choice is saved";
    return excluded;
}

// At the next start, sessions from the menu run through every activity, each
// exercise ending as a right answer does and the wait-mouse clicked away;
// not one exercise shows a picture that was left out.
void PlayWithout(const QSet<QString>& excluded)
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    TQuiloFiles& files = Host()->Session().QuiloFiles();
    for (const QString& name : excluded)
        ASSERT_TRUE(files.IsItemExcluded(files.IndexOfName(name))) << "the start left " << qPrintable(name) << " in";
    // Without the success sounds a right answer goes on at once.
    Host()->Settings().SetActionSoundsEnabled(false);
    constexpr int Sessions = 2;
    constexpr int ExercisesPerSession = 16;
    std::set<int> activities;
    QSet<QString> shown;
    for (int session = 0; session < Sessions; ++session) {
        THoofdscherm& menu = *Menu();
        ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit));
        ClickControl(menu, *menu.StartButton);
        for (int exercise = 0; exercise < ExercisesPerSession; ++exercise) {
            ASSERT_TRUE(WaitUntil(
                [] {
                    TScenFormQuilo* form = AnyActivityForm();
                    return form && form->GameState() == gstWaitOnInput && form->HasExercise() && !form->ExerciseDone;
                },
                StateLimit))
                << "exercise " << exercise << " of session " << session;
            TScenFormQuilo& form = *AnyActivityForm();
            const QString picture = form.Session().ActionParams->CurrPictureName;
            const int activity = form.Session().ActionParams->Scenario;
            EXPECT_FALSE(excluded.contains(picture))
                << "activity " << activity << " shows " << qPrintable(picture) << ", which was left out";
            activities.insert(activity);
            shown.insert(picture);
            form.ExerciseResult = 1;
            form.KVGameStateSequencer->JumpToGameState(gstIsSuccess);
            ASSERT_TRUE(WaitUntil([&] { return form.wachtmuis->SpriteVisible() && form.ExerciseDone; }, StateLimit));
            ClickAt(form, SpriteCentre(*form.wachtmuis->Sprite()));
        }
        ASSERT_TRUE(WaitUntil([] { return AnyActivityForm() != nullptr; }, StateLimit));
        SendKey(*AnyActivityForm(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && AnyActivityForm() == nullptr; }, StateLimit));
    }
    EXPECT_EQ(activities, std::set<int>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_GE(shown.size(), 5) << "the draw went over many pictures";
}

// Notes which of the start screens have been on screen, and whether the
// logo still is.
class TStartScreenWatcher : public QObject {
public:
    bool SplashShown = false;
    bool SplashPlayedToItsEnd = false;
    bool LogoShown = false;
    bool LogoOpen = false;
    QString LogoVersion;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = dynamic_cast<TFormWidget*>(watched);
        TForm* form = widget ? widget->Form() : nullptr;
        if (auto* splash = dynamic_cast<TSplashForm*>(form)) {
            if (event->type() == QEvent::Paint)
                SplashShown = true;
            else if (event->type() == QEvent::Hide)
                SplashPlayedToItsEnd = splash->KVAnimationSprite1->PlayState() == TKVAnimationSprite::TPlayState::Ended
                    && !splash->AnimationBusy();
        }
        if (auto* logo = dynamic_cast<TLogo*>(form)) {
            if (event->type() == QEvent::Show) {
                LogoShown = true;
                LogoOpen = true;
            } else if (event->type() == QEvent::Hide) {
                LogoOpen = false;
                LogoVersion = logo->VersieLabel->Caption();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs the program in-process and headless with the user's folders and the
// options folder in Home, and plays Script once the menu shows (the start-up
// is then done); whatever happens, the program is ended afterwards so that
// the test cannot hang.
// The picker over the menu, once Start has shown it.
TChildPicker* Picker()
{
    if (!Menu())
        return nullptr;
    for (TForm* child : Menu()->ChildForms())
        if (auto* picker = dynamic_cast<TChildPicker*>(child); picker && picker->Visible())
            return picker;
    return nullptr;
}

// With the question on, Start shows the picker and the child taps their
// button; the activity then opens.
void StartAs(const QString& name)
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    THoofdscherm& menu = *Menu();
    ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit));
    ClickControl(menu, *menu.StartButton);
    ASSERT_TRUE(WaitUntil([] { return Picker() != nullptr; }, StateLimit)) << "Start asks who is playing";
    TChildPicker& picker = *Picker();
    const auto& buttons = picker.ChildButtons();
    const auto button
        = std::find_if(buttons.begin(), buttons.end(), [&](const TKVSpeedButton* b) { return b->Caption() == name; });
    ASSERT_NE(button, buttons.end()) << name.toStdString();
    ClickControl(picker, **button);
    ASSERT_TRUE(WaitUntil([] { return ActivityForm() != nullptr; }, StateLimit));
}

// A child picked on the picker plays: a right answer, a wrong one left with
// Esc, and one still running when the program closes.
void PlayAsAChosenChild()
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    TRecordStore* record = Host()->Session().RecordStore;
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->Problem(), QString());
    record->AddChild(QStringLiteral("Noor"), 6);
    THoofdscherm& menu = *Menu();
    menu.SessionCopy().opt_askchild = true;
    TakePart(menu, { 1 });

    StartAs(QStringLiteral("Noor"));
    if (::testing::Test::HasFatalFailure())
        return;
    Tscen1* form = ActivityForm();
    ASSERT_TRUE(WaitForInput(*form));
    ColourLikeTheModel(*form);
    if (::testing::Test::HasFatalFailure())
        return;
    ClickControl(*form, *form->antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form->wachtmuis->SpriteVisible() && form->ExerciseDone; }, StateLimit));
    ClickAt(*form, SpriteCentre(*form->wachtmuis->Sprite()));
    ASSERT_TRUE(WaitForInput(*form));
    ColourOneRegionWrong(*form);
    if (::testing::Test::HasFatalFailure())
        return;
    ClickControl(*form, *form->antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult == 2; }, StateLimit));
    ASSERT_TRUE(WaitForInput(*form));
    SendKey(*form, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && ActivityForm() == nullptr; }, StateLimit));

    StartAs(QStringLiteral("Noor"));
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(WaitForInput(*ActivityForm()));
}

bool RunProgramIn(const QString& home, const std::function<void(const QString& home)>& script)
{
    // The user's colourings and the teacher's options stay in the test's home.
    const PrivateHome privateHome(home, QCoreApplication::applicationDirPath());
    if (!privateHome.Ready())
        return false;
    qunsetenv("QUILO_EXIT_AFTER_FIRST_PAINT");
    // The program finds its archives in its own folder, not the current one.
    const QString startedIn = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(startedIn); });
    if (!QDir::setCurrent(home))
        return false;
    // The splash and the logo are shown, only shorter.
    qputenv(TStartScreenTimes::Variable, "1");
    const auto fullLength = qScopeGuard([] { qunsetenv(TStartScreenTimes::Variable); });
    TStartScreenWatcher screens;
    qApp->installEventFilter(&screens);
    const auto unwatch = qScopeGuard([&screens] { qApp->removeEventFilter(&screens); });
    bool played = false;
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, [&] {
        // The start-up is done once the menu shows and the logo has gone.
        if (!Menu() || !Menu()->Visible() || !screens.LogoShown || screens.LogoOpen)
            return;
        start.stop();
        script(home);
        played = !::testing::Test::HasFailure();
        Application().Terminate();
    });
    start.start(20);
    EXPECT_EQ(TQuiloProgram::Run(), 0);
    EXPECT_TRUE(screens.SplashShown);
    EXPECT_TRUE(screens.SplashPlayedToItsEnd);
    EXPECT_TRUE(screens.LogoShown);
    EXPECT_EQ(screens.LogoVersion, QStringLiteral("version ") + QString::fromLatin1(ProgramVersion));
    return played;
}

// The same with a fresh home.
bool RunProgramWith(const std::function<void(const QString& home)>& script)
{
    QTemporaryDir home;
    return home.isValid() && RunProgramIn(home.path(), script);
}

}

TEST(EndToEndTest, SessionFromTheMenuToTheEnd) { EXPECT_TRUE(RunProgramWith(PlaySession)); }

TEST(EndToEndTest, SpotTheDifferencesAndColourFromMemory)
{
    EXPECT_TRUE(RunProgramWith([](const QString&) { PlayDifferencesAndMemory(); }));
}

TEST(EndToEndTest, SlidingAndJumpingPuzzlesSolvedWithClicks)
{
    EXPECT_TRUE(RunProgramWith([](const QString&) { PlayPuzzles(); }));
}

TEST(EndToEndTest, BothPuzzlesSolvedByDraggingEveryPiece)
{
    EXPECT_TRUE(RunProgramWith([](const QString&) { PlayPuzzleSession(); }));
}

TEST(EndToEndTest, TeacherAddsADrawingThatEveryActivityUses)
{
    EXPECT_TRUE(RunProgramWith([](const QString& home) { PlayAnAddedDrawing(home); }));
}

TEST(EndToEndTest, TheChosenChildsExercisesAreInTheRecordAfterTheProgramCloses)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(RunProgramIn(home.path(), [](const QString&) { PlayAsAChosenChild(); }));

    // The program is gone; its database in the user's data folder has the rows.
    const PrivateHome again(home.path(), QCoreApplication::applicationDirPath());
    TRecordKeeper keeper(TUserDataFolder::Path() + u'/' + TRecordKeeper::FileName, TRecordServerSettings {});
    ASSERT_EQ(keeper.Problem(), QString());
    const auto children = keeper.Children();
    ASSERT_EQ(children.size(), 1u) << "nobody else was made: the child was chosen";
    const auto rows = keeper.Exercises({});
    ASSERT_EQ(rows.size(), 3u);
    for (const TExerciseRecord& row : rows) {
        EXPECT_EQ(row.ChildId, children.front().Id);
        EXPECT_EQ(row.Activity, 1);
        EXPECT_FALSE(row.Picture.isEmpty());
    }
    EXPECT_TRUE(rows[0].Solved);
    EXPECT_EQ(rows[0].WrongTries, 0);
    EXPECT_FALSE(rows[1].Solved) << "left with Esc";
    EXPECT_EQ(rows[1].WrongTries, 1);
    EXPECT_FALSE(rows[2].Solved) << "the program closed";
    EXPECT_LE(rows[0].Ended, rows[1].Ended);
}

TEST(EndToEndTest, PicturesLeftOutOnTheMenuNeverComeUp)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QSet<QString> excluded;
    ASSERT_TRUE(RunProgramIn(home.path(), [&](const QString&) { excluded = LeaveEveryOtherPictureOut(); }));
    ASSERT_FALSE(excluded.isEmpty());
    EXPECT_TRUE(RunProgramIn(home.path(), [&](const QString&) { PlayWithout(excluded); }));
}

namespace {

// Counts the presses and touches that reach the program's windows: a run
// played by keys alone must have none.
class TPointerPressCounter : public QObject {
public:
    int Presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::Wheel:
            ++Presses;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

void KeyOn(TForm& form, int key, const QString& text = {}) { SendKey(form, key, Qt::NoModifier, text); }

// From the menu by keys alone: no activity (X), the ring to the activity's
// button (Tab, then the arrows: 1 to 4 on the left, 5 to 8 on the right),
// Space ticks it, Enter starts. Returns the activity's form once it shows.
TScenFormQuilo* StartByKeys(int activity)
{
    if (!WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit))
        return nullptr;
    THoofdscherm& menu = *Menu();
    KeyOn(menu, Qt::Key_X, QStringLiteral("x"));
    KeyOn(menu, Qt::Key_Tab);
    if (activity > 4)
        KeyOn(menu, Qt::Key_Right);
    for (int row = 1; row <= (activity - 1) % 4; ++row)
        KeyOn(menu, Qt::Key_Down);
    EXPECT_EQ(menu.KeyFocus().Focused(), menu.ScenarioButtonFor(activity));
    KeyOn(menu, Qt::Key_Space);
    EXPECT_TRUE(WaitUntil([&] { return !menu.PushedButton() && menu.StartButton->Enabled(); }, StateLimit));
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(activity));
    KeyOn(menu, Qt::Key_Return, QStringLiteral("\r"));
    const bool shown = WaitUntil(
        [&] {
            TScenFormQuilo* form = AnyActivityForm();
            return form && form->Session().ActionParams->Scenario == activity && form->HasExercise();
        },
        StateLimit);
    return shown ? AnyActivityForm() : nullptr;
}

// Enter confirms the answer, which must be right, and a key sends the
// wait-mouse away: the next exercise of the same activity begins.
void ConfirmByKeysAndGoOn(TScenFormQuilo& form)
{
    form.ExerciseResult = 0;
    KeyOn(form, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(WaitUntil([&] { return form.ExerciseResult != 0; }, StateLimit)) << "Enter confirms";
    ASSERT_EQ(form.ExerciseResult, 1) << "the answer is judged right";
    ASSERT_TRUE(WaitUntil([&] { return form.wachtmuis->SpriteVisible() && form.ExerciseDone; }, StateLimit));
    KeyOn(form, Qt::Key_Space, QStringLiteral(" "));
    ASSERT_TRUE(WaitUntil([&] { return !form.ExerciseDone && form.GameState() == gstWaitOnInput; }, StateLimit))
        << "the next exercise begins";
    EXPECT_EQ(AnyActivityForm(), &form);
}

// The puzzle's model shows until Space; then the pieces can be played.
void EndModelByKeys(TPuzzleForm& form)
{
    ASSERT_TRUE(WaitUntil([&] { return form.Model()->Visible() && form.Model()->Enabled(); }, StateLimit));
    KeyOn(form, Qt::Key_Space, QStringLiteral(" "));
    ASSERT_TRUE(WaitUntil(
        [&] { return form.Countdown().Phase == TModelCountdown::phPlay && form.antwoordknop->Enabled(); }, StateLimit))
        << "Space ends the model's display";
}

// The ring to the tile of Cell, Space, and the move waited out.
void KeyTile(Tscen7& form, int cell)
{
    ASSERT_TRUE(PuzzleKeys::FocusOn(form, 0, form.PieceNumber(form.Board().PieceOn(cell))));
    KeyOn(form, Qt::Key_Space, QStringLiteral(" "));
    ASSERT_TRUE(WaitUntil([&] { return form.EmptyCell() == cell && !form.Animating(); }, StateLimit))
        << "the tile of cell " << cell << " moves";
}

// Every piece lifted with the ring and Space, carried with the arrows to its
// cell of the empty grid and let go with Space.
void AssembleByKeys(TPuzzleForm& form)
{
    const int size = form.Geometry().Size();
    auto* grid = dynamic_cast<Tscen5*>(&form);
    // The keys' groups: the board's own cells, then the second grid or the tray.
    const auto groupOf = [size](int point) { return point <= size ? 0 : 1; };
    for (int k = 1; k <= size; ++k) {
        TKVSprite* piece = form.Board().Piece(k);
        const int target = grid ? grid->RightCell(k) : k;
        ASSERT_TRUE(PuzzleKeys::FocusOn(form, groupOf(form.Board().PointOf(piece)), k)) << "piece " << k;
        KeyOn(form, Qt::Key_Space, QStringLiteral(" "));
        ASSERT_TRUE(form.KVSnapManager1->Dragging()) << "Space lifts piece " << k;
        ASSERT_TRUE(PuzzleKeys::FocusOn(form, groupOf(target), target)) << "cell " << target;
        KeyOn(form, Qt::Key_Space, QStringLiteral(" "));
        ASSERT_EQ(form.Board().PieceOn(target), piece) << "Space drops piece " << k;
    }
}

// Where a form point lies on a picture's image, as the keys' regions count it.
QPoint ImagePoint(const TKVSprite& picture, QPoint formPoint) { return formPoint - TScenPicture::ImageOrigin(picture); }

// Colours the work picture after the model (shown, or remembered once it
// hid), every pot and region chosen with the ring.
void ColourAfterModelByKeys(Tscen1& form)
{
    if (auto* memory = dynamic_cast<Tscen4*>(&form)) {
        // The model's time is shortened; the child waits it out.
        memory->hulpknoptimer->SetInterval(5);
        ASSERT_TRUE(
            WaitUntil([&] { return !memory->Model()->Visible() && memory->antwoordknop->Enabled(); }, StateLimit));
    }
    KeyPlayer keys(form);
    ASSERT_TRUE(keys.ColourByKeys(
        *form.WorkPicture(),
        [&](const TQuiloPoint& p) { return ImagePoint(*form.WorkPicture(), form.WorkPicturePoint(p.X, p.Y)); },
        [&](const TQuiloPoint& p) { return ColourAt(*form.Model(), form.ModelPicturePoint(p.X, p.Y)); }));
}

// Solves the exercise on the screen by keys alone, as far as it is ready to confirm.
void SolveByKeys(TScenFormQuilo& form)
{
    if (auto* model = dynamic_cast<Tscen1*>(&form)) {
        ASSERT_TRUE(WaitForInput(*model));
        ColourAfterModelByKeys(*model);
        return;
    }
    if (auto* free = dynamic_cast<Tscen2*>(&form)) {
        // Free colouring is always right: one region painted with another pot.
        ASSERT_TRUE(WaitForInput(*free));
        KeyPlayer keys(*free);
        const TQuiloPoint point = free->ColorPoints[0];
        const QPoint at = free->PicturePoint(point.X, point.Y);
        const int pot = ColourAt(*free->Picture(), at) == free->Pots().Color(1) ? 2 : 1;
        ASSERT_TRUE(keys.ChoosePot(pot));
        ASSERT_TRUE(keys.PaintAt(*free->Picture(), ImagePoint(*free->Picture(), at)));
        EXPECT_EQ(ColourAt(*free->Picture(), at), free->Pots().Color(pot));
        // Enter has no meaning of its own here: it acts on the ring, put on
        // the confirm button.
        ASSERT_TRUE(keys.GoToGroup(TColouringForm::kgButtons));
        ASSERT_EQ(free->Keys().Around(), free->antwoordknop->BoundsRect());
        return;
    }
    if (auto* differences = dynamic_cast<Tscen3*>(&form)) {
        ASSERT_TRUE(WaitUntil(
            [&] { return differences->GameState() == gstWaitOnInput && differences->LeftPicture()->Enabled(); },
            StateLimit));
        KeyPlayer keys(*differences);
        TKVSprite& left = *differences->LeftPicture();
        FindTheDifferences(
            *differences, [&](QPoint formPoint) { ASSERT_TRUE(keys.PaintAt(left, ImagePoint(left, formPoint))); });
        EXPECT_EQ(differences->Differences(), 0);
        return;
    }
    if (auto* jumping = dynamic_cast<Tscen8*>(&form)) {
        EndModelByKeys(*jumping);
        if (!::testing::Test::HasFatalFailure())
            SolveJumping(*jumping, KeyTile);
    } else if (auto* sliding = dynamic_cast<Tscen7*>(&form)) {
        EndModelByKeys(*sliding);
        if (!::testing::Test::HasFatalFailure())
            SolveSliding(*sliding, KeyTile);
    } else if (auto* puzzle = dynamic_cast<TPuzzleForm*>(&form)) {
        EndModelByKeys(*puzzle);
        if (!::testing::Test::HasFatalFailure())
            AssembleByKeys(*puzzle);
    } else {
        FAIL() << "no keys to play activity " << int(form.Session().ActionParams->Scenario);
    }
}

// From the menu to the next exercise of Activity, by keys alone, and back with Esc.
void PlayByKeys(int activity)
{
    // Without the success sounds a right answer goes on at once.
    Host()->Settings().SetActionSoundsEnabled(false);
    TScenFormQuilo* form = StartByKeys(activity);
    ASSERT_NE(form, nullptr) << "activity " << activity << " opens";
    SolveByKeys(*form);
    if (::testing::Test::HasFatalFailure())
        return;
    ConfirmByKeysAndGoOn(*form);
    if (::testing::Test::HasFatalFailure())
        return;
    KeyOn(*form, Qt::Key_Escape, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && AnyActivityForm() == nullptr; }, StateLimit));
}

class EndToEndKeysTest : public ::testing::TestWithParam<int> { };

}

TEST_P(EndToEndKeysTest, FromTheMenuToTheNextExercise)
{
    TPointerPressCounter pointer;
    qApp->installEventFilter(&pointer);
    const auto unwatch = qScopeGuard([&pointer] { qApp->removeEventFilter(&pointer); });
    const int activity = GetParam();
    EXPECT_TRUE(RunProgramWith([activity](const QString&) { PlayByKeys(activity); }));
    EXPECT_EQ(pointer.Presses, 0) << "keys alone";
}

INSTANTIATE_TEST_SUITE_P(EveryActivity, EndToEndKeysTest, ::testing::Range(1, 9));
