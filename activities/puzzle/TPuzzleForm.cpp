// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleForm.h"

#include "activities/common/TPictureLoader.h"
#include "activities/common/TScenPicture.h"
#include "controls/TKVSpeedButton.h"
#include "data/TKVResourceHelper.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "platform/Exception.h"
#include "platform/TStream.h"
#include "shell/TSession.h"
#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

namespace {

// The keys' names for the buttons, apart from the pieces' and places' numbers.
constexpr int HelpButtonChoice = 1001;
constexpr int ConfirmButtonChoice = 1002;
// Above the pieces, the model and the arrow; shown, it comes to the front.
constexpr int KeyFocusLevel = 99;

QRect BoundsOf(const TKVSprite& sprite) { return QRect(sprite.X(), sprite.Y(), sprite.Width(), sprite.Height()); }

}

TPuzzleForm::TPuzzleForm(TSession& session, int scenario, const TLayout& layout, TComponent* owner)
    : TScenFormQuilo(session, scenario, owner)
    , m_snapPointCount(layout.SnapPointCount)
{
    if (const TSessionParams* options = session.SessionParams.get())
        m_sizeOptions = { options->optpuzz_3x4, options->optpuzz_4x4, options->optpuzz_4x5, options->optpuzz_5x5 };
    else
        m_sizeOptions = { true, false, false, false };
    CreateComponents(layout);
    m_countdown = std::make_unique<TModelCountdown>(
        *this, layout.MeterPlace, layout.MeterWidth, layout.MeterLevel, layout.TickMilliseconds);
    m_countdown->OnTick = [this] { Tick(); };
    m_keys = std::make_unique<TPuzzleKeys>(*this, KeyFocusLevel, [this] { return KeyGroups(); });
}

void TPuzzleForm::CreateComponents(const TLayout& layout)
{
    PuzzleResourceHelper = OpenActivityArchive(layout.ResourceHelperName, layout.ArchiveName, layout.BackgroundName);

    werksprite1 = new TKVSpriteCreator(this);
    werksprite1->SetName(QStringLiteral("werksprite1"));
    werksprite1->SetLevel(2);
    werksprite1->SetSpriteEnabled(true);
    TKVSprite* model = werksprite1->Sprite();
    model->SetAutoTransparent(false);
    model->SetCursor(crHand);
    model->SetChildDrag(false);
    model->SetAutoMouse(false);
    model->Events.OnClick = [this](TKVSprite*) { werksprite1Click(); };

    master_stuk = new TKVSpriteCreator(this);
    master_stuk->SetName(QStringLiteral("master_stuk"));
    master_stuk->SetBounds(TPuzzleBoard::ParkingPlace.x(), TPuzzleBoard::ParkingPlace.y(), 0, 0);
    master_stuk->SetLevel(0);
    TKVSprite* master = master_stuk->Sprite();
    master->SetAutoTransparent(false);
    master->SetCursor(crHand);
    // Pieces are lifted by one click and settle at the next (the snap
    // manager's click-to-pick-up rule).
    master->SetChildDrag(true);
    master->SetAutoMouse(true);

    hulpknop->SetResourceHelper(PuzzleResourceHelper);
    hulpknop->SetBounds(layout.HelpButtonPlace.x(), layout.HelpButtonPlace.y(), 60, 40);
    hulpknop->SetVisible(true);
    hulpknop->OnClick = [this](TGraphicControl*) { hulpknopClick(); };

    CreateConfirmButton(PuzzleResourceHelper);

    KVSnapManager1 = new TKVSnapManager(this);
    KVSnapManager1->SetName(QStringLiteral("KVSnapManager1"));
    KVSnapManager1->SetPriority(0);
    KVSnapManager1->SetEnabled(true);

    puzzlogo->SetSpriteVisible(true);
    puzzlogo->SetLevel(5);
    borstel->SetSpriteVisible(false);
}

