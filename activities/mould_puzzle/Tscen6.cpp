// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/mould_puzzle/Tscen6.h"

#include "activities/common/TScenPicture.h"
#include "activities/mould_puzzle/TMouldCutter.h"
#include "activities/mould_puzzle/TMouldTray.h"
#include "activities/puzzle/TPuzzleCutter.h"
#include "activities/puzzle/TPuzzleDisplay.h"
#include "controls/TKVFrame.h"
#include "data/TKVResourceHelper.h"
#include "data/TSessionParams.h"
#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "settings/TProgramDictionaries.h"
#include "shell/HostMessages.h"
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

TPuzzleForm::TLayout MouldLayout()
{
    TPuzzleForm::TLayout layout;
    layout.ArchiveName = QStringLiteral("P1scen6.krf");
    layout.ResourceHelperName = QStringLiteral("scen60resourcehelper");
    layout.BackgroundName = QStringLiteral("scen6de.bmp");
    layout.MeterPlace = QPoint(8, 300);
    layout.MeterWidth = 306;
    layout.MeterLevel = 7;
    layout.TickMilliseconds = 50;
    // Two points per piece at the largest size: one for its grid cell and one for a tray place.
    layout.SnapPointCount = 2 * TPuzzleGeometry::MaxPieces;
    layout.HelpButtonPlace = QPoint(502, 432);
    return layout;
}

constexpr TColor FrameColor = TColor(0x002B00);

}

Tscen6::Tscen6(TSession& session, TComponent* owner)
    : TPuzzleForm(session, ScenarioNumber, MouldLayout(), owner)
{
    CreateComponents();
    CreateBoard();
    cutlines->Sprite()->SetLevel(0);
    for (TKVSprite* piece : Board().Pieces())
        // Only the visible pixels of a shaped piece take the pointer.
        piece->SetTransparentClick(false);
    for (int number = 1; number <= Board().PointCount(); ++number) {
        TKVSnapPoint* point = Board().Point(number);
        point->OnDraggedTo = [this, point](TGraphicControl*) { snappointondraggedto(point); };
        point->OnPickUp = [this, point](TGraphicControl*) { snappointonpickup(point); };
    }
    beertje->SetSpriteVisible(false);
    StartFirstExercise();
}

Tscen6::~Tscen6() = default;

void Tscen6::CreateComponents()
{
    KVFrame1 = new TKVFrame(this);
    KVFrame1->SetName(QStringLiteral("KVFrame1"));
    KVFrame1->SetBounds(8, 8, 306, 286);
    KVFrame1->SetColorFrame(FrameColor);

    werksprite1->SetBounds(KVFrame1->Left() + 3, KVFrame1->Top() + 3, 0, 0);

    mastertarget = new TKVSpriteCreator(this);
    mastertarget->SetName(QStringLiteral("mastertarget"));
    mastertarget->SetResourceHelper(PuzzleResourceHelper);
    mastertarget->SetResourceName(QStringLiteral("target_grey.bmp"));
    mastertarget->SetBounds(TPuzzleBoard::ParkingPlace.x(), TPuzzleBoard::ParkingPlace.y(), 0, 0);
    mastertarget->SetLevel(10);
    mastertarget->SetSpriteEnabled(false);
    {
        TKVUpdateScope update(*TheSpriteControl->Surface(1));
        for (int number = 1; number <= TPuzzleBoard::PieceCount; ++number) {
            auto* target = new TKVSprite(mastertarget->Sprite(), 0, 0);
            target->SetVisible(true);
            target->SetEnabled(false);
            target->SetChildDrag(false);
            target->SetAutoMouse(false);
            target->Tag = number;
            target->MoveTo(TPuzzleBoard::ParkingPlace.x(), TPuzzleBoard::ParkingPlace.y());
            m_targets.push_back(target);
        }
    }

    // Where a piece in its cell lies: one pixel further in than the model,
    // as the grid's snap points catch a little beyond their cells.
    cutlines = new TKVSpriteCreator(this);
    cutlines->SetName(QStringLiteral("cutlines"));
    cutlines->SetBounds(KVFrame1->Left() + 4, KVFrame1->Top() + 4, 0, 0);
    cutlines->SetSpriteEnabled(false);
    cutlines->Sprite()->SetAutoTransparent(false);
    cutlines->SetSpriteVisible(false);

    indicator_links = new TKVSpriteCreator(this);
    indicator_links->SetName(QStringLiteral("indicator_links"));
    indicator_links->SetBounds(IndicatorLeft, IndicatorTop, 0, 0);
    indicator_links->SetLevel(9);
    indicator_links->SetSpriteEnabled(false);
    indicator_links->Sprite()->SetAutoTransparent(false);
    indicator_links->SetSpriteVisible(false);
}

