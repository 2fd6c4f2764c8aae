// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/sliding_puzzle/Tscen7.h"

#include "activities/common/TBlockingRun.h"
#include "activities/common/TScenPicture.h"
#include "activities/puzzle/TPuzzleCutter.h"
#include "activities/puzzle/TPuzzleDisplay.h"
#include "activities/sliding_puzzle/TSlidePath.h"
#include "activities/sliding_puzzle/TSlideShuffle.h"
#include "controls/TKVFrame.h"
#include "controls/TKVSpeedButton.h"
#include "data/TKVRandom.h"
#include "data/TKVResourceHelper.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "shell/TSession.h"
#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteSurface.h"

#include <QCoreApplication>
#include <QTimer>

// Runs an exercise from the assembled picture to the judgement with two records kept in step:
// m_slide holds tile numbers and decides the moves, the puzzle board's points hold the sprites,
// and cell k is point k. GenerateExercise lays the tiles, Tick counts the display down and hands
// over to FinishScatter for the corner tile and the shuffle, and a later Tick starts play.
// Animations wait inside work started through RunSoon. The form can be destroyed during such a
// wait, so after a false result or an expired life token no member may be touched.
Tscen7::TLayout Tscen7::SlidingLayout(const QString& archive, const QString& helper, const QString& background)
{
    TLayout layout;
    layout.ArchiveName = archive;
    layout.ResourceHelperName = helper;
    layout.BackgroundName = background;
    // The meter shares the left edge (162) and width (307) that CreateComponents gives KVFrame1,
    // and lies 6 pixels below the frame's bottom at 20 + 287 = 307. Change them together to keep
    // them aligned.
    layout.MeterPlace = QPoint(162, 313);
    layout.MeterWidth = 307;
    layout.MeterLevel = 7;
    layout.TickMilliseconds = TickMilliseconds;
    // The grid cells and the place of the taken-out tile.
    layout.SnapPointCount = TPuzzleGeometry::MaxPieces + 1;
    return layout;
}

Tscen7::Tscen7(TSession& session, TComponent* owner)
    : Tscen7(session, ScenarioNumber,
        SlidingLayout(
            QStringLiteral("P1scen7.krf"), QStringLiteral("scen70resourcehelper"), QStringLiteral("scen7de.bmp")),
        owner)
{
    // Only this constructor starts an exercise. The protected one leaves that to the class built
    // on it, because virtual calls made while a base is being constructed do not reach the derived
    // class's overrides.
    StartFirstExercise();
}

Tscen7::Tscen7(TSession& session, int scenario, const TLayout& layout, TComponent* owner)
    : TPuzzleForm(session, scenario, layout, owner)
{
    CreateComponents();
    CreateTiles();
    beertje->SetSpriteVisible(false);
}

Tscen7::~Tscen7()
{
    // A run still waiting must not call back into a form being destroyed.
    if (m_run)
        m_run->Abort();
}

void Tscen7::CreateComponents()
{
    KVFrame1 = new TKVFrame(this);
    KVFrame1->SetName(QStringLiteral("KVFrame1"));
    KVFrame1->SetBounds(162, 20, 307, 287);
    KVFrame1->SetColorFrame(TColor(0x000000));

    // The same inset of 3 pixels as the grid's origin in CutAndPlace, here (165, 23); the two must
    // stay equal for the tiles to cover the same place.
    werksprite1->SetBounds(KVFrame1->Left() + 3, KVFrame1->Top() + 3, 0, 0);

    direction_sprite = new TKVSpriteCreator(this);
    direction_sprite->SetName(QStringLiteral("direction_sprite"));
    direction_sprite->SetResourceHelper(PuzzleResourceHelper);
    direction_sprite->SetResourceName(QStringLiteral("direc0.bmp"));
    direction_sprite->SetLevel(9);
    direction_sprite->SetSpriteEnabled(false);
    TKVSprite* arrow = direction_sprite->Sprite();
    // The order of loading matters: after direc0.bmp these become frames 1 to 3, and
    // stukmousemovein uses the TDirection value directly as the frame number.
    for (const char* frame : { "direc1.bmp", "direc2.bmp", "direc3.bmp" })
        arrow->LoadFromResource(PuzzleResourceHelper, QString::fromLatin1(frame), false);
    // The arrow only shows where a click goes; the click belongs to the tile.
    arrow->SetChildDrag(false);
    arrow->SetAutoMouse(false);
    direction_sprite->SetSpriteVisible(false);

    indicator_links = new TKVSpriteCreator(this);
    indicator_links->SetName(QStringLiteral("indicator_links"));
    indicator_links->SetBounds(KVFrame1->Left(), IndicatorTop, 0, 0);
    indicator_links->SetLevel(8);
    indicator_links->SetSpriteEnabled(false);
    indicator_links->Sprite()->SetAutoTransparent(false);
    indicator_links->SetSpriteVisible(false);

    KVSnapManager1->SetSnapShow(snapShowNever);
}