// The pieces are built from the master sprite, so the activity must finish setting that up first.
// They are visible from the start but parked at x = 900, and stay disabled until SetPiecesEnabled
// turns them on. Board() must not be used before this call, as it dereferences m_board.
void TPuzzleForm::CreateBoard()
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    m_board = std::make_unique<TPuzzleBoard>(*this, *master_stuk->Sprite(), *KVSnapManager1, m_snapPointCount);
    for (TKVSprite* piece : m_board->Pieces()) {
        piece->SetVisible(true);
        piece->SetEnabled(false);
    }
}

TKVSprite* TPuzzleForm::Model() const { return werksprite1->Sprite(); }

// Missing session parameters count as no score shown.
bool TPuzzleForm::ScoreShown() const { return Session().SessionParams && Session().SessionParams->opt_score; }

bool TPuzzleForm::LoadModel()
{
    Model()->SetVisible(true);
    // LoadPicture serves as the trial for a candidate name: it returns false when the picture
    // fails to load, and colours the model only after a successful load.
    return ChooseLoadablePicture([this](const QString& name) { return LoadPicture(name); });
}

bool TPuzzleForm::LoadPicture(const QString& name)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    int count = 0;
    TQuiloFile::TPoints points {};
    if (!TPictureLoader::Load(Session().QuiloFiles(), name, { Model() }, count, points))
        return false;
    if (count > 0)
        ColourFromPoints(Model(), count, points);
    return true;
}

void TPuzzleForm::DrawGeometry()
{
    // If only the second and fourth sizes are allowed, the draw gives option 2 or 4, hence 4x4 or
    // 5x5.
    m_geometry = TPuzzleGeometry::ForOption(TPuzzleGeometry::DrawOption(m_sizeOptions, SessionRandom()));
}

void TPuzzleForm::ShowModel(TModelCountdown::TPhase phase)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // A new exercise starts the keys afresh; help keeps their place.
    if (phase == TModelCountdown::phScatter)
        m_keys->Reset();
    else
        m_keys->Hide();
    hulpknop->SetEnabled(false);
    antwoordknop->SetEnabled(false);
    // A new exercise brings back the buttons a right answer put away.
    hulpknop->SetVisible(true);
    antwoordknop->SetVisible(true);
    SetPiecesEnabled(false);
    Model()->SetVisible(true);
    Model()->BringToFront();
    m_countdown->Begin(phase);
}

void TPuzzleForm::StartPlay()
{
    {
        TKVUpdateScope update(*TheSpriteControl->Surface(1));
        Model()->SetVisible(false);
        m_countdown->HideMeter();
        m_countdown->Stop();
        // The phase must be phPlay before SetInputEnabled is called below, since that method tests
        // it and would otherwise leave the pieces and buttons disabled.
        m_countdown->Phase = TModelCountdown::phPlay;
        RedrawIndicators();
    }
    // Before the child's turn (while a result is shown) the buttons stay off;
    // the turn itself enables them.
    if (GameState() == gstWaitOnInput)
        SetInputEnabled(true);
}

void TPuzzleForm::hulpknopClick()
{
    // A request made while the model already shows is ignored, so HelpCount rises once for each
    // display of help and the countdown isn't restarted.
    if (m_countdown->Phase != TModelCountdown::phPlay)
        return;
    ++HelpCount;
    // The activity's own preparation comes first, while the phase is still phPlay and the model is
    // hidden.
    HelpStarting();
    ShowModel(TModelCountdown::phHelp);
}

void TPuzzleForm::SetPiecesEnabled(bool enabled)
{
    if (m_board)
        for (TKVSprite* piece : m_board->Pieces())
            piece->SetEnabled(enabled);
}

void TPuzzleForm::SetInputEnabled(bool enabled)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // While the model shows, the pieces and buttons wait for the countdown.
    const bool playing = enabled && m_countdown->Phase == TModelCountdown::phPlay;
    if (enabled)
        puzzlogo->Sprite()->ReplaceColor(LogoWrongColor, LogoColor);
    hulpknop->SetEnabled(playing);
    antwoordknop->SetEnabled(playing);
    SetPiecesEnabled(playing);
    if (!playing)
        m_keys->Hide();
}