// Gives null for a number outside the list. The callers in this class stay within 1 to Size and
// use the result unchecked.
TKVSprite* Tscen6::Target(int number) const
{
    return number >= 1 && number <= int(m_targets.size()) ? m_targets[size_t(number - 1)] : nullptr;
}

// The mould has to match the geometry of the same option, or the cutter finds regions that do not
// fit and reports itself invalid. Any option other than 2, 3 or 4 takes the default mould, just as
// TMouldTray falls back to its default layout.
QString Tscen6::MouldName(int option)
{
    switch (option) {
    case 2:
        return QStringLiteral("matrijs2.bmp");
    case 3:
        return QStringLiteral("matrijs3.bmp");
    case 4:
        return QStringLiteral("matrijs4.bmp");
    default:
        return QStringLiteral("matrijs1bis.bmp");
    }
}

std::optional<TColor> Tscen6::MouldExtraColor(int option)
{
    // 0x0C0C0E in red, green, blue order.
    return option == 3 ? std::optional<TColor>(RGBColor(0x0C, 0x0C, 0x0E)) : std::nullopt;
}

// Exercise generation

bool Tscen6::GenerateExercise()
{
    beertje->SetSpriteVisible(false);
    oogjes->SetSpriteVisible(false);
    m_piecesCut = false;
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    Board().EmptyPoints();
    Board().ClearUniform();
    for (TKVSprite* piece : Board().Pieces())
        piece->MoveTo(TPuzzleBoard::ParkingPlace.x(), piece->Y());
    for (TKVSprite* target : m_targets)
        target->MoveTo(TPuzzleBoard::ParkingPlace.x(), target->Y());
    if (!LoadModel())
        return false;
    if (const TKVSpriteBitmap* picture = TScenPicture::Image(*Model()))
        TScenPicture::SetImage(
            *Model(), TPuzzleCutter::Resized(*picture, TPuzzleGeometry::PictureWidth, TPuzzleGeometry::PictureHeight));
    Model()->BringToFront();
    DrawGeometry();
    if (!LoadMould()) {
        GiveUp();
        return true;
    }
    PlaceSnapPoints();
    // The map starts empty: the last exercise's must not show over this one.
    RedrawIndicators();
    m_scatterIndex = 1;
    ShowModel(TModelCountdown::phScatter);
    return true;
}

bool Tscen6::LoadMould()
{
    m_cutter.reset();
    auto mould = std::make_unique<TKVSpriteBitmap>();
    try {
        if (!mould->LoadFromResource(PuzzleResourceHelper, MouldName(Geometry().Option), false))
            return false;
    } catch (const Exception&) {
        return false;
    }
    TMouldCutter::CleanMould(*mould, MouldExtraColor(Geometry().Option));
    m_mould = std::move(mould);
    m_cutter = std::make_unique<TMouldCutter>(*m_mould, Geometry());
    if (!m_cutter->Valid())
        return false;
    TScenPicture::SetImage(*cutlines->Sprite(), TMouldCutter::Lines(*m_mould, CutLineColor));
    cutlines->SetSpriteVisible(true);
    return true;
}

