// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/mould_puzzle/Tscen6.h"

#include "activities/ActivityForms.h"
#include "activities/common/TScenPicture.h"
#include "activities/mould_puzzle/TMouldTray.h"
#include "controls/TKVFrame.h"
#include "platform/TDialogs.h"
#include "shell/TFormFactories.h"
#include "sprites/TKVSpriteBitmap.h"
#include "tests/activities/puzzle/PuzzleTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <bitset>
#include <vector>

namespace {

// Plays the mould puzzle form through its real controls: pieces are cut, scattered over a tray,
// carried to the grid by pointer or keys, and judged. With N pieces, snap points 1 to N are the
// grid cells and N + 1 to 2N the tray places, and piece K belongs on point K. A test first allows
// one puzzle size, then opens the form, since the form takes its geometry from the options. The
// shape helpers turn piece images into bit rows, so that collisions between pieces can be tried in
// bulk.
class Tscen6Test : public PuzzleFormTest<Tscen6> {
protected:
    // Leaves exactly one size switched on, so the form has no other to choose. An option outside 1
    // to 4 would switch them all off.
    void AllowOnly(int option)
    {
        Options().optpuzz_3x4 = option == 1;
        Options().optpuzz_4x4 = option == 2;
        Options().optpuzz_4x5 = option == 3;
        Options().optpuzz_5x5 = option == 4;
    }
    int Size() const { return form->Geometry().Size(); }
    // A point where piece K shows itself: its cell's centre, always inside its shape.
    QPoint Grip(int k) const
    {
        // The image extends 25 pixels beyond the cell on each side to make room for the knobs. A
        // 3x4 piece, with cells of 100 by 70, is gripped at X + 75, Y + 60.
        const TKVSprite* piece = form->Board().Piece(k);
        const TPuzzleGeometry& g = form->Geometry();
        return { piece->X() + 25 + g.W() / 2, piece->Y() + 25 + g.H() / 2 };
    }
    bool EveryPieceOnTheTray() const
    {
        for (int k = 1; k <= Size(); ++k) {
            // A piece without a place is on point 0, so the lower bound rejects it along with
            // pieces on the grid. With 12 pieces, points 13 to 24 pass.
            const int point = form->Board().PointOf(form->Board().Piece(k));
            if (point <= Size() || point > 2 * Size())
                return false;
        }
        return true;
    }
};

TEST_F(Tscen6Test, EachSizeIsCutByItsMouldIntoCleanlyOutlinedPieces)
{
    for (int option = 1; option <= 4; ++option) {
        SCOPED_TRACE(option);
        AllowOnly(option);
        OpenAndPlay();
        const TPuzzleGeometry g = TPuzzleGeometry::ForOption(option);
        ASSERT_EQ(form->Geometry().Option, option);
        ASSERT_TRUE(form->PiecesCut());
        EXPECT_TRUE(EveryPieceOnTheTray());
        for (int k = 1; k <= g.Size(); ++k) {
            SCOPED_TRACE(k);
            const QPoint cell = g.CellOrigin(k);
            // A grid point reaches 5 pixels past its cell on each side. Cell 5 of the 3x4 size,
            // with its origin at (100, 70), gets the rectangle (107, 77) of 110 by 80, so
            // neighbouring points overlap by 10 pixels.
            EXPECT_EQ(form->Board().Point(k)->BoundsRect(),
                QRect(8 - 1 + cell.x(), 8 - 1 + cell.y(), g.W() + 10, g.H() + 10));
            const QPoint tray = TMouldTray::Place(g, k);
            EXPECT_EQ(form->Board().Point(g.Size() + k)->BoundsRect(), QRect(tray, QSize(g.W(), g.H())));
            EXPECT_EQ(QPoint(form->Target(k)->X(), form->Target(k)->Y()), tray + QPoint(g.W() / 2, g.H() / 2));
            EXPECT_TRUE(form->Target(k)->Visible());

            const TKVSpriteBitmap* image = TScenPicture::Image(*form->Board().Piece(k));
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->Width(), g.W() + 50);
            ASSERT_EQ(image->Height(), g.H() + 50);
            EXPECT_EQ(image->GetPixel(0, 0), clTransparentPixel);
            // The cell's centre has to be visible, because Grip relies on it to pick the piece up.
            EXPECT_NE(image->GetPixel(25 + g.W() / 2, 25 + g.H() / 2), clTransparentPixel);
            // A clean outline: every visible pixel beside an invisible one is black.
            int edge = 0;
            for (int y = 0; y < image->Height(); ++y)
                for (int x = 0; x < image->Width(); ++x) {
                    const TColor pixel = image->GetPixel(x, y);
                    if (pixel == clTransparentPixel)
                        continue;
                    // Four neighbours count, not the diagonal ones: a pixel that meets the outside
                    // just at a corner need not be black.
                    const bool border = image->GetPixel(x - 1, y) == clTransparentPixel
                        || image->GetPixel(x + 1, y) == clTransparentPixel
                        || image->GetPixel(x, y - 1) == clTransparentPixel
                        || image->GetPixel(x, y + 1) == clTransparentPixel;
                    if (border) {
                        ++edge;
                        EXPECT_EQ(pixel, TColor(0)) << x << "," << y;
                    }
                }
            // For 3x4 the limit is 340, while a plain rectangular outline of 100 by 70 has 336
            // pixels. The count therefore shows that the edge is shaped, and that the colour check
            // above had pixels to look at.
            EXPECT_GT(edge, 2 * (g.W() + g.H()));
        }
        // The form has 50 points whatever the size, and the spare ones are parked at x 900, right
        // of the 640-pixel form. For 3x4 these are 25 to 50; for 5x5 the loop has nothing to do.
        for (int n = 2 * g.Size() + 1; n <= 50; ++n)
            EXPECT_EQ(form->Board().Point(n)->BoundsRect(), QRect(900, 10, 10, 10)) << n;
    }
}