void TPuzzleForm::ExerciseSucceeded()
{
    // The time badge and the wait-mouse cover the buttons' corner; a disabled
    // button would still draw its empty frame through them.
    hulpknop->SetVisible(false);
    antwoordknop->SetVisible(false);
}

// Only pixels of exactly LogoColor turn red; SetInputEnabled later makes the same replacement the
// other way round.
void TPuzzleForm::ExerciseWrong() { puzzlogo->Sprite()->ReplaceColor(LogoColor, LogoWrongColor); }

void TPuzzleForm::InputKeyDown(int& key)
{
    if (const std::optional<TKeyDirection> direction = TKeyNavigation::DirectionOfVirtualKey(key)) {
        if (m_keys->Arrow(*direction))
            key = 0;
        return;
    }
    switch (key) {
    case VK_TAB:
        if (m_keys->Tab(false))
            key = 0;
        break;
    case VK_RETURN:
        // A piece carried by the keys must not hang in the air while judged.
        if (m_keys->Visible())
            PutBackCarried();
        PressForKey(antwoordknop, key);
        break;
    case VK_SPACE:
        // While the model shows, Space ends its display; in play it is the keys'.
        if (!m_keys->Space())
            m_countdown->EndDisplay();
        key = 0;
        break;
    case VK_F1:
        PressForKey(hulpknop, key);
        break;
    default:
        break;
    }
}

void TPuzzleForm::FormKeyDown(int& key, TShiftState shift)
{
    // Shift+Tab goes back through the groups; the shared handling gives the
    // answering keys only those without modifiers.
    if (key == VK_TAB && (shift & (ssAlt | ssCtrl | ssShift)) == ssShift && GameState() == gstWaitOnInput
        && m_keys->Tab(true)) {
        key = 0;
        return;
    }
    TScenFormQuilo::FormKeyDown(key, shift);
}

void TPuzzleForm::WndProc(TMessage& message)
{
    // Messages may come while the form is being made, before its keys.
    if (PointerUsed(message) && m_keys && m_keys->Visible()) {
        m_keys->Hide();
        // The pointer's hover takes over again where it rests.
        if (TKVSprite* hover = HoverSprite())
            hover->MouseMoveIn();
    }
    TScenFormQuilo::WndProc(message);
}

