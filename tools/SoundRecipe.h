// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A synthesis recipe: the human-readable description of one of the program's
// sounds (its archive entry name, sample rate, loudness and the voices that
// make it up). Recipes are small text files in assets/sounds; Parse turns one
// into this value and rejects anything out of range with the line it came from.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class SoundWave { Sine, Triangle, Square, Saw, Noise };
enum class SoundFilterKind { None, LowPass, HighPass, BandPass };

// One partial of an additive (bell-like) voice: a sine at Ratio times the
// voice's frequency with a relative Amplitude.
struct SoundPartial {
    double Ratio = 1.0;
    double Amplitude = 1.0;
};

// One sounding note: an oscillator with a pitch glide, vibrato and tremolo,
// shaped by an ADSR envelope and an optional resonant filter.
struct SoundVoice {
    SoundWave Wave = SoundWave::Sine;
    double Start = 0.0; // seconds from the start of the sound
    double Duration = 0.1; // seconds the note is held, before the release
    double Frequency = 440.0; // Hz at the start
    double GlideTo = 0.0; // Hz reached at the end of the glide; 0: no glide
    double GlideTime = 0.0; // seconds of the glide; 0: the whole held duration
    double Gain = 0.5;
    double Duty = 0.5; // pulse width of the square wave
    double Attack = 0.005, Decay = 0.05, Sustain = 0.7, Release = 0.05;
    double VibratoRate = 0.0, VibratoDepth = 0.0; // Hz, semitones
    double TremoloRate = 0.0, TremoloDepth = 0.0; // Hz, 0..1
    SoundFilterKind Filter = SoundFilterKind::None;
    double Cutoff = 0.0; // Hz
    double CutoffTo = 0.0; // Hz reached at the end of the note; 0: fixed cutoff
    double Resonance = 0.7; // filter Q
    std::vector<SoundPartial> Partials; // empty: the plain waveform
    double PartialDamping = 0.0; // extra decay per second for each partial above the first
    unsigned Seed = 1; // noise generator seed

    double End() const { return Start + Duration + Release; }
};

struct SoundEcho {
    double Delay = 0.0; // seconds; 0: no echo
    double Feedback = 0.0;
    double Mix = 0.0;
};

class SoundRecipe {
public:
    // Limits that keep a recipe from asking for huge or meaningless buffers.
    static constexpr double MaxLength = 10.0;
    static constexpr int MaxVoices = 512;

    QString Entry; // the archive entry name, e.g. "G01.kof"
    QString Description;
    int SampleRate = 22050;
    double Length = 0.0; // seconds; 0: up to the end of the last voice
    double PeakDb = -3.0; // peak level after normalisation, dBFS
    // When set, the sound is normalised to this RMS level (dBFS) instead, so
    // that sounds of one kind are equally loud whatever their shape.
    std::optional<double> LevelDb;
    double FadeIn = 0.003, FadeOut = 0.010; // seconds
    SoundEcho Echo;
    std::vector<SoundVoice> Voices;

    // The length in seconds that will be rendered.
    double RenderLength() const;

    // Parses recipe text; raises EInvalidFormat naming SourceName and the line.
    static SoundRecipe Parse(const QString& text, const QString& sourceName);
    // Reads and parses a recipe file; raises EFOpenError when it cannot be read.
    static SoundRecipe Load(const QString& fileName);
    // A note name such as "A4", "C#5" or "Bb3", or a plain number of Hz; 0 when invalid.
    static double NoteFrequency(const QString& note);
};
