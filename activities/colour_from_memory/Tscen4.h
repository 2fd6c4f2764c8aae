// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Activity 4, colouring from memory: activity 1, but the coloured model shows
// only while a meter runs down, then the child colours the work picture from
// memory. The help button, and every wrong answer, show the model again for
// the full countdown; judging shows it while the wrong regions blink.

#include "activities/colour_after_model/Tscen1.h"
#include "activities/common/TModelCountdown.h"

#include <memory>

class TKVMeter;
class TTimer;

class Tscen4 : public Tscen1 {
public:
    static constexpr int ScenarioNumber = 4;
    // How often the countdown takes a step; a full countdown takes 167 steps.
    static constexpr int CountdownInterval = 100;

    explicit Tscen4(TSession& session, TComponent* owner = nullptr);
    ~Tscen4() override;

    TKVSpriteCreator* hulpsprite = nullptr;
    TKVMeter* RzMeter1 = nullptr;
    TTimer* hulpknoptimer = nullptr;

    // 1 while the model is shown, 2 once it is hidden.
    int ModelPhase() const { return m_modelPhase; }
    int Countdown() const { return m_countdown->Countdown; }

    // Event handlers.
    void werksprite1Click();
    void hulpknopClick();
    void masterverfpotClick(TKVSprite* sender) override;

protected:
    void PictureClicked(TKVSprite& picture, QPoint point) override;
    bool GenerateExercise() override;
    void JudgeExercise() override;
    void SetInputEnabled(bool enabled) override;
    void ExerciseWrong() override;
    void ExerciseFailed() override;
    void InputKeyDown(int& key) override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    // Shows the model and runs the countdown from full; until it ends the
    // child cannot confirm or ask for help.
    void ShowModel();
    // The countdown's tick: once it has run out the model goes away.
    void CountdownTick();
    void HideModel();

    std::unique_ptr<TModelCountdown> m_countdown;
    int m_modelPhase = 2;
};