// A piece's visible pixels, row by row, and their bounds, in the piece's image.
struct TPieceShape {
    // Bit x of a row stands for column x. The 3x4 images are 150 wide and fit; setting a bit at
    // 160 or beyond would throw.
    std::vector<std::bitset<160>> Rows;
    QRect Bounds;
};

TPieceShape ShapeOf(const TKVSpriteBitmap& image)
{
    TPieceShape shape { std::vector<std::bitset<160>>(size_t(image.Height())), QRect() };
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) != clTransparentPixel) {
                shape.Rows[size_t(y)].set(size_t(x));
                // Uniting a null rectangle with another gives the other, so the first visible
                // pixel starts the bounds.
                shape.Bounds |= QRect(x, y, 1, 1);
            }
    return shape;
}

// Whether shape A at A's place and shape B at B's place share a pixel.
bool Overlap(const TPieceShape& a, QPoint atA, const TPieceShape& b, QPoint atB)
{
    // Everything is worked out in A's coordinates. With B 10 to the right and 20 below, A's row 30
    // meets B's row 10, and B's column 5 becomes bit 15.
    const QPoint shift = atB - atA;
    if (std::abs(shift.x()) >= 160 || std::abs(shift.y()) >= int(a.Rows.size()))
        return false;
    for (int y = 0; y < int(a.Rows.size()); ++y) {
        const int by = y - shift.y();
        if (by < 0 || by >= int(b.Rows.size()))
            continue;
        // A left shift moves bits to higher columns, that is, to the right in the picture. Shift
        // counts are unsigned, so a B lying to the left needs the opposite shift. Bits pushed past
        // either end lie outside A's columns and cannot collide.
        const std::bitset<160> other
            = shift.x() >= 0 ? b.Rows[size_t(by)] << size_t(shift.x()) : b.Rows[size_t(by)] >> size_t(-shift.x());
        if ((a.Rows[size_t(y)] & other).any())
            return true;
    }
    return false;
}

// Whether the shape at Place shows a pixel inside Rect.
bool Covers(const TPieceShape& shape, QPoint place, const QRect& rect)
{
    for (int y = 0; y < int(shape.Rows.size()); ++y)
        for (int x = 0; x < 160; ++x)
            if (shape.Rows[size_t(y)].test(size_t(x)) && rect.contains(place + QPoint(x, y)))
                return true;
    return false;
}