void Tscen6::GiveUp()
{
    // A puzzle without its mould cannot be played: the child is taken back
    // to the menu with a clear message instead of broken pieces.
    m_givenUp = true;
    Countdown().Stop();
    SetInputEnabled(false);
    MessageDlg(TranslateText(QStringLiteral("The puzzle shapes cannot be read. Please check the activity files.")),
        TMsgDlgType::mtError, mbOK);
    // Posted rather than sent, so the request to close is handled after GenerateExercise has
    // returned and not in the middle of it.
    if (Session().Host)
        PostMessage(Session().Host, WM_SLUITSCENARIO);
}

void Tscen6::PlaceSnapPoints()
{
    const TPuzzleGeometry& geometry = Geometry();
    const int size = geometry.Size();
    // With 12 pieces, points 1 to 12 are the grid cells, 13 to 24 the tray places, and those from
    // 25 on are parked so that nothing can snap to them.
    for (int cell = 1; cell <= size; ++cell) {
        // For the cell at (0, 0) the point starts at 7 and is W + 10 wide, while werksprite1
        // stands at 11, so it reaches 4 pixels before the cell and 6 beyond it.
        const QPoint origin = geometry.CellOrigin(cell);
        // A grid cell catches a little beyond its cell, as the pieces are larger.
        Board().PlacePoint(cell,
            QRect(KVFrame1->Left() - 1 + origin.x(), KVFrame1->Top() - 1 + origin.y(), geometry.W() + 10,
                geometry.H() + 10));
        Board().PlacePoint(
            TrayPlace(cell), QRect(TMouldTray::Place(geometry, cell), QSize(geometry.W(), geometry.H())));
    }
    for (int number = 2 * size + 1; number <= Board().PointCount(); ++number)
        Board().ParkPoint(number);
}

void Tscen6::ExercisePresented()
{
    // A second call for the same exercise does nothing, because m_piecesCut stays set until the
    // next one is generated.
    if (m_givenUp || m_piecesCut || !m_cutter)
        return;
    CutPieces();
}

void Tscen6::CutPieces()
{
    const TKVSpriteBitmap* picture = TScenPicture::Image(*Model());
    if (!picture)
        return;
    const TPuzzleGeometry& geometry = Geometry();
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    for (int column = 1; column <= geometry.Cols; ++column)
        for (int row = 0; row < geometry.Rows; ++row) {
            // Cells are numbered by row but cut column by column: with 4 columns and 3 rows the
            // order is 1, 5, 9, 2, 6, 10 and so on.
            const int cell = column + row * geometry.Cols;
            TKVSprite* piece = Board().Piece(cell);
            TScenPicture::SetImage(*piece, m_cutter->Cut(*picture, cell));
            piece->SetOpacity(255);
            PlayActionSound(QStringLiteral("keyclik.wav"));
            const QPoint tray = TMouldTray::Place(geometry, cell);
            // Here the number stands for a tray place, not for the piece that will lie there, as
            // DropNext chooses the places at random. The loop therefore marks the centre of each
            // tray place once.
            Target(cell)->MoveTo(tray.x() + geometry.W() / 2, tray.y() + geometry.H() / 2);
            Target(cell)->SetVisible(true);
        }
    m_piecesCut = true;
}

// The countdown

void Tscen6::Tick()
{
    TModelCountdown& countdown = Countdown();
    SetInputEnabled(false);
    Model()->BringToFront();
    // This phase serves both a request for help and the wait after the last drop. When its
    // countdown has run out, the opacity and targets changed by HelpStarting are put back; after a
    // drop they are already so and nothing visible changes.
    if (countdown.Phase == TModelCountdown::phHelp) {
        if (countdown.Countdown > 0)
            return;
        TKVUpdateScope update(*TheSpriteControl->Surface(1));
        SetPieceOpacity(255, Geometry().Size());
        for (int number = 1; number <= Geometry().Size(); ++number)
            Target(number)->SetVisible(true);
        StartPlay();
        return;
    }
    // The pieces drop once they are cut.
    if (countdown.Phase != TModelCountdown::phScatter || countdown.Countdown > TModelCountdown::ScatterStart
        || !m_piecesCut)
        return;
    if (m_scatterIndex <= Geometry().Size())
        DropNext();
    // The last drop also ends the scatter phase: with 12 pieces the index goes from 12 to 13 in
    // the same tick, and the next tick takes the branch above.
    if (++m_scatterIndex > Geometry().Size())
        countdown.Phase = TModelCountdown::phHelp;
}

