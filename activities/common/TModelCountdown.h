#pragma once

// The countdown that shows the model for a while: a meter beside the model
// runs down from full, one step per tick of its timer. The meter itself stays
// off screen; a sprite shows its picture. The activity decides what a tick
// means (usually: hide the model once the countdown has run out).

#include <functional>

class TKVMeter;
class TKVSpriteCreator;
class TScenFormQuilo;
class TTimer;

class TModelCountdown {
public:
    // A full countdown, in meter units times 100, and what one tick takes off.
    static constexpr int Full = 5000;
    static constexpr int Step = 30;

    // The meter's sprite at (Left, Top) on Level, hidden; the timer ticks every
    // Interval milliseconds once started.
    TModelCountdown(TScenFormQuilo& form, int left, int top, int level, int interval);

    TKVSpriteCreator* Sprite() const { return m_sprite; }
    TKVMeter* Meter() const { return m_meter; }
    TTimer* Timer() const { return m_timer; }
    int Countdown() const { return m_countdown; }
    bool Running() const;

    // Fills the meter, shows it and starts the timer.
    void Start();
    // The next tick finds the countdown run out.
    void RunOut() { m_countdown = 0; }
    // Stops the timer and hides the meter.
    void Stop();

    // Runs after each tick has taken its step and redrawn the meter.
    std::function<void()> OnTick;

private:
    void Tick();
    void ShowValue(int value);

    TScenFormQuilo& m_form;
    TKVSpriteCreator* m_sprite = nullptr;
    TKVMeter* m_meter = nullptr;
    TTimer* m_timer = nullptr;
    int m_countdown = 0;
};