TEST_F(Tscen6Test, EveryTrayPlaceKeepsAnyPieceWholeOnTheFormAndOffTheOthers)
{
    for (int option = 1; option <= 4; ++option) {
        SCOPED_TRACE(option);
        AllowOnly(option);
        OpenAndPlay();
        const TPuzzleGeometry& g = form->Geometry();
        std::vector<TPieceShape> shapes;
        for (int k = 1; k <= g.Size(); ++k)
            shapes.push_back(ShapeOf(*TScenPicture::Image(*form->Board().Piece(k))));
        // What a tray piece must not cover: the picture's frame, the two buttons, the 81-pixel
        // square of the indicator and the logo.
        const QRect keepOff[] = { form->KVFrame1->BoundsRect(), form->hulpknop->BoundsRect(),
            form->antwoordknop->BoundsRect(), QRect(Tscen6::IndicatorLeft, Tscen6::IndicatorTop, 81, 81),
            QRect(form->puzzlogo->Sprite()->X(), form->puzzlogo->Sprite()->Y(), form->puzzlogo->Sprite()->Width(),
                form->puzzlogo->Sprite()->Height()) };
        // Where a piece's image lies on each tray place.
        std::vector<QPoint> at;
        // The list counts from 0 and the places from 1, so place N is found at index N - 1.
        for (int n = 1; n <= g.Size(); ++n)
            at.push_back(form->Board().Point(form->TrayPlace(n))->PlacementFor(g.W() + 50, g.H() + 50));
        int touching = 0;
        for (int n = 1; n <= g.Size(); ++n) {
            for (const TPieceShape& shape : shapes) {
                const QPoint place = at[size_t(n - 1)];
                EXPECT_TRUE(QRect(0, 0, 640, 480).contains(shape.Bounds.translated(place))) << "place " << n;
                for (const QRect& other : keepOff)
                    EXPECT_FALSE(Covers(shape, place, other)) << "place " << n;
            }
            for (int m = n + 1; m <= g.Size(); ++m) {
                bool touch = false;
                // Both orders of two pieces are tried, since A on N with B on M can touch where
                // the reverse does not. The same piece cannot lie on both places, hence a != b.
                for (size_t a = 0; a < shapes.size() && !touch; ++a)
                    for (size_t b = 0; b < shapes.size() && !touch; ++b)
                        touch = a != b && Overlap(shapes[a], at[size_t(n - 1)], shapes[b], at[size_t(m - 1)]);
                // A pair of places counts once, however many pieces would meet there; 12 places
                // make 66 pairs.
                touching += touch ? 1 : 0;
            }
        }
        // Whatever piece lands where, the 3x4 pieces never touch; on the
        // smaller sizes only a few neighbouring places can meet.
        if (option == 1) {
            EXPECT_EQ(touching, 0);
        }
        EXPECT_LE(touching, 6);
        form.reset();
    }
}

TEST_F(Tscen6Test, TheBoardShowsTheCutLinesOfTheMould)
{
    for (int option = 1; option <= 4; ++option) {
        SCOPED_TRACE(option);
        AllowOnly(option);
        OpenAndPlay();
        // The form gets time to settle and is then repainted, so the surface read below shows the
        // current board.
        RunLoopFor(50);
        form->Update();
        const QImage& screen = form->Surface();
        const TPuzzleGeometry& g = form->Geometry();
        const QRgb board = qRgb(0x00, 0x2B, 0x00);
        // Where a piece in its cell shows its picture.
        const QPoint origin = form->KVFrame1->BoundsRect().topLeft() + QPoint(4, 4);
        // Positions are given in form coordinates, but the surface is read in device pixels, so
        // each point is converted first.
        auto shown
            = [&](int x, int y) { return screen.pixel(form->Presentation().LogicalToDevice(origin + QPoint(x, y))); };
        // Accepts a line up to one pixel off in any direction, as the drawn cuts need not run
        // exactly along the cell borders.
        auto lineNear = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (shown(x + dx, y + dy) != board)
                        return true;
            return false;
        };
        // The cuts pass straight through the corners between the cells;
        // inside a cell the board is plain.
        for (int c = 1; c < g.Cols; ++c)
            for (int r = 1; r < g.Rows; ++r) {
                // Besides the corner, a point 4 further down and one 4 further right are tested.
                // Their 3x3 areas do not overlap the corner's, so a lone dot would not pass for
                // crossing lines. For 3x4 the first corner is (100, 70).
                EXPECT_TRUE(lineNear(c * g.W(), r * g.H())) << c << "," << r;
                EXPECT_TRUE(lineNear(c * g.W(), r * g.H() + 4)) << c << "," << r;
                EXPECT_TRUE(lineNear(c * g.W() + 4, r * g.H())) << c << "," << r;
            }
        for (int k = 1; k <= g.Size(); ++k) {
            const QPoint centre = g.CellOrigin(k) + QPoint(g.W() / 2, g.H() / 2);
            EXPECT_EQ(shown(centre.x(), centre.y()), board) << k;
        }
        if (option == 1 || option == 4)
            SaveScreenshot(QStringLiteral("activity6-board-%1.png").arg(option));
        form.reset();
    }
}

