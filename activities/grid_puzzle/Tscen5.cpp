// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/grid_puzzle/Tscen5.h"

#include "activities/common/TScenPicture.h"
#include "activities/puzzle/TPuzzleCutter.h"
#include "activities/puzzle/TPuzzleDisplay.h"
#include "controls/TKVFrame.h"
#include "data/TSessionParams.h"
#include "platform/TApplication.h"
#include "shell/TSession.h"
#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <vector>

namespace {

// Passed to the base constructor, so it is a free function that needs nothing from the form.
TPuzzleForm::TLayout GridLayout()
{
    TPuzzleForm::TLayout layout;
    layout.ArchiveName = QStringLiteral("P1scen5.krf");
    layout.ResourceHelperName = QStringLiteral("scen50ResourceHelper");
    layout.BackgroundName = QStringLiteral("scen5de.bmp");
    // The meter lines up with the left frame made in CreateComponents: the same left edge of 10
    // and width of 307, starting 5 pixels below the frame's bottom at 297.
    layout.MeterPlace = QPoint(10, 302);
    layout.MeterWidth = 307;
    layout.MeterLevel = 7;
    layout.TickMilliseconds = 50;
    // Each piece needs a cell in both grids, so the largest puzzle uses two points per piece.
    // CutAndPlace parks the points a smaller one leaves over.
    layout.SnapPointCount = 2 * TPuzzleGeometry::MaxPieces;
    return layout;
}

// The model and the grid drawings are one pixel larger than the picture, so
// that the last column and row of pieces have their closing line.
constexpr int FramedWidth = TPuzzleGeometry::PictureWidth + 1;
constexpr int FramedHeight = TPuzzleGeometry::PictureHeight + 1;

}

Tscen5::Tscen5(TSession& session, TComponent* owner)
    : TPuzzleForm(session, ScenarioNumber, GridLayout(), owner)
{
    // The frames have to exist before an exercise starts, because CutAndPlace measures the grids
    // from them. The board has to exist before the loop below, which hooks up its points once for
    // all exercises.
    CreateComponents();
    CreateBoard();
    // The snap manager takes every click on a piece, the one that lifts it
    // and the one that lets it go, so the clicks beep from its events.
    for (int number = 1; number <= Board().PointCount(); ++number) {
        TKVSnapPoint* point = Board().Point(number);
        point->OnDraggedTo = [this](TGraphicControl*) { snappointondraggedto(); };
        point->OnDraggedFrom = [](TGraphicControl*) { Application().Beep(); };
        point->OnPickUp = [this, point](TGraphicControl*) { snaponPickUp(point); };
    }
    beertje->SetSpriteVisible(false);
    StartFirstExercise();
}

void Tscen5::CreateComponents()
{
    KVFrame1 = new TKVFrame(this);
    KVFrame1->SetName(QStringLiteral("KVFrame1"));
    KVFrame1->SetBounds(10, 10, 307, 287);
    KVFrame2 = new TKVFrame(this);
    KVFrame2->SetName(QStringLiteral("KVFrame2"));
    KVFrame2->SetBounds(326, 10, 307, 287);

    // The inset of 3 is shared by the model, the grid drawings and the corners used in
    // CutAndPlace. Changing it in one place would shift the pieces off their drawn cells.
    werksprite1->SetBounds(KVFrame1->Left() + 3, KVFrame1->Top() + 3, 0, 0);

    auto decor = [this](const char* name, const TKVFrame* frame, int level) {
        auto* creator = new TKVSpriteCreator(this);
        creator->SetName(QString::fromLatin1(name));
        creator->SetBounds(frame->Left() + 3, frame->Top() + 3, 0, 0);
        creator->SetLevel(level);
        creator->SetSpriteEnabled(false);
        creator->Sprite()->SetAutoTransparent(false);
        return creator;
    };
    decorsprite_links = decor("decorsprite_links", KVFrame1, 8);
    decorsprite_rechts = decor("decorsprite_rechts", KVFrame2, 9);
    indicator_links = decor("indicator_links", KVFrame1, 10);
    indicator_rechts = decor("indicator_rechts", KVFrame2, 11);
    // The helper put both indicators inside the frames like the grid drawings; they belong below,
    // at IndicatorTop, level with the frame's outer left edge.
    indicator_links->SetBounds(KVFrame1->Left(), IndicatorTop, 0, 0);
    indicator_rechts->SetBounds(KVFrame2->Left(), IndicatorTop, 0, 0);
    indicator_links->SetSpriteVisible(false);
    indicator_rechts->SetSpriteVisible(false);

    KVSnapManager1->SetSnapShow(snapShowAlways);
    puzzlogo->SetBounds(598, 379, 0, 0);
}