void Tscen7::CreateTiles()
{
    CreateBoard();
    // Tiles move only by clicks: the snap manager must never lift one.
    KVSnapManager1->SetEnabled(false);
}

// Runs for each piece at the start of every exercise, not just once, because TakeOutCorner strips
// the hover handlers from the tile it removes and a later exercise may need that tile in the grid
// again.
void Tscen7::ResetTile(TKVSprite& tile)
{
    tile.SetAutoTransparent(false);
    tile.SetVisible(true);
    tile.SetEnabled(false);
    tile.SetChildDrag(false);
    tile.SetAutoMouse(false);
    tile.SetCursor(crHand);
    tile.Events.OnClick = [this](TKVSprite* sender) { stukonclick(sender); };
    tile.Events.OnMouseMoveIn = [this](TKVSprite* sender) { stukmousemovein(sender); };
    tile.Events.OnMouseMoveOut = [this](TKVSprite* sender) { stukmousemoveOut(sender); };
    Board().ParkPiece(&tile);
}

// On a 3 x 4 grid the bottom-left corner is cell 12 - 3 + 1 = 10, the top-right one cell 3, and
// the bottom-right one cell 12, which is also the answer for a value outside TCorner.
int Tscen7::CornerCell(int corner, int cols, int rows)
{
    switch (corner) {
    case coBottomLeft:
        return cols * rows - cols + 1;
    case coTopRight:
        return cols;
    default:
        return cols * rows;
    }
}

QPoint Tscen7::TakenOutPlace(int corner, const QRect& cell)
{
    if (corner == coBottomLeft)
        return { cell.left() - TakenOutGap - cell.width(), cell.top() };
    // Uses left plus width because QRect's right() is one pixel less: a cell at 165 that is 100
    // wide puts the tile at 275, exactly TakenOutGap away.
    return { cell.left() + cell.width() + TakenOutGap, cell.top() };
}

// Exercise generation

bool Tscen7::GenerateExercise()
{
    beertje->SetSpriteVisible(false);
    oogjes->SetSpriteVisible(false);
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    HideArrow();
    // The map shows again once the tiles are mixed, never the last exercise's.
    indicator_links->SetSpriteVisible(false);
    // Forgotten before the tiles are reset, or SetInputEnabled would go on disabling the last
    // exercise's tile, which may now belong to the grid.
    m_takenOut = nullptr;
    Board().EmptyPoints();
    for (int number = 1; number <= TPuzzleBoard::PieceCount; ++number) {
        TKVSprite* tile = Board().Piece(number);
        tile->Tag = number;
        ResetTile(*tile);
    }
    // Gives 2, 3 or 4, the values of TCorner, so the top-left corner is never drawn.
    m_corner = coBottomLeft + SessionRandom().Below(3);
    if (!LoadModel())
        return false;
    TPuzzleDisplay::FrameModel(*Model());
    CutAndPlace();
    Model()->BringToFront();
    m_scatterIndex = 1;
    ShowModel(TModelCountdown::phScatter);
    return true;
}