TEST_F(Tscen6Test, PiecesDropOneATimeOntoFreeTrayPlaces)
{
    AllowOnly(1);
    Open();
    ASSERT_TRUE(form->PiecesCut()) << "the pieces are cut when the exercise is handed over";
    // Clicking the figure starts the scatter; from there the test drives it tick by tick.
    ClickAt(Centre(*form->Model()));
    for (int index = 1; index <= Size(); ++index) {
        Tick();
        const int point = form->Board().PointOf(form->Board().Piece(index));
        EXPECT_GT(point, Size());
        EXPECT_LE(point, 2 * Size());
        // On the last pass this asks for piece 13 of a 12-piece puzzle, which must also be on no
        // point.
        EXPECT_EQ(form->Board().PointOf(form->Board().Piece(index + 1)), 0) << "one piece per tick";
    }
    // Play does not begin with the last piece: one more tick leads from the help phase to play,
    // and that hides the figure and enables the pieces.
    EXPECT_EQ(Phase(), TModelCountdown::phHelp);
    Tick();
    EXPECT_EQ(Phase(), TModelCountdown::phPlay);
    EXPECT_FALSE(form->Model()->Visible());
    EXPECT_TRUE(form->Board().Piece(1)->Enabled());
}

TEST_F(Tscen6Test, CarryingAPieceDimsTheGridAndADropRestoresIt)
{
    // With 25 cells the snap points 1 to 25 that dim are exactly the grid.
    AllowOnly(4);
    OpenAndPlay();
    Carry(form->Board().Piece(1), 1, Grip(1));
    Carry(form->Board().Piece(2), 2, Grip(2));
    EXPECT_EQ(form->Board().PieceOn(1), form->Board().Piece(1));
    // Piece 3 stays on the pointer, so the opacities are read in mid-carry; the click on point 3
    // further down puts it in its cell.
    PickUp(form->Board().Piece(3), Grip(3));
    EXPECT_EQ(form->Board().Piece(1)->Opacity(), Tscen6::DimmedOpacity);
    EXPECT_EQ(form->Board().Piece(2)->Opacity(), Tscen6::DimmedOpacity);
    EXPECT_EQ(form->Board().Piece(3)->Opacity(), 255);
    EXPECT_EQ(form->Board().Piece(4)->Opacity(), 255) << "pieces on the tray keep theirs";
    ClickAt(Centre(*form->Board().Point(3)));
    for (int k = 1; k <= Size(); ++k)
        EXPECT_EQ(form->Board().Piece(k)->Opacity(), 255) << k;
    // A piece is only taken where it shows: a click beside its shape, on a
    // point of its image that no piece covers, misses it.
    TKVSprite* piece = form->Board().Piece(5);
    auto covered = [&](QPoint at) {
        // The list includes the piece under test, so its own visible pixels count as covered too.
        // A point outside an image is ruled out by the rectangle test that follows the pixel
        // lookup.
        for (const TKVSprite* other : form->Board().Pieces()) {
            const TKVSpriteBitmap* image = TScenPicture::Image(*other);
            if (image && image->GetPixel(at.x() - other->X(), at.y() - other->Y()) != clTransparentPixel
                && QRect(other->X(), other->Y(), other->Width(), other->Height()).contains(at))
                return true;
        }
        return false;
    };
    std::optional<QPoint> beside;
    // Takes the first uncovered point, row by row, leaving out the image's outermost pixels so
    // that the click falls well within its rectangle.
    for (int y = 1; y < piece->Height() - 1 && !beside; ++y)
        for (int x = 1; x < piece->Width() - 1 && !beside; ++x)
            if (!covered(QPoint(piece->X() + x, piece->Y() + y)))
                beside = QPoint(piece->X() + x, piece->Y() + y);
    ASSERT_TRUE(beside.has_value());
    ClickAt(*beside);
    EXPECT_FALSE(form->KVSnapManager1->Dragging());
}

