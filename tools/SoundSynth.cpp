// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundSynth.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns a recipe into 16-bit samples in two stages. Mix adds each voice into one shared buffer of
// doubles through RenderVoice, then lays the echo over the sum. Render takes that buffer, removes
// the offset, fades the ends, measures peak and RMS, and scales to integers. The measuring must
// come last, because the DC filter and the fades change the levels from which the scale is
// derived. Oscillator, noise and filter state lives inside one RenderVoice call, so voices do not
// disturb each other.
constexpr double TwoPi = 2.0 * std::numbers::pi;

// A small xorshift generator: noise must be the same on every machine and
// every run, which the standard distributions do not promise.
class NoiseSource {
public:
    // A xorshift state of zero would stay zero for good, so seed 0 is swapped for a fixed non-zero
    // constant.
    explicit NoiseSource(unsigned seed)
        : m_state(seed == 0 ? 0x9E3779B9u : seed)
    {
    }

    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state is never zero, so it runs from 1 to 4294967295; the division maps that to just
        // above 0 up to 2, and the result lies between -1 and 1.
        return double(m_state) / 2147483647.5 - 1.0;
    }

private:
    uint32_t m_state;
};

// Softens the jumps of square and saw waves (polynomial band-limited step),
// so that high notes do not fold back into harsh, inharmonic whistles.
double PolyBlep(double phase, double increment)
{
    if (increment <= 0.0)
        return 0.0;
    // The correction covers one sample on each side of the jump at phase 0. With an increment of
    // 0.1, phase 0.05 gives -0.25 and phase 0.95 gives 0.25.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Attack rises linearly; decay and release fall on a curve that starts fast
// and eases out, which sounds closer to a struck or plucked note than a line.
double EnvelopeLevel(const SoundVoice& voice, double t)
{
    // Also evaluated at Duration to find where the release starts, so a note shorter than its
    // attack fades from the level it reached: Attack 0.1 with Duration 0.05 releases from 0.5. A
    // zero Attack or Decay fails its comparison and is never divided by.
    auto held = [&](double time) {
        if (time < voice.Attack)
            return time / voice.Attack;
        const double intoDecay = time - voice.Attack;
        if (intoDecay < voice.Decay) {
            const double rest = 1.0 - intoDecay / voice.Decay;
            return voice.Sustain + (1.0 - voice.Sustain) * rest * rest;
        }
        return voice.Sustain;
    };
    if (t < 0.0)
        return 0.0;
    if (t < voice.Duration)
        return held(t);
    if (voice.Release <= 0.0)
        return 0.0;
    const double intoRelease = t - voice.Duration;
    if (intoRelease >= voice.Release)
        return 0.0;
    const double rest = 1.0 - intoRelease / voice.Release;
    return held(voice.Duration) * rest * rest;
}

// Topology-preserving state-variable filter (trapezoidal integration): stable
// while its cutoff moves, which the croaks and wah-like failure sounds need.
class StateVariableFilter {
public:
    StateVariableFilter(SoundFilterKind kind, double resonance)
        : m_kind(kind)
        , m_damping(1.0 / resonance)
    {
    }

    double Process(double input, double cutoff, int sampleRate)
    {
        // The upper limit keeps the tangent's argument below pi/2, where it would grow without
        // bound; at 22050 Hz the cutoff stops at 9922.5 Hz.
        const double limited = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
        const double g = std::tan(std::numbers::pi * limited / sampleRate);
        const double a1 = 1.0 / (1.0 + g * (g + m_damping));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = input - m_ic2;
        const double v1 = a1 * m_ic1 + a2 * v3;
        const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
        // Both integrator states carry over to the next call, so Process must run exactly once per
        // sample, in order.
        m_ic1 = 2.0 * v1 - m_ic1;
        m_ic2 = 2.0 * v2 - m_ic2;
        switch (m_kind) {
        case SoundFilterKind::LowPass:
            return v2;
        case SoundFilterKind::HighPass:
            return input - m_damping * v1 - v2;
        case SoundFilterKind::BandPass:
            return v1;
        case SoundFilterKind::None:
            break;
        }
        return input;
    }

private:
    SoundFilterKind m_kind;
    double m_damping;
    double m_ic1 = 0.0;
    double m_ic2 = 0.0;
};

// Moves from one value to another on a logarithmic scale, as pitch and cutoff
// glides are heard.
double ExponentialGlide(double from, double to, double progress)
{
    if (to <= 0.0 || progress <= 0.0)
        return from;
    // Equal steps in progress give equal ratios: from 440 to 880, progress 0.5 gives about 622.
    // Past the end of the glide the target value holds.
    return from * std::pow(to / from, std::min(progress, 1.0));
}

double WaveSample(SoundWave wave, double phase, double increment, double duty, NoiseSource& noise)
{
    switch (wave) {
    case SoundWave::Sine:
        return std::sin(TwoPi * phase);
    case SoundWave::Triangle:
        return 4.0 * std::abs(phase - 0.5) - 1.0;
    case SoundWave::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, increment);
    case SoundWave::Square: {
        double value = phase < duty ? 1.0 : -1.0;
        value += PolyBlep(phase, increment);
        // Shifts the phase so that the falling edge at duty lands on 0, where PolyBlep expects a
        // jump. Adding 1 keeps the argument of fmod from going negative while phase is below duty.
        value -= PolyBlep(std::fmod(phase - duty + 1.0, 1.0), increment);
        return value;
    }
    case SoundWave::Noise:
        return noise.Next();
    }
    return 0.0;
}

