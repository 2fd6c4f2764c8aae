// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads and sets the loudness of the program's three outputs (0: CD audio,
// 1: wave, that is the sound clips, 2: MIDI, that is the music) on a 0..255
// scale and keeps up to three sliders in step with them. Only the program's
// own output is affected; the desktop's volume is never touched.

#include "platform/TComponent.h"

#include <QMetaObject>
#include <QPointer>
#include <QSlider>
#include <array>
#include <cstdint>

class TTimer;

class TKVVolumeControl : public TComponent {
public:
    static constexpr int CDOutput = 0;
    static constexpr int WaveOutput = 1;
    static constexpr int MidiOutput = 2;

    explicit TKVVolumeControl(TComponent* owner = nullptr);
    ~TKVVolumeControl() override;

    // 0..255; an output without a device reads 0 and ignores writes. An
    // output index above 2 raises ERangeError.
    uint8_t Volume(int output) const;
    void SetVolume(int output, uint8_t volume);
    uint8_t CDVolume() const { return Volume(CDOutput); }
    void SetCDVolume(uint8_t volume) { SetVolume(CDOutput, volume); }
    uint8_t WaveVolume() const { return Volume(WaveOutput); }
    void SetWaveVolume(uint8_t volume) { SetVolume(WaveOutput, volume); }
    uint8_t MidiVolume() const { return Volume(MidiOutput); }
    void SetMidiVolume(uint8_t volume) { SetVolume(MidiOutput, volume); }

    // The device serving an output, -1 when the output has none.
    int Device(int output) const;

    int Interval() const { return m_interval; }
    void SetInterval(int milliseconds);

    QSlider* TrackBar(int output) const;
    // Binds Slider to an output (nullptr unbinds): range 0..255, position the
    // volume (mirrored for a vertical slider), and its moves set the volume.
    void SetTrackBar(int output, QSlider* slider);
    QSlider* CDTrackBar() const { return TrackBar(CDOutput); }
    void SetCDTrackBar(QSlider* slider) { SetTrackBar(CDOutput, slider); }
    QSlider* WaveTrackBar() const { return TrackBar(WaveOutput); }
    void SetWaveTrackBar(QSlider* slider) { SetTrackBar(WaveOutput, slider); }
    QSlider* MidiTrackBar() const { return TrackBar(MidiOutput); }
    void SetMidiTrackBar(QSlider* slider) { SetTrackBar(MidiOutput, slider); }

    // Brings every bound slider in step with its output (also run by the
    // timer, which runs while a slider is bound).
    void RefreshTrackBars();

    // The stereo device value for a level and back: left channel in the low
    // 16 bits, right in the high 16 bits, each 0..65535.
    static uint32_t StereoValueFromLevel(uint8_t level);
    static uint8_t LevelFromStereoValue(uint32_t value);

private:
    static void CheckOutput(int output);
    // Runs the refresh timer only while a slider is bound to an output.
    void UpdateTimer();
    void TrackBarChanged(int output, int position);

    struct Binding {
        QPointer<QSlider> Slider;
        QMetaObject::Connection Connection;
    };
    std::array<int, 3> m_devices { -1, -1, -1 };
    std::array<Binding, 3> m_trackBars;
    TTimer* m_timer = nullptr;
    int m_interval = 500;
    bool m_refreshing = false;
};