TEST_F(Tscen6Test, AChildSolvesItByDragsOrByClicksAndWithDragModeOffByDragsOnly)
{
    AllowOnly(1);
    SolveByClicksAndByDrags([](int k) { return k; }, [&](int k) { return Grip(k); });
}

TEST_F(Tscen6Test, SolvedByKeysAloneFromTheStartToTheNextExercise)
{
    // The smallest and the largest tray, the largest one irregular.
    for (const int option : { 1, 4 }) {
        SCOPED_TRACE(option);
        AllowOnly(option);
        SolveByKeys([](int k) { return k; });
    }
}

TEST_F(Tscen6Test, ALiftedTrayPieceComesOverTheFirstFreeCellAndAWrongDropIsThePointers)
{
    AllowOnly(1);
    OpenAndPlayByKeys();
    PressKey(Qt::Key_Right);
    EXPECT_EQ(form->Keys().FocusedGroup(), 1) << "with the grid empty the ring starts on the tray";
    // While the ring is on the tray the focused id is a piece number; once a piece is lifted it is
    // the number of the cell under it.
    TKVSprite* first = form->Board().Piece(form->Keys().FocusedId());
    const QRect body(first->X() + 25, first->Y() + 25, form->Geometry().W(), form->Geometry().H());
    EXPECT_EQ(form->Keys().Around(), body) << "the ring marks the piece's cell, not its knobs' margin";
    CarryByKeys(form->Board().Piece(1), 1);
    PressKey(Qt::Key_Tab);
    // Space lifts the focused piece, and the next Space drops it where the ring has moved.
    PressKey(Qt::Key_Space);
    TKVSprite* lifted = form->KVSnapManager1->DraggedSprite();
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(form->Keys().FocusedId(), 2) << "cell 1 is taken";
    EXPECT_EQ(lifted->Opacity(), 255);
    EXPECT_EQ(form->Board().Piece(1)->Opacity(), Tscen6::DimmedOpacity) << "as for a piece the pointer lifts";
    PressKey(Qt::Key_Space);
    ExpectWrongDropByKeysAsByPointer(form->Board().Piece(2), 1);
}

TEST_F(Tscen6Test, APressWithAJitterStillLiftsAPieceAsAClick)
{
    AllowOnly(1);
    OpenAndPlay();
    TKVSprite* piece = form->Board().Piece(1);
    // Press and release lie 3 and 2 pixels apart. That still counts as a click, so the release
    // does not drop the piece.
    DragTo(Grip(1), Grip(1) + QPoint(-3, 2));
    EXPECT_EQ(form->KVSnapManager1->DraggedSprite(), piece);
    EXPECT_TRUE(form->KVSnapManager1->Dragging()) << "the piece stays lifted until the next click";
    ClickAt(Centre(*form->Board().Point(1)));
    EXPECT_EQ(form->Board().PieceOn(1), piece);
}

TEST_F(Tscen6Test, HelpFadesThePiecesAndHidesTheTargetsUntilTheCountdownEnds)
{
    AllowOnly(1);
    OpenAndPlay();
    ClickAt(form->hulpknop->BoundsRect().center());
    EXPECT_EQ(form->HelpCount, 1);
    for (int k = 1; k <= Size(); ++k) {
        EXPECT_EQ(form->Board().Piece(k)->Opacity(), Tscen6::HelpOpacity);
        EXPECT_FALSE(form->Target(k)->Visible());
    }
    EXPECT_TRUE(form->Model()->Visible());
    // The space key and a single tick end the help countdown, which brings back full opacity and
    // the targets.
    SendKey(*form, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    Tick();
    EXPECT_EQ(Phase(), TModelCountdown::phPlay);
    for (int k = 1; k <= Size(); ++k) {
        EXPECT_EQ(form->Board().Piece(k)->Opacity(), 255);
        EXPECT_TRUE(form->Target(k)->Visible());
    }
}

TEST_F(Tscen6Test, OnlyTheGridIsJudged)
{
    AllowOnly(1);
    OpenAndPlay();
    // The picture put together on the tray is not an answer.
    Assemble(Size() + 1);
    EXPECT_EQ(Confirm(), 2);
    // After a rejection the form has to accept input again before the pieces are rearranged and
    // the button is used once more.
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->antwoordknop->Enabled(); }));
    Assemble(1);
    // Moves the last piece from cell 12 to tray point 24, leaving eleven pieces right and one cell
    // empty.
    form->Board().Move(Size(), 2 * Size());
    EXPECT_EQ(Confirm(), 2) << "an empty cell";
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->antwoordknop->Enabled(); }));
    Assemble(1);
    EXPECT_EQ(Confirm(), 1);
}

