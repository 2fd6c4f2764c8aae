// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The countdown that shows the model for a while: a meter beside the model
// runs down from full to empty, one step per timer tick. The meter stays off
// screen; a sprite shows its picture. The activity says what each tick does
// in the phase it is in: showing the model (at the start or as help), play
// (no countdown), or, in the puzzles, scattering the pieces at the start.

#include <QPoint>
#include <functional>

class TKVMeter;
class TKVSpriteCreator;
class TScenFormQuilo;
class TTimer;

class TModelCountdown {
public:
    enum TPhase { phHelp = 1, phPlay = 2, phScatter = 3 };
    // A full countdown and its step per tick, in hundredths of the meter's units.
    static constexpr int Full = 5000;
    static constexpr int Step = 30;
    // The puzzles start their scatter once the countdown is this low.
    static constexpr int ScatterStart = 30;

    // The meter's sprite at Place on Level; the meter is Width x 13 pixels.
    TModelCountdown(TScenFormQuilo& form, QPoint place, int width, int level, int interval);

    TKVSpriteCreator* hulpsprite = nullptr;
    TKVMeter* RzMeter1 = nullptr;
    TTimer* hulpknoptimer = nullptr;

    int Countdown = 0;
    TPhase Phase = phPlay;
    // Runs after each tick's step of the countdown.
    std::function<void()> OnTick;

    // Starts a full countdown in Phase with the meter full and shown.
    void Begin(TPhase phase);
    // Restarts the timer in Phase without touching the countdown.
    void Resume(TPhase phase);
    void Stop();
    // Stops the timer and hides the meter: the model's display is over.
    void StopAndHide();
    // The model's display ends at the next tick.
    void EndDisplay() { Countdown = 0; }
    void HideMeter();
    bool Running() const;

private:
    void Tick();
    void ShowMeter(int value);

    TScenFormQuilo& m_form;
};
