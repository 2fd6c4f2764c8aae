// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Activity 8, the jumping puzzle: the sliding puzzle made easier. Any tile
// jumps into the empty cell with one click, and the tiles are mixed by
// exchanges instead of slides. A kangaroo is a second help switch: it turns
// to show whether a click on it brings the picture back or lets the child
// play, and turns green on a right answer and red on a wrong one.

#include "activities/jumping_puzzle/TKangaroo.h"
#include "activities/sliding_puzzle/Tscen7.h"

#include <memory>

class Tscen8 : public Tscen7 {
public:
    static constexpr int ScenarioNumber = 8;
    static constexpr int ExchangeCount = 100;
    static constexpr int IndicatorTop = 351;

    explicit Tscen8(TSession& session, TComponent* owner = nullptr);
    ~Tscen8() override;

    TKVSpriteCreator* kangoeroe = nullptr;
    const TKangaroo& Kangaroo() const { return *m_kangaroo; }

    void kangoeroeClick();

protected:
    void ResetTile(TKVSprite& tile) override;
    void ShuffleTiles() override;
    bool CanMove(int cell) const override;
    void PlayStarted() override;
    void HelpStarting() override;
    void SetInputEnabled(bool enabled) override;
    void ExerciseSucceeded() override;
    void ExerciseWrong() override;
    // The kangaroo is a button for the keys too.
    TPuzzleKeys::TGroup ButtonChoices() override;

private:
    void CreateComponents();

    std::unique_ptr<TKangaroo> m_kangaroo;
};