void Tscen7::CutAndPlace()
{
    Board().ClearUniform();
    DrawGeometry();
    const TPuzzleGeometry& geometry = Geometry();
    const int size = geometry.Size();
    // A fresh board is solved and has no empty cell, which matches the sprites laid below: tile k
    // on point k.
    m_slide = TSlideBoard(geometry.Cols, geometry.Rows);
    const TKVSpriteBitmap* picture = TScenPicture::Image(*Model());
    const QPoint origin = KVFrame1->BoundsRect().topLeft() + QPoint(3, 3);
    for (int cell = 1; cell <= size; ++cell) {
        TKVSprite* tile = Board().Piece(cell);
        if (picture) {
            auto image = TPuzzleCutter::CutRect(*picture, geometry.CutRect(cell));
            // The colour has to be read before the image is moved into the tile on the next line.
            Board().SetUniform(cell, TPuzzleCutter::UniformColor(*image));
            TScenPicture::SetImage(*tile, std::move(image));
        }
        tile->SetVisible(true);
        const QPoint place = geometry.GridPlace(origin, cell);
        Board().PlacePoint(cell, QRect(place, QSize(geometry.W(), geometry.H())));
        Board().Put(cell, tile);
    }
    // This also parks the point for the taken-out tile, number size + 1; TakeOutCorner places it
    // once the corner is known.
    for (int number = size + 1; number <= Board().PointCount(); ++number)
        Board().ParkPoint(number);
    for (int number = size + 1; number <= TPuzzleBoard::PieceCount; ++number)
        Board().ParkPiece(Board().Piece(number));
}

// The countdown

void Tscen7::Tick()
{
    TModelCountdown& countdown = Countdown();
    SetInputEnabled(false);
    if (countdown.Phase == TModelCountdown::phHelp) {
        if (countdown.Countdown <= 0) {
            StartPlay();
            PlayStarted();
        }
        return;
    }
    if (countdown.Phase != TModelCountdown::phScatter || countdown.Countdown > TModelCountdown::ScatterStart)
        return;
    // The model goes at once; the tiles stay assembled for a moment before
    // the corner tile is taken out.
    Model()->SetVisible(false);
    // GenerateExercise sets the index to 1, so with 12 tiles the twelfth tick in this phase brings
    // it to 13 and passes.
    if (++m_scatterIndex <= Geometry().Size())
        return;
    // Stopped first, so that no tick of the countdown starts a second scatter while the animation
    // waits; FinishScatter resumes it in the help phase.
    countdown.Stop();
    RunSoon([this] { FinishScatter(); });
}

void Tscen7::FinishScatter()
{
    // Taken before any waiting, because ShuffleTiles returns nothing and the form may be gone when
    // it comes back; only this local copy can then still be asked.
    const std::weak_ptr<const bool> alive = LifeToken();
    if (!TakeOutCorner())
        return;
    ShuffleTiles();
    if (alive.expired())
        return;
    RedrawIndicators();
    Countdown().Resume(TModelCountdown::phHelp);
}

void Tscen7::RunSoon(std::function<void()> work)
{
    // Set at once rather than when the work starts, so Animating already drops a second click made
    // before the event loop gets to the first.
    m_pending = true;
    // The timer's context is the application, not the form, so the call arrives even after the
    // form has gone. The token is therefore checked before this is used.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = LifeToken(), work = std::move(work)] {
        if (alive.expired())
            return;
        m_pending = false;
        work();
    });
}

bool Tscen7::TakeOutCorner()
{
    const TPuzzleGeometry& geometry = Geometry();
    const int cell = CornerCell(m_corner, geometry.Cols, geometry.Rows);
    TKVSprite* tile = Board().PieceOn(cell);
    TKVSnapPoint* cellPoint = Board().Point(cell);
    // Returning true here means only that the form still exists. m_slide keeps no empty cell, and
    // TSlideShuffle::Shuffle then makes no moves.
    if (!tile || !cellPoint || !Board().Point(TakenOutPoint()))
        return true;
    const QPoint place = TakenOutPlace(m_corner, cellPoint->BoundsRect());
    Board().PlacePoint(TakenOutPoint(), QRect(place, QSize(tile->Width(), tile->Height())));
    tile->Events.OnMouseMoveIn = nullptr;
    tile->Events.OnMouseMoveOut = nullptr;
    tile->SetEnabled(false);
    m_takenOut = tile;
    // The sprite leaves its point and the number leaves m_slide together; from here on the same
    // cell is empty in both records.
    Board().Put(cell, nullptr);
    m_slide.TakeOut(cell);
    // The bottom-left tile travels to its waiting place in an animation, while a right-hand one is
    // put there at once.
    if (m_corner == coBottomLeft)
        return SlideTo(tile, TakenOutPoint());
    Board().Put(TakenOutPoint(), tile);
    return true;
}

