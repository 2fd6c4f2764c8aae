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
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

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

bool TPuzzleForm::ScoreShown() const { return Session().SessionParams && Session().SessionParams->opt_score; }

bool TPuzzleForm::LoadModel()
{
    Model()->SetVisible(true);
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
    m_geometry = TPuzzleGeometry::ForOption(TPuzzleGeometry::DrawOption(m_sizeOptions, SessionRandom()));
}

void TPuzzleForm::ShowModel(TModelCountdown::TPhase phase)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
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
    if (m_countdown->Phase != TModelCountdown::phPlay)
        return;
    ++HelpCount;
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
}

void TPuzzleForm::ExerciseSucceeded()
{
    // The time badge and the wait-mouse cover the buttons' corner; a disabled
    // button would still draw its empty frame through them.
    hulpknop->SetVisible(false);
    antwoordknop->SetVisible(false);
}

void TPuzzleForm::ExerciseWrong() { puzzlogo->Sprite()->ReplaceColor(LogoColor, LogoWrongColor); }

void TPuzzleForm::InputKeyDown(int& key)
{
    switch (key) {
    case VK_RETURN:
        PressForKey(antwoordknop, key);
        break;
    case VK_SPACE:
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

QString TPuzzleForm::ExerciseSize() const { return QStringLiteral("%1x%2").arg(m_geometry.Cols).arg(m_geometry.Rows); }