void Tscen6::DropNext()
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    const int size = Geometry().Size();
    Model()->SetVisible(false);
    PlayActionSound(QStringLiteral("single.wav"));
    // The free places are gathered anew for each drop, so a random pick cannot hit an occupied
    // one. With 12 places and 3 taken, Below(9) gives an index from 0 to 8 into the nine left.
    std::vector<int> free;
    for (int n = 1; n <= size; ++n)
        if (!Board().PieceOn(TrayPlace(n)))
            free.push_back(n);
    if (free.empty())
        return;
    const int n = free[size_t(SessionRandom().Below(int(free.size())))];
    TKVSprite* piece = Board().Piece(m_scatterIndex);
    Board().Put(TrayPlace(n), piece);
    piece->BringToFront();
}

void Tscen6::HelpStarting()
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    SetPieceOpacity(HelpOpacity, Geometry().Size());
    for (int number = 1; number <= Geometry().Size(); ++number)
        Target(number)->SetVisible(false);
}

void Tscen6::SetPieceOpacity(uint8_t opacity, int count)
{
    for (int number = 1; number <= count; ++number)
        Board().Piece(number)->SetOpacity(opacity);
}

// After GiveUp a request to enable input is passed on as false, whoever makes it.
void Tscen6::SetInputEnabled(bool enabled) { TPuzzleForm::SetInputEnabled(enabled && !m_givenUp); }

QRect Tscen6::KeyPieceArea(const TKVSprite& piece) const
{
    // The ring marks the piece's cell; its knobs reach into the margin.
    constexpr int margin = TMouldCutter::Margin;
    return QRect(piece.X() + margin, piece.Y() + margin, piece.Width() - 2 * margin, piece.Height() - 2 * margin);
}

// Indicator and judging

void Tscen6::RedrawIndicators()
{
    if (!ScoreShown()) {
        indicator_links->SetSpriteVisible(false);
        return;
    }
    TScenPicture::SetImage(*indicator_links->Sprite(), TPuzzleDisplay::DrawIndicator(Board(), Geometry(), 1));
    indicator_links->SetSpriteVisible(true);
}

// Checks points 1 to Size, which are the grid; pieces still in the tray leave cells empty.
void Tscen6::JudgeExercise() { ShowJudgement(Board().GridSolved(1, Geometry().Size())); }

// Snap events

void Tscen6::snappointonpickup(TKVSnapPoint* point)
{
    TKVSprite* picked = point->Sprite();
    if (!picked)
        return;
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    picked->MoveBy(5, 5);
    PlayActionSound(QStringLiteral("single.wav"));
    // The pieces in the grid step back while one is carried.
    for (int number = 1; number <= TPuzzleGeometry::MaxPieces; ++number)
        if (TKVSprite* piece = Board().PieceOn(number))
            piece->SetOpacity(DimmedOpacity);
    // Comes after the loop, which would dim the picked piece as well if the board still has it on
    // its point.
    picked->SetOpacity(255);
}

void Tscen6::snappointondraggedto(TKVSnapPoint* point)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // Undoes the dimming done on pick-up, wherever the piece was put down.
    SetPieceOpacity(255, Geometry().Size());
    // Tags above Size are tray places: with 12 pieces, a drop on point 12 clicks into the grid and
    // one on point 13 gives the plain sound.
    PlayActionSound(point->Tag() > Geometry().Size() ? QStringLiteral("single.wav") : QStringLiteral("keyclik.wav"));
    RedrawIndicators();
}