void RenderVoice(const SoundVoice& voice, int sampleRate, std::vector<double>& mix)
{
    const auto first = static_cast<size_t>(std::llround(voice.Start * sampleRate));
    const auto count = static_cast<size_t>(std::llround((voice.Duration + voice.Release) * sampleRate));
    const double glideTime = voice.GlideTime > 0.0 ? voice.GlideTime : voice.Duration;
    NoiseSource noise(voice.Seed);
    StateVariableFilter filter(voice.Filter, voice.Resonance);
    double cycles = 0.0; // unwrapped phase, so that partials stay in tune with the fundamental
    // A voice that runs past the end of the mix is cut off there, and one that starts beyond it
    // adds nothing.
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = double(i) / sampleRate;
        double frequency = ExponentialGlide(voice.Frequency, voice.GlideTo, t / glideTime);
        // The depth is in semitones, so a depth of 12 swings the pitch between half and double.
        if (voice.VibratoDepth > 0.0)
            frequency *= std::pow(2.0, voice.VibratoDepth / 12.0 * std::sin(TwoPi * voice.VibratoRate * t));
        // Capped at half a cycle per sample, the highest frequency the rate can carry. Summing
        // increments instead of multiplying frequency by time keeps the phase continuous through
        // glides and vibrato.
        const double increment = std::min(frequency / sampleRate, 0.5);
        const double phase = cycles - std::floor(cycles);

        double value = 0.0;
        if (voice.Partials.empty()) {
            value = WaveSample(voice.Wave, phase, increment, voice.Duty, noise);
        } else {
            for (const SoundPartial& partial : voice.Partials) {
                // With PartialDamping 2, a partial at ratio 3 decays as exp(-4t), while ratios of
                // 1 or less are not damped.
                const double damping = std::exp(-voice.PartialDamping * std::max(partial.Ratio - 1.0, 0.0) * t);
                value += partial.Amplitude * damping * std::sin(TwoPi * cycles * partial.Ratio);
            }
        }
        cycles += increment;

        if (voice.Filter != SoundFilterKind::None) {
            // Progress is measured against the held duration, so CutoffTo is reached at the start
            // of the release and holds through it.
            const double cutoff = ExponentialGlide(voice.Cutoff, voice.CutoffTo, t / voice.Duration);
            value = filter.Process(value, cutoff, sampleRate);
        }
        double level = voice.Gain * EnvelopeLevel(voice, t);
        // The factor starts at 1 and dips to 1 minus the depth: a depth of 0.4 moves it between 1
        // and 0.6.
        if (voice.TremoloDepth > 0.0)
            level *= 1.0 - voice.TremoloDepth * (0.5 - 0.5 * std::cos(TwoPi * voice.TremoloRate * t));
        mix[first + i] += value * level;
    }
}