void Tscen7::ShuffleTiles()
{
    const auto moves = TSlideShuffle::Shuffle(m_slide, SessionRandom());
    ShowMoves(moves);
}

// The slide board is already in its final state on entry, so every move must reach the sprites, or
// the two records would disagree for the rest of the exercise.
bool Tscen7::ShowMoves(const std::vector<TSlideBoard::TMove>& moves)
{
    TBlockingRun run(LifeToken());
    m_run = &run;
    size_t next = 0;
    for (int count : TSlideShuffle::Frames(int(moves.size()))) {
        {
            TKVUpdateScope update(*TheSpriteControl->Surface(1));
            for (int i = 0; i < count; ++i, ++next)
                Board().Move(moves[next].From, moves[next].To);
        }
        // An abort ends the waiting and the sounds, not the moves: the remaining frames are still
        // applied, one straight after the other.
        if (run.Aborted())
            continue;
        PlayActionSound(QStringLiteral("single.wav"));
        // Wait also fails after a mere abort, when the form still exists and the loop must go on.
        // With the form gone, even clearing m_run would write to a destroyed object.
        if (!run.Wait(TSlidePath::StepMilliseconds) && run.FormGone())
            return false;
    }
    m_run = nullptr;
    return true;
}

// The slide

bool Tscen7::SlideTo(TKVSprite* tile, int point)
{
    TKVSnapPoint* target = Board().Point(point);
    if (!tile || !target)
        return true;
    const int from = Board().PointOf(tile);
    // A tile already taken off its point, as TakeOutCorner does, starts from its own position.
    const QPoint start = from ? Board().Point(from)->BoundsRect().topLeft() : QPoint(tile->X(), tile->Y());
    TBlockingRun run(LifeToken());
    m_run = &run;
    for (const QPoint& step : TSlidePath::Points(start, target->BoundsRect().topLeft())) {
        // Leaving the loop early skips only the steps still to come; the code below puts the tile
        // on its target all the same.
        if (run.Aborted())
            break;
        {
            TKVUpdateScope update(*TheSpriteControl->Surface(1));
            tile->MoveTo(step.x(), step.y());
        }
        if (!run.Wait(TSlidePath::StepMilliseconds) && run.FormGone())
            return false;
    }
    m_run = nullptr;
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // The old point is cleared only after the slide, so until then the board still finds the tile
    // where it started.
    if (from)
        Board().Put(from, nullptr);
    Board().Put(point, tile);
    return true;
}

bool Tscen7::MoveIntoEmptyCell(int cell)
{
    // Read before MoveToEmpty, which makes cell the new empty cell; the sprite has to go to the
    // old one.
    const int empty = m_slide.EmptyCell();
    TKVSprite* tile = Board().PieceOn(cell);
    if (!tile || empty == 0)
        return true;
    PlayActionSound(QStringLiteral("keyclik.wav"));
    HideArrow();
    m_direction = TSlideBoard::sdNone;
    m_slide.MoveToEmpty(cell);
    if (!SlideTo(tile, empty))
        return false;
    RedrawIndicators();
    KeysFollowBoard();
    return true;
}

// The child's input

void Tscen7::stukmousemovein(TKVSprite* sender)
{
    // Hovering during an animation offers no arrow, since the empty cell is about to change or the
    // sprites have not caught up with m_slide.
    if (!sender || Animating())
        return;
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    m_direction = m_slide.DirectionFor(Board().PointOf(sender));
    if (m_direction == TSlideBoard::sdNone)
        return;
    TKVSprite* arrow = direction_sprite->Sprite();
    // sdNone is -1 and no frame number, so the return above has to come first.
    arrow->ShowOnlyElement(int(m_direction));
    arrow->SetVisible(true);
    arrow->BringToFront();
    PlayActionSound(QStringLiteral("single.wav"));
    // Centres the arrow on the tile: one 40 wide on a tile 100 wide starts 30 pixels in.
    arrow->MoveTo(
        sender->X() + (sender->Width() - arrow->Width()) / 2, sender->Y() + (sender->Height() - arrow->Height()) / 2);
}

