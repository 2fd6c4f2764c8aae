// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Measures a mono sound as a listener would judge it: its loudness (RMS and
// peak), where its energy sits in the spectrum (spectral centre and the
// share within a band) and whether its pitch rises or falls. The spectra
// are Hann-windowed frames taken with FFTW.

#include <cstdint>
#include <vector>

struct SoundMeasure {
    double RmsDb = -120.0; // dBFS over the whole sound
    double PeakDb = -120.0; // dBFS
    double CentreHz = 0.0; // the power-weighted mean frequency
    double BandShare = 0.0; // the share of the power within the band asked for, 0..1
    double HighShare = 0.0; // the share of the power above 2 kHz, 0..1
    // The dominant pitch of the last third of the sounding frames against the
    // first third, in semitones: positive when the sound rises.
    double PitchRise = 0.0;
};

class SoundMeter {
public:
    static constexpr int FrameSize = 2048;
    static constexpr int Hop = 512;

    // Band: the range whose share of the power BandShare gives.
    static SoundMeasure Measure(
        const std::vector<int16_t>& samples, int sampleRate, double bandLowHz = 300.0, double bandHighHz = 800.0);
};
