// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundMeter.h"

#include <algorithm>
#include <cmath>
#include <fftw3.h>
#include <memory>
#include <numbers>

namespace {

// Measures loudness directly from the waveform and everything else from overlapping windowed FFT
// frames. Measure first stores the spectrum of each frame, then passes over them twice: the first
// pass sums the power shares and finds the loudest frame, which the second needs as its threshold
// for picking pitches. Empty input, or silence after the loudness step, returns early with the
// remaining defaults in place. Levels are floored at an amplitude of 1e-6, so silence reads -120
// dB instead of minus infinity.
double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-6)); }

struct Spectrum {
    std::vector<double> Power; // per bin
    // Includes bin 0, which the sums over frequency in Measure leave out.
    double Energy = 0.0;
};

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 1, 2,
// 3, 4 gives 3.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

SoundMeasure SoundMeter::Measure(
    const std::vector<int16_t>& samples, int sampleRate, double bandLowHz, double bandHighHz)
{
    SoundMeasure measure;
    if (samples.empty() || sampleRate <= 0)
        return measure;
    double sumSquares = 0.0;
    double peak = 0.0;
    for (int16_t sample : samples) {
        const double value = sample / 32768.0;
        sumSquares += value * value;
        peak = std::max(peak, std::abs(value));
    }
    measure.RmsDb = Db(std::sqrt(sumSquares / double(samples.size())));
    measure.PeakDb = Db(peak);

    // Short sounds are padded with silence to one whole frame.
    std::vector<double> input(FrameSize);
    std::vector<fftw_complex> output(FrameSize / 2 + 1);
    // The plan keeps the addresses of input and output, so neither vector may be resized while it
    // is in use.
    const std::unique_ptr<fftw_plan_s, decltype(&fftw_destroy_plan)> plan(
        fftw_plan_dft_r2c_1d(FrameSize, input.data(), output.data(), FFTW_ESTIMATE), &fftw_destroy_plan);
    std::vector<double> window(FrameSize);
    for (int i = 0; i < FrameSize; ++i)
        window[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (FrameSize - 1));

    std::vector<Spectrum> frames;
    // The first frame is taken however short the sound is; later ones need their middle inside it.
    // 3000 samples give starts 0, 512, 1024 and 1536.
    for (size_t start = 0; start == 0 || start + FrameSize / 2 < samples.size(); start += Hop) {
        for (size_t i = 0; i < FrameSize; ++i)
            input[i] = start + i < samples.size() ? samples[start + i] / 32768.0 * window[i] : 0.0;
        fftw_execute(plan.get());
        Spectrum frame;
        frame.Power.resize(output.size());
        for (size_t bin = 0; bin < output.size(); ++bin) {
            frame.Power[bin] = output[bin][0] * output[bin][0] + output[bin][1] * output[bin][1];
            frame.Energy += frame.Power[bin];
        }
        frames.push_back(std::move(frame));
    }

    const double binHz = double(sampleRate) / FrameSize;
    double total = 0.0, weighted = 0.0, band = 0.0, high = 0.0, loudest = 0.0;
    for (const Spectrum& frame : frames) {
        loudest = std::max(loudest, frame.Energy);
        // Bin 0 is the constant offset, not a tone, so it is skipped.
        for (size_t bin = 1; bin < frame.Power.size(); ++bin) {
            const double hz = double(bin) * binHz;
            total += frame.Power[bin];
            weighted += frame.Power[bin] * hz;
            band += hz >= bandLowHz && hz <= bandHighHz ? frame.Power[bin] : 0.0;
            high += hz > 2000.0 ? frame.Power[bin] : 0.0;
        }
    }
    if (total <= 0.0)
        return measure;
    measure.CentreHz = weighted / total;
    measure.BandShare = band / total;
    measure.HighShare = high / total;

    // The pitch of each frame within 10 dB of the loudest is its strongest
    // bin between 80 Hz and 5 kHz, refined between its neighbours.
    std::vector<double> pitches;
    for (const Spectrum& frame : frames) {
        if (frame.Energy < loudest * 0.1)
            continue;
        // Stopping at size - 2 leaves the strongest bin a right-hand neighbour. At 44100 Hz a bin
        // is about 21.5 Hz wide and the search covers bins 3 to 232.
        const size_t low = size_t(80.0 / binHz), highBin = std::min(frame.Power.size() - 2, size_t(5000.0 / binHz));
        size_t best = low;
        for (size_t bin = low; bin <= highBin; ++bin)
            if (frame.Power[bin] > frame.Power[best])
                best = bin;
        const double a = std::sqrt(frame.Power[best - 1]), b = std::sqrt(frame.Power[best]),
                     c = std::sqrt(frame.Power[best + 1]);
        // Fits a parabola through the three magnitudes: 0.5, 1 and 0.75 move the peak 1/6 bin
        // upwards. Three equal values have no peak and give no shift.
        const double shift = (a - 2 * b + c) != 0.0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0.0;
        pitches.push_back(12.0 * std::log2((double(best) + shift) * binHz));
    }
    // Fewer than three sounding frames leave PitchRise at 0. With eight, the first two are
    // compared with the last two.
    const size_t third = pitches.size() / 3;
    if (third > 0) {
        const std::vector<double> first(pitches.begin(), pitches.begin() + long(third));
        const std::vector<double> last(pitches.end() - long(third), pitches.end());
        measure.PitchRise = Median(last) - Median(first);
    }
    return measure;
}