TEST_F(Tscen6Test, AMissingMouldGivesAMessageAndTheMenuBack)
{
    // A program folder like the real one, but without the mould puzzle's archive.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QFileInfo& entry : QDir(ProgramFolder()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.fileName().compare(QStringLiteral("P1Scen6.KRF"), Qt::CaseInsensitive) != 0) {
            ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), folder.filePath(entry.fileName())));
        }
    TKVProjectId::SetStartFolder(folder.path() + u'/');
    // The start folder is shared by the whole program. The guard puts it back even when an
    // assertion leaves the test early, so later tests find their archives.
    const auto back = qScopeGuard([] { TKVProjectId::SetStartFolder(ProgramFolder()); });
    QStringList messages;
    const auto previous = SetMessageDlgResponder([&](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        messages << text;
        return mrOk;
    });
    // The responder writes into the local message list. This guard is declared after the list and
    // therefore runs before the list is destroyed.
    const auto restore = qScopeGuard([&] { SetMessageDlgResponder(previous); });

    form.reset(new Tscen6(*session));
    form->Show();
    ASSERT_TRUE(WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == 1; }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("puzzle shapes")));
    // Gives a wrongly started countdown or a late enabling of the button time to show up before
    // the checks.
    RunLoopFor(100);
    EXPECT_FALSE(form->antwoordknop->Enabled());
    EXPECT_FALSE(form->Countdown().Running());
    EXPECT_TRUE(PointerFree());
}

TEST_F(Tscen6Test, EscDuringTheScatterOrClosingDuringADragLeavesThePointerFree)
{
    // Esc while the pieces fly out, on the real timer: the host is asked to
    // close, no piece hangs on the pointer, and closing stops the scatter.
    AllowOnly(4);
    Open(20);
    ClickAt(Centre(*form->Model()));
    // Waits until the scatter is under way, so that Esc arrives between two pieces.
    ASSERT_TRUE(WaitUntil([&] { return form->ScatterIndex() > 3; }));
    EXPECT_TRUE(EscapeAsksToClose());
    EXPECT_FALSE(form->KVSnapManager1->Dragging());
    form.reset();
    // The event loop runs on after the form is gone, so a timer or message still aimed at it would
    // surface here.
    RunLoopFor(100);
    EXPECT_TRUE(PointerFree());

    // Closed with a piece on the pointer.
    AllowOnly(1);
    OpenAndPlay();
    const int beeps = Application().BeepCount();
    PickUp(form->Board().Piece(1), Grip(1));
    EXPECT_EQ(Application().BeepCount(), beeps) << "a click on a shaped piece makes no sound";
    form.reset();
    RunLoopFor(20);
    EXPECT_TRUE(PointerFree());
}

TEST_F(Tscen6Test, ScreenshotsScatteredAndSolved)
{
    // Seeded before the form opens, so that the scatter in the screenshot can be repeated.
    Options().Random().Seed(5);
    AllowOnly(4);
    OpenAndPlay();
    SaveScreenshot(QStringLiteral("activity6-scattered.png"));
    for (int k = 1; k <= Size(); ++k)
        Carry(form->Board().Piece(k), k, Grip(k));
    EXPECT_TRUE(form->Board().GridSolved(1, Size()));
    EXPECT_EQ(Confirm(), 1);
    SaveScreenshot(QStringLiteral("activity6-solved.png"));
}

TEST_F(Tscen6Test, TheHostOpensActivitySixByName)
{
    RegisterActivityForms(session->Forms);
    // The factory returns the general form type, so the cast proves which form was made. A null
    // result fails the check as well.
    std::unique_ptr<TForm> opened(session->Forms.Create(TFormFactories::Activity(6), *session, nullptr));
    EXPECT_NE(dynamic_cast<Tscen6*>(opened.get()), nullptr);
}

}
