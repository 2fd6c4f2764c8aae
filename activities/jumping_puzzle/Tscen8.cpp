// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/jumping_puzzle/Tscen8.h"

#include "controls/TKVSpeedButton.h"
#include "data/TKVRandom.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

namespace {

// The keys' name for the kangaroo, beside the buttons'.
constexpr int KangarooChoice = 1003;

}

Tscen8::Tscen8(TSession& session, TComponent* owner)
    : Tscen7(session, ScenarioNumber,
        SlidingLayout(
            QStringLiteral("P1scen8.krf"), QStringLiteral("scen80resourcehelper"), QStringLiteral("scen8de.bmp")),
        owner)
{
    // The kangaroo has to exist before the first exercise, since HelpStarting and PlayStarted use
    // m_kangaroo without a null test.
    CreateComponents();
    StartFirstExercise();
}

Tscen8::~Tscen8() = default;

void Tscen8::CreateComponents()
{
    kangoeroe = new TKVSpriteCreator(this);
    kangoeroe->SetName(QStringLiteral("kangoeroe"));
    kangoeroe->SetResourceHelper(PuzzleResourceHelper);
    kangoeroe->SetResourceName(QStringLiteral("kangoeroe2.bmp"));
    kangoeroe->SetBounds(32, 22, 0, 0);
    kangoeroe->SetLevel(10);
    kangoeroe->SetSpriteEnabled(true);
    TKVSprite* sprite = kangoeroe->Sprite();
    sprite->SetCursor(crHand);
    sprite->SetChildDrag(false);
    sprite->SetAutoMouse(false);
    sprite->Events.OnClick = [this](TKVSprite*) { kangoeroeClick(); };
    // TKangaroo keeps a reference to this sprite, not a copy, so the sprite has to live as long as
    // it does.
    m_kangaroo = std::make_unique<TKangaroo>(*sprite);

    // The kangaroo takes the logo's part, and no arrow is ever shown.
    puzzlogo->SetSpriteVisible(false);
    direction_sprite->SetSpriteVisible(false);
    indicator_links->SetBounds(indicator_links->Left(), IndicatorTop, 0, 0);
}

void Tscen8::ResetTile(TKVSprite& tile)
{
    // The base goes first, so the changes below have the last word on the handlers and on
    // visibility.
    Tscen7::ResetTile(tile);
    // Tiles only jump on a click, and stay hidden until they are cut: a
    // smaller puzzle after a larger one shows none of the spare tiles.
    tile.Events.OnMouseMoveIn = nullptr;
    tile.Events.OnMouseMoveOut = nullptr;
    tile.SetVisible(false);
}

// The cell is ignored: a tile need not lie beside the empty cell to move.
bool Tscen8::CanMove(int) const { return true; }

void Tscen8::ShuffleTiles()
{
    TKVRandom& random = SessionRandom();
    const int size = Geometry().Size();
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    for (int i = 0; i < ExchangeCount; ++i) {
        const int a = random.Below(size) + 1;
        const int b = random.Below(size) + 1;
        // Slide() decides first and Board() follows only when it agrees, so the two keep the same
        // arrangement. A refused pair, which may be a cell drawn twice, still uses up one of the
        // ExchangeCount rounds.
        if (!Slide().Exchange(a, b))
            continue;
        Board().Exchange(a, b);
        PlayActionSound(QStringLiteral("single.wav"));
    }
}

void Tscen8::kangoeroeClick()
{
    TModelCountdown& countdown = Countdown();
    // The phase decides what a click means. While the picture shows, it ends the display early;
    // during play it asks for help as the help button does.
    switch (countdown.Phase) {
    case TModelCountdown::phHelp:
        PlayActionSound(QStringLiteral("single.wav"));
        m_kangaroo->TurnToPlay();
        countdown.EndDisplay();
        break;
    case TModelCountdown::phPlay:
        // Help only while the child is answering, never over a result.
        if (GameState() != gstWaitOnInput || Animating() || !hulpknop->Enabled())
            return;
        // No sound or turn is needed here, because HelpStarting does both when help begins.
        hulpknopClick();
        break;
    case TModelCountdown::phScatter:
        PlayActionSound(QStringLiteral("single.wav"));
        m_kangaroo->TurnToHelp();
        countdown.EndDisplay();
        break;
    }
}

void Tscen8::HelpStarting()
{
    Tscen7::HelpStarting();
    PlayActionSound(QStringLiteral("single.wav"));
    m_kangaroo->TurnToHelp();
}

void Tscen8::PlayStarted() { m_kangaroo->TurnToPlay(); }

void Tscen8::SetInputEnabled(bool enabled)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // m_kangaroo is null until CreateComponents has made it. Giving input back also wipes the
    // green or red of the last answer.
    if (enabled && m_kangaroo)
        m_kangaroo->Restore();
    // The base has to run before the loop, or it would switch the spare tiles on again. With a
    // size of 16, tiles 17 to 25 end up disabled.
    Tscen7::SetInputEnabled(enabled);
    // Tiles beyond the size are never clicked; TPuzzleForm enables all 25.
    for (int number = Geometry().Size() + 1; number <= TPuzzleBoard::PieceCount; ++number)
        Board().Piece(number)->SetEnabled(false);
}

void Tscen8::ExerciseSucceeded()
{
    Tscen7::ExerciseSucceeded();
    // Only the coat changes here; unlike ShowWrong, this does not turn the kangaroo.
    m_kangaroo->ShowRight();
}

void Tscen8::ExerciseWrong() { m_kangaroo->ShowWrong(); }

TPuzzleKeys::TGroup Tscen8::ButtonChoices()
{
    TPuzzleKeys::TGroup group = Tscen7::ButtonChoices();
    const TKVSprite* sprite = kangoeroe->Sprite();
    TPuzzleKeys::TChoice choice;
    choice.Id = KangarooChoice;
    // The area is read from the sprite on each call, so the keys find the kangaroo where it stands
    // at that moment.
    choice.Area = QRect(sprite->X(), sprite->Y(), sprite->Width(), sprite->Height());
    choice.Act = [this] { kangoeroeClick(); };
    group.push_back(std::move(choice));
    return group;
}