// Exercise generation

bool Tscen5::GenerateExercise()
{
    beertje->SetSpriteVisible(false);
    oogjes->SetSpriteVisible(false);
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // The points are emptied before loading, so after a failed load the board is already without
    // its old arrangement.
    Board().EmptyPoints();
    if (!LoadModel())
        return false;
    // The model is framed before CutAndPlace cuts it, so the lines end up in the pieces too.
    TPuzzleDisplay::FrameModel(*Model());
    CutAndPlace();
    // Tick resumes from this index, so it has to be back at 1 before the scatter phase starts
    // running.
    m_scatterIndex = 1;
    ShowModel(TModelCountdown::phScatter);
    return true;
}

void Tscen5::CutAndPlace()
{
    Board().ClearUniform();
    // The geometry comes first: the grid drawings, the cut rectangles and the numbering by
    // RightCell all depend on its size.
    DrawGeometry();
    DrawGrids();
    const TPuzzleGeometry& geometry = Geometry();
    const int size = geometry.Size();
    const TKVSpriteBitmap* picture = TScenPicture::Image(*Model());
    const QPoint left = KVFrame1->BoundsRect().topLeft() + QPoint(3, 3);
    const QPoint right = KVFrame2->BoundsRect().topLeft() + QPoint(3, 3);
    for (int cell = 1; cell <= size; ++cell) {
        TKVSprite* piece = Board().Piece(cell);
        if (picture) {
            auto image = TPuzzleCutter::CutRect(*picture, geometry.CutRect(cell));
            // The colour is read before the next line moves the image into the piece. It is what
            // lets pieces of one plain colour stand in for one another.
            Board().SetUniform(cell, TPuzzleCutter::UniformColor(*image));
            TScenPicture::SetImage(*piece, std::move(image));
        }
        const QPoint leftPlace = geometry.GridPlace(left, cell);
        const QPoint rightPlace = geometry.GridPlace(right, cell);
        Board().PlacePoint(LeftCell(cell), QRect(leftPlace, QSize(geometry.W(), geometry.H())));
        Board().PlacePoint(RightCell(cell), QRect(rightPlace, QSize(geometry.W(), geometry.H())));
        // Piece k starts on right cell k, so the right grid begins assembled. ScatterNext counts
        // on this when it takes piece k from RightCell(k).
        Board().Put(RightCell(cell), piece);
    }
    // With a size of 12, points 1 to 12 are the left grid and 13 to 24 the right one, so parking
    // starts at point 25 and, for the pieces below, at 13.
    for (int number = 2 * size + 1; number <= Board().PointCount(); ++number)
        Board().ParkPoint(number);
    for (int number = size + 1; number <= TPuzzleBoard::PieceCount; ++number)
        Board().ParkPiece(Board().Piece(number));
    RedrawIndicators();
}

void Tscen5::DrawGrids()
{
    const TPuzzleGeometry& geometry = Geometry();
    auto grid = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, FramedWidth, FramedHeight), GridColor);
    const uint32_t line = TKVSpriteBitmap::ColorToPixel(TPuzzleCutter::LineColor);
    for (int cell = 1; cell <= geometry.Size(); ++cell)
        grid->FrameRect(TKVRect::FromQRect(geometry.CutRect(cell)), line);
    // SetImage takes over the bitmap it is given, so the right frame gets a copy first and the
    // left one then takes the original.
    TScenPicture::SetImage(*decorsprite_rechts->Sprite(), std::make_unique<TKVSpriteBitmap>(*grid));
    TScenPicture::SetImage(*decorsprite_links->Sprite(), std::move(grid));
    decorsprite_links->SetSpriteVisible(true);
    decorsprite_rechts->SetSpriteVisible(true);
}

// The countdown