void Tscen7::stukmousemoveOut(TKVSprite*) { HideArrow(); }

void Tscen7::HideArrow() { direction_sprite->SetSpriteVisible(false); }

void Tscen7::stukonclick(TKVSprite* sender)
{
    if (!sender || Animating())
        return;
    const int cell = Board().PointOf(sender);
    // The taken-out tile lies on point size + 1, which Contains rejects, so a click on it moves
    // nothing.
    if (!m_slide.Contains(cell) || !CanMove(cell))
        return;
    // The cell is captured rather than the sprite; it stays valid because further clicks are
    // dropped while this one is pending.
    RunSoon([this, cell] { MoveIntoEmptyCell(cell); });
}

bool Tscen7::CanMove(int cell) const
{
    // Taken afresh from the board, not from the arrow last shown: only a
    // neighbour of the empty cell, in its row or column, ever moves.
    return m_slide.DirectionFor(cell) != TSlideBoard::sdNone;
}

void Tscen7::SetInputEnabled(bool enabled)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // The base runs first, so that whatever it enables, the taken-out tile ends up disabled.
    TPuzzleForm::SetInputEnabled(enabled);
    // The taken-out tile waits for the right answer; the child never moves it.
    if (m_takenOut)
        m_takenOut->SetEnabled(false);
    if (!enabled)
        HideArrow();
}

void Tscen7::HelpStarting() { HideArrow(); }

// The keys

std::vector<TPuzzleForm::TPointRange> Tscen7::KeyPointGroups() const { return { { 1, Geometry().Size() } }; }

TPuzzleKeys::TChoice Tscen7::PieceChoice(TKVSprite* tile)
{
    TPuzzleKeys::TChoice choice;
    choice.Id = PieceNumber(tile);
    choice.Area = KeyPieceArea(*tile);
    // The callbacks hold the bare tile pointer, so a choice must not be used after its tile is
    // gone. Going through the tile's own click and hover keeps the checks in one place for keys
    // and pointer.
    choice.Act = [tile] { tile->Click(); };
    choice.Enter = [tile] { tile->MouseMoveIn(); };
    choice.Leave = [tile] { tile->MouseMoveOut(); };
    return choice;
}

void Tscen7::WMKillFocus()
{
    // Losing the focus cuts a running animation short; the tiles still reach their final places,
    // as ShowMoves and SlideTo finish the work without waiting.
    if (m_run)
        m_run->Abort();
    TPuzzleForm::WMKillFocus();
}

// Indicator and judging

void Tscen7::RedrawIndicators()
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    TKVSprite* sprite = indicator_links->Sprite();
    if (!ScoreShown()) {
        sprite->SetVisible(false);
        return;
    }
    TPuzzleDisplay::ShowIndicator(*sprite, Board(), Geometry(), 1, KVFrame1->Left(), KVFrame1->Width());
}

void Tscen7::JudgeExercise()
{
    const int size = Geometry().Size();
    int right = 0;
    for (int cell = 1; cell <= size; ++cell)
        right += Board().RightFor(Board().PieceOn(cell), cell) ? 1 : 0;
    // One cell is empty, so a solved grid has size - 1 tiles right: 11 of 12. Without a taken-out
    // tile or an empty cell there is nothing to slide home, and the answer counts as wrong.
    if (right != size - 1 || !m_takenOut || m_slide.EmptyCell() == 0) {
        ShowJudgement(false);
        return;
    }
    RunSoon([this] {
        // Has to be read before FillEmpty, which sets the empty cell to 0.
        const int empty = m_slide.EmptyCell();
        m_takenOut->BringToFront();
        // Tag holds the tile number given in GenerateExercise. With the gap filled, DirectionFor
        // returns sdNone for every cell, so no tile can be slid out of the finished picture.
        m_slide.FillEmpty(int(m_takenOut->Tag));
        if (!SlideTo(m_takenOut, empty))
            return;
        // The right answer is shown only once the last tile lies in place, and not at all when the
        // form went during the slide.
        RedrawIndicators();
        ShowJudgement(true);
    });
}