bool TPuzzleForm::PointerUsed(const TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE: {
        // The window system repeats a move when what lies under a still
        // pointer changes; only a move to a new place is the child's.
        const QPoint at(LParamX(message.LParam), LParamY(message.LParam));
        const bool moved = m_pointerSeen != at;
        m_pointerSeen = at;
        return moved;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Choices of the keys

int TPuzzleForm::PieceNumber(const TKVSprite* piece) const
{
    if (!m_board || !piece)
        return 0;
    const std::vector<TKVSprite*>& pieces = m_board->Pieces();
    const auto found = std::find(pieces.begin(), pieces.end(), piece);
    return found == pieces.end() ? 0 : int(found - pieces.begin()) + 1;
}

std::vector<TPuzzleKeys::TGroup> TPuzzleForm::KeyGroups()
{
    std::vector<TPuzzleKeys::TGroup> groups;
    if (!m_board || m_countdown->Phase != TModelCountdown::phPlay || GameState() != gstWaitOnInput)
        return groups;
    const bool carrying = KVSnapManager1->Dragging();
    for (const TPointRange& range : KeyPointGroups()) {
        TPuzzleKeys::TGroup group;
        for (int point = range.First; point <= range.Last; ++point) {
            const TKVSnapPoint* snap = m_board->Point(point);
            if (!snap || !snap->Enabled())
                continue;
            if (carrying)
                group.push_back(PlaceChoice(point));
            else if (TKVSprite* piece = snap->Sprite(); piece && piece->Enabled())
                group.push_back(PieceChoice(piece));
        }
        groups.push_back(std::move(group));
    }
    if (!carrying)
        groups.push_back(ButtonChoices());
    return groups;
}

std::vector<TPuzzleForm::TPointRange> TPuzzleForm::KeyPointGroups() const
{
    const int size = m_geometry.Size();
    return { { 1, size }, { size + 1, 2 * size } };
}

TPuzzleKeys::TChoice TPuzzleForm::PieceChoice(TKVSprite* piece)
{
    TPuzzleKeys::TChoice choice;
    choice.Id = PieceNumber(piece);
    choice.Area = KeyPieceArea(*piece);
    choice.Act = [this, piece] { LiftByKeys(piece); };
    return choice;
}

QRect TPuzzleForm::KeyPieceArea(const TKVSprite& piece) const { return BoundsOf(piece); }

TPuzzleKeys::TChoice TPuzzleForm::PlaceChoice(int point)
{
    TPuzzleKeys::TChoice choice;
    choice.Id = point;
    // Where the carried piece shows once it lies on the point.
    const TKVSprite* piece = KVSnapManager1->DraggedSprite();
    const TKVSnapPoint* snap = m_board->Point(point);
    if (piece) {
        const QPoint placed = snap->PlacementFor(piece->Width(), piece->Height());
        choice.Area = KeyPieceArea(*piece).translated(placed - QPoint(piece->X(), piece->Y()));
    } else {
        choice.Area = snap->BoundsRect();
    }
    choice.Enter = [this, point] { CarryOver(point); };
    choice.Act = [this] { DropByKeys(); };
    return choice;
}

TPuzzleKeys::TGroup TPuzzleForm::ButtonChoices()
{
    TPuzzleKeys::TGroup group;
    for (const auto& [id, button] :
        { std::pair { HelpButtonChoice, hulpknop }, std::pair { ConfirmButtonChoice, antwoordknop } }) {
        if (!button->Visible() || !button->Enabled())
            continue;
        TPuzzleKeys::TChoice choice;
        choice.Id = id;
        choice.Area = button->BoundsRect();
        choice.Act = [this, button = button] { PressButton(button, ButtonPressMilliseconds); };
        group.push_back(std::move(choice));
    }
    return group;
}

// Carrying by the keys

void TPuzzleForm::LiftByKeys(TKVSprite* piece)
{
    const int from = m_board->PointOf(piece);
    KVSnapManager1->PickUpFromPoint(piece);
    if (!KVSnapManager1->Dragging() || KVSnapManager1->DraggedSprite() != piece)
        return;
    // The piece goes to the board's cells first: it stays over its own cell
    // there, and from elsewhere it comes over the first free cell.
    const std::vector<TPointRange> ranges = KeyPointGroups();
    int target = from;
    if (!ranges.empty() && (from < ranges.front().First || from > ranges.front().Last))
        for (int point = ranges.front().First; point <= ranges.front().Last; ++point)
            if (const TKVSnapPoint* snap = m_board->Point(point); snap && snap->Enabled() && !snap->Sprite()) {
                target = point;
                break;
            }
    m_keys->Focus(target);
}

void TPuzzleForm::CarryOver(int point)
{
    TKVSprite* piece = KVSnapManager1->DraggedSprite();
    const TKVSnapPoint* snap = m_board->Point(point);
    if (!piece || !snap || !KVSnapManager1->Dragging())
        return;
    // Over the ring, exactly where it would lie once dropped.
    const QPoint placed = snap->PlacementFor(piece->Width(), piece->Height());
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    piece->MoveTo(placed.x(), placed.y());
    piece->BringToFront();
}

void TPuzzleForm::DropByKeys()
{
    TKVSprite* piece = KVSnapManager1->DraggedSprite();
    // The snap manager decides as for a release of the pointer: a free
    // point takes the piece, anywhere else it goes back.
    if (!KVSnapManager1->DropDragged())
        return;
    m_keys->Focus(PieceNumber(piece));
}

void TPuzzleForm::PutBackCarried()
{
    const TKVSnapPoint* from = KVSnapManager1->FromPoint();
    if (!KVSnapManager1->Dragging() || !from)
        return;
    CarryOver(int(from->Tag()));
    DropByKeys();
}
