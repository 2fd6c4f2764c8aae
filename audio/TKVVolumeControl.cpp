// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVVolumeControl.h"

#include "audio/TKVMixer.h"
#include "audio/TKVMusicClip.h"
#include "audio/TKVSoundLibrary.h"
#include "platform/Exception.h"
#include "platform/TTimer.h"

#include <algorithm>

namespace {

// The program's own output volumes, kept as stereo device values so that a
// level reads back exactly as it was set. They start at full volume.
std::array<uint32_t, 3>& OutputValues()
{
    static std::array<uint32_t, 3> values { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu };
    return values;
}

} // namespace

TKVVolumeControl::TKVVolumeControl(TComponent* owner)
    : TComponent(owner)
    , m_timer(new TTimer(this))
{
    m_timer->SetEnabled(false);
    m_timer->SetInterval(m_interval);
    m_timer->OnTimer = [this](TTimer*) { RefreshTrackBars(); };
    // There is no CD audio here; wave output exists with the sound library,
    // and the music plays through the same device.
    m_devices[WaveOutput] = SoundAvailable() ? 0 : -1;
    m_devices[MidiOutput] = MusicAvailable() ? 0 : -1;
    // A restarted library begins at full volume; the wave level set earlier
    // still holds for the program.
    if (TKVMixer* library = TKVSoundLibrary::Instance().Mixer())
        library->SetStreamMasterVolume(LevelFromStereoValue(OutputValues()[WaveOutput]));
}

TKVVolumeControl::~TKVVolumeControl()
{
    for (Binding& binding : m_trackBars)
        QObject::disconnect(binding.Connection);
}

void TKVVolumeControl::CheckOutput(int output)
{
    if (output < 0 || output > MidiOutput)
        throw ERangeError(QStringLiteral("Volume output %1 out of range").arg(output));
}

uint32_t TKVVolumeControl::StereoValueFromLevel(uint8_t level) { return uint32_t(level) * 0x01000100u; }

uint8_t TKVVolumeControl::LevelFromStereoValue(uint32_t value)
{
    return uint8_t(((value & 0xFFFFu) + (value >> 16)) / 512);
}

int TKVVolumeControl::Device(int output) const
{
    CheckOutput(output);
    return m_devices[output];
}

uint8_t TKVVolumeControl::Volume(int output) const
{
    CheckOutput(output);
    if (m_devices[output] < 0)
        return 0;
    return LevelFromStereoValue(OutputValues()[output]);
}

void TKVVolumeControl::SetVolume(int output, uint8_t volume)
{
    CheckOutput(output);
    if (m_devices[output] >= 0) {
        OutputValues()[output] = StereoValueFromLevel(volume);
        if (output == WaveOutput) {
            if (TKVMixer* library = TKVSoundLibrary::Instance().Mixer())
                library->SetStreamMasterVolume(volume);
        }
    }
    if (output == MidiOutput)
        SetMusicVolume(volume);
}

void TKVVolumeControl::SetInterval(int milliseconds)
{
    m_interval = milliseconds;
    m_timer->SetInterval(milliseconds);
}

QSlider* TKVVolumeControl::TrackBar(int output) const
{
    CheckOutput(output);
    return m_trackBars[output].Slider;
}

void TKVVolumeControl::SetTrackBar(int output, QSlider* slider)
{
    CheckOutput(output);
    Binding& binding = m_trackBars[output];
    if (binding.Slider == slider)
        return;
    QObject::disconnect(binding.Connection);
    binding.Slider = slider;
    binding.Connection = {};
    if (slider) {
        binding.Connection = QObject::connect(
            slider, &QSlider::valueChanged, [this, output](int position) { TrackBarChanged(output, position); });
    }
    RefreshTrackBars();
    UpdateTimer();
}

void TKVVolumeControl::UpdateTimer()
{
    // The refresh only moves bound sliders; with none bound the timer would
    // wake the program for nothing.
    const bool anyOutput = m_devices[WaveOutput] >= 0 || m_devices[MidiOutput] >= 0;
    const bool anySlider = std::any_of(
        m_trackBars.begin(), m_trackBars.end(), [](const Binding& binding) { return !binding.Slider.isNull(); });
    m_timer->SetEnabled(anyOutput && anySlider);
}

void TKVVolumeControl::RefreshTrackBars()
{
    UpdateTimer();
    m_refreshing = true;
    for (int output = 0; output <= MidiOutput; ++output) {
        QSlider* slider = m_trackBars[output].Slider;
        if (!slider)
            continue;
        slider->setRange(0, 255);
        const int volume = Volume(output);
        slider->setValue(slider->orientation() == Qt::Vertical ? 255 - volume : volume);
    }
    m_refreshing = false;
}

void TKVVolumeControl::TrackBarChanged(int output, int position)
{
    if (m_refreshing)
        return;
    QSlider* slider = m_trackBars[output].Slider;
    if (!slider)
        return;
    const int level = std::clamp(slider->orientation() == Qt::Vertical ? 255 - position : position, 0, 255);
    SetVolume(output, uint8_t(level));
}