void ApplyEcho(const SoundEcho& echo, int sampleRate, std::vector<double>& mix)
{
    const auto delay = static_cast<size_t>(std::llround(echo.Delay * sampleRate));
    if (delay == 0 || echo.Mix <= 0.0 || delay >= mix.size())
        return;
    // The repeats build up in their own buffer, so that Mix scales them without changing the
    // feedback. With Feedback 0.5 a single pulse returns as 1, 0.5, 0.25 at successive delays,
    // until the buffer ends.
    std::vector<double> wet(mix.size(), 0.0);
    for (size_t i = delay; i < mix.size(); ++i)
        wet[i] = mix[i - delay] + echo.Feedback * wet[i - delay];
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] += echo.Mix * wet[i];
}

// A one-pole DC blocker with its corner near 15 Hz: a lasting offset would
// click when the sound starts and stops.
void RemoveDc(int sampleRate, std::vector<double>& samples)
{
    const double pole = 1.0 - TwoPi * 15.0 / sampleRate;
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (double& sample : samples) {
        const double out = sample - previousIn + pole * previousOut;
        previousIn = sample;
        previousOut = out;
        sample = out;
    }
}

// Raised-cosine fades so that the first and last samples are silent.
void ApplyFades(const SoundRecipe& recipe, std::vector<double>& samples)
{
    const size_t size = samples.size();
    // Limiting each fade to the sample count keeps the indices in range for very short sounds; the
    // two fades then overlap and multiply.
    const size_t fadeIn = std::min(size, static_cast<size_t>(std::llround(recipe.FadeIn * recipe.SampleRate)));
    const size_t fadeOut = std::min(size, static_cast<size_t>(std::llround(recipe.FadeOut * recipe.SampleRate)));
    for (size_t i = 0; i < fadeIn; ++i)
        samples[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fadeIn));
    for (size_t i = 0; i < fadeOut; ++i)
        samples[size - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fadeOut));
}

} // namespace

std::vector<double> SoundSynth::Mix(const SoundRecipe& recipe)
{
    const double length = std::min(recipe.RenderLength(), SoundRecipe::MaxLength);
    std::vector<double> mix(static_cast<size_t>(std::llround(length * recipe.SampleRate)), 0.0);
    for (const SoundVoice& voice : recipe.Voices)
        RenderVoice(voice, recipe.SampleRate, mix);
    ApplyEcho(recipe.Echo, recipe.SampleRate, mix);
    return mix;
}

std::vector<int16_t> SoundSynth::Render(const SoundRecipe& recipe)
{
    std::vector<double> samples = Mix(recipe);
    RemoveDc(recipe.SampleRate, samples);
    ApplyFades(recipe, samples);

    double peak = 0.0;
    double sumSquares = 0.0;
    for (double sample : samples) {
        peak = std::max(peak, std::abs(sample));
        sumSquares += sample * sample;
    }
    // An empty buffer also ends here, since its peak stays 0, so the divisions by the peak, the
    // RMS and the sample count below are never by zero.
    if (peak < 1e-6)
        throw EInvalidFormat(QStringLiteral("The sound %1 renders silence").arg(recipe.Entry));

    // A PeakDb of -3 puts the loudest sample at about 23197.
    double scale = std::pow(10.0, recipe.PeakDb / 20.0) * 32767.0 / peak;
    if (recipe.LevelDb) {
        const double rms = std::sqrt(sumSquares / double(samples.size()));
        scale = std::pow(10.0, *recipe.LevelDb / 20.0) * 32767.0 / rms;
        // Half a decibel of headroom stays, as for the loudest peak a recipe may ask.
        if (peak * scale > std::pow(10.0, -0.5 / 20.0) * 32767.0)
            throw EInvalidFormat(QStringLiteral("The sound %1 would clip at the level %2 dBFS; its peaks are "
                                                "too high for its loudness")
                                     .arg(recipe.Entry)
                                     .arg(*recipe.LevelDb));
    }
    // Samples are rounded and then limited to 32767 either way, so the narrowing cast cannot wrap.
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (double sample : samples)
        pcm.push_back(static_cast<int16_t>(std::clamp(std::lround(sample * scale), -32767L, 32767L)));
    return pcm;
}