void Tscen5::Tick()
{
    // Runs in two phases. The scatter phase waits until the countdown has fallen to ScatterStart,
    // then moves one piece per tick and shuffles after the last. The help phase waits for zero and
    // starts play. Input is switched off on each tick until then.
    TModelCountdown& countdown = Countdown();
    SetInputEnabled(false);
    Model()->BringToFront();
    if (countdown.Phase == TModelCountdown::phHelp) {
        if (countdown.Countdown <= 0)
            StartPlay();
        return;
    }
    if (countdown.Phase != TModelCountdown::phScatter || countdown.Countdown > TModelCountdown::ScatterStart)
        return;
    // With a size of 4, three ticks move pieces 1 to 3 and return. The fourth moves piece 4,
    // raises the index to 5 and falls through to the shuffle in the same tick.
    if (m_scatterIndex <= Geometry().Size()) {
        ScatterNext();
        if (++m_scatterIndex <= Geometry().Size())
            return;
    }
    countdown.Stop();
    Shuffle();
    countdown.Resume(TModelCountdown::phHelp);
}

void Tscen5::ScatterNext()
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    const int size = Geometry().Size();
    Model()->SetVisible(false);
    PlayActionSound(QStringLiteral("single.wav"));
    // A free left cell, never the piece's own cell except for the last
    // piece, which takes whichever cell is left.
    std::vector<int> free;
    for (int cell = 1; cell <= size; ++cell)
        if (!Board().PieceOn(LeftCell(cell)) && (cell != m_scatterIndex || m_scatterIndex == size))
            free.push_back(cell);
    // Before piece k moves, k - 1 left cells are taken and Size - k + 1 are free. Leaving out its
    // own cell still leaves at least one while k is below Size, so a board filled by CutAndPlace
    // does not end up here.
    if (free.empty())
        return;
    // Below(n) gives 0 to n - 1, which fits the index directly.
    const int cell = free[size_t(SessionRandom().Below(int(free.size())))];
    Board().Move(RightCell(m_scatterIndex), LeftCell(cell));
    RedrawIndicators();
}

void Tscen5::Shuffle()
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    TKVRandom& random = SessionRandom();
    const int size = Geometry().Size();
    for (int i = 0; i < ExchangeCount; ++i) {
        // Adding 1 turns 0 to size - 1 into a cell number. a and b may be equal, so fewer than
        // ExchangeCount real exchanges can take place. By now all pieces are in the left grid, so
        // only left cells are drawn.
        const int a = random.Below(size) + 1;
        const int b = random.Below(size) + 1;
        Board().Exchange(LeftCell(a), LeftCell(b));
        PlayActionSound(QStringLiteral("single.wav"));
    }
    RedrawIndicators();
}

// Indicators and judging

void Tscen5::RedrawIndicators()
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // Setup, scattering, shuffling and each drop all come through here, so this one test keeps
    // both indicators hidden whenever the score is not to be seen.
    if (!ScoreShown()) {
        indicator_links->SetSpriteVisible(false);
        indicator_rechts->SetSpriteVisible(false);
        return;
    }
    ShowIndicator(indicator_links, KVFrame1, LeftCell(1));
    ShowIndicator(indicator_rechts, KVFrame2, RightCell(1));
}

void Tscen5::ShowIndicator(TKVSpriteCreator* indicator, const TKVFrame* frame, int firstPoint)
{
    TPuzzleDisplay::ShowIndicator(*indicator->Sprite(), Board(), Geometry(), firstPoint, frame->Left(), frame->Width());
}

void Tscen5::JudgeExercise()
{
    const int size = Geometry().Size();
    // A solved grid has a piece in its first cell, so left cell 1 decides which grid is judged.
    // With a size of 12 the check starts at point 1 or at point 13.
    const int first = Board().PieceOn(LeftCell(1)) ? LeftCell(1) : RightCell(1);
    ShowJudgement(Board().GridSolved(first, size));
}

// Snap events

void Tscen5::snappointondraggedto()
{
    Application().Beep();
    PlayActionSound(QStringLiteral("keyclik.wav"));
    // The dropped piece may have changed either grid, so both indicators are brought up to date.
    RedrawIndicators();
}

void Tscen5::snaponPickUp(TKVSnapPoint* point)
{
    Application().Beep();
    // The lifted piece shifts 5 pixels right and down, so it visibly leaves its cell. A point
    // without a piece only beeps.
    if (TKVSprite* piece = point->Sprite())
        piece->MoveBy(5, 5);
}
