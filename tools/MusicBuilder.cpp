// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/MusicBuilder.h"

#include "platform/Exception.h"
#include "tools/ProTrackerModule.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <xmp.h>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr int RowsPerBar = 16;
constexpr int BarsPerPattern = ProTrackerModule::Rows / RowsPerBar;
constexpr int Speed = 6; // ticks per row
constexpr int Tempo = 120; // a row is a sixteenth note at 120 beats a minute

enum Channel { MelodyChannel, BassChannel, ChordChannel, DrumChannel };

struct Partial {
    double Ratio;
    double Amplitude;
};

// A struck tone: sine partials under a quick attack and an exponential decay.
// Frequencies are those heard at the note 12, where a sample plays at the
// module's middle rate; Oversampling renders finer for notes played higher.
std::vector<double> StruckTone(double frequency, std::initializer_list<Partial> partials, double attack, double decay,
    double seconds, int oversampling = 1)
{
    const double rate = ProTrackerModule::RateAtMiddlePeriod * oversampling;
    std::vector<double> wave(size_t(seconds * rate));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = double(i) / rate;
        double value = 0.0;
        for (const Partial& partial : partials)
            value += partial.Amplitude * std::sin(TwoPi * frequency * partial.Ratio * t)
                * std::exp(-t * (partial.Ratio - 1.0) * 4.0);
        wave[i] = value * std::min(1.0, t / attack) * std::exp(-t / decay);
    }
    return wave;
}

// A soft kick: a sine whose pitch falls quickly.
std::vector<double> Kick()
{
    const double rate = ProTrackerModule::RateAtMiddlePeriod;
    std::vector<double> wave(size_t(0.24 * rate));
    double phase = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = double(i) / rate;
        phase += TwoPi * (55.0 + 110.0 * std::exp(-t / 0.03)) / rate;
        wave[i] = std::sin(phase) * std::min(1.0, t / 0.002) * std::exp(-t / 0.07);
    }
    return wave;
}

// Noise with the same values on every machine, brightened by differencing
// (Brightness 0..1) and faded out with Decay; for the snare and the shaker.
std::vector<double> NoiseBurst(double seconds, double decay, double brightness, uint32_t seed)
{
    const double rate = 2 * ProTrackerModule::RateAtMiddlePeriod;
    std::vector<double> wave(size_t(seconds * rate));
    uint32_t state = seed;
    double last = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double noise = double(state) / 2147483647.5 - 1.0;
        const double t = double(i) / rate;
        wave[i] = (noise - brightness * last) * std::min(1.0, t / 0.001) * std::exp(-t / decay);
        last = noise;
    }
    return wave;
}

// Every sample fades to silence over its last third and is never longer than
// the shortest gap before the next note on its channel: a note cut off while
// it still sounds would click.
ModuleSample Sample(const QString& name, std::vector<double> wave, int volume)
{
    const size_t fade = wave.size() / 3;
    for (size_t i = 0; i < fade; ++i)
        wave[wave.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade));
    double peak = 1e-9;
    for (double value : wave)
        peak = std::max(peak, std::abs(value));
    ModuleSample sample;
    sample.Name = name;
    sample.Volume = volume;
    // A sample that plays once starts with two silent bytes, as trackers expect.
    sample.Data = { 0, 0 };
    for (double value : wave)
        sample.Data.push_back(int8_t(std::lround(value / peak * 120.0)));
    return sample;
}

int PitchClass(const QString& letter)
{
    static const QString letters = QStringLiteral("C D EF G A B");
    return int(letters.indexOf(letter.at(0)));
}

// "C#5" or "Bb3" as semitones above C0.
int Semitones(const QString& name)
{
    int pitch = PitchClass(name);
    int at = 1;
    if (name.at(at) == u'#')
        ++pitch, ++at;
    else if (name.at(at) == u'b')
        --pitch, ++at;
    return pitch + 12 * name.mid(at).toInt();
}

// A module note for an instrument whose sample sounds Base at the note 12.
int NoteFor(int semitones, const QString& base) { return semitones - Semitones(base) + 12; }

struct Chord {
    int Root; // semitones above C0, in the bass octave F2..E3
    int Third;
};

Chord ChordOf(const QString& name)
{
    int pitch = PitchClass(name);
    if (name.size() > 1 && name.at(1) == u'#')
        ++pitch;
    const bool minor = name.endsWith(u'm');
    return { pitch + 12 * (pitch >= 5 ? 2 : 3), minor ? 3 : 4 };
}

// One bar of the tune: eight eighth notes of melody ("-" lets the last note
// ring) and one chord, or two that share the bar.
struct Bar {
    const char* Melody;
    const char* Chords;
};

// Two rounds of eight bars of verse and eight of chorus; the second round
// dresses the tune up a little, and the last bar turns back to the first.
constexpr Bar Tune[] = {
    { "C5 - E5 - G5 - E5 -", "C" },
    { "A5 - G5 - E5 - C5 -", "Am" },
    { "F5 - A5 - G5 - F5 -", "F" },
    { "E5 - D5 - G5 - - -", "G" },
    { "C5 - E5 - G5 - C6 -", "C" },
    { "B5 - A5 - G5 - E5 -", "Am" },
    { "F5 - A5 - G5 - B4 -", "Dm G" },
    { "C5 - E5 - C5 - - -", "C" },
    { "A5 - A5 - C6 - A5 -", "F" },
    { "G5 - B5 - D6 - B5 -", "G" },
    { "G5 - E5 - B5 - G5 -", "Em" },
    { "A5 - C6 - E5 - - -", "Am" },
    { "F5 - A5 - C6 - A5 -", "F" },
    { "G5 - F5 - D5 - B4 -", "G" },
    { "C5 - E5 - G5 - E5 -", "C" },
    { "D5 - - - B4 - D5 -", "G" },
    { "C5 D5 E5 - G5 - E5 G5", "C" },
    { "A5 - G5 E5 - D5 C5 -", "Am" },
    { "F5 G5 A5 - G5 - F5 -", "F" },
    { "E5 - D5 - G5 A5 G5 -", "G" },
    { "C5 - E5 G5 - A5 C6 -", "C" },
    { "B5 - A5 - G5 E5 - -", "Am" },
    { "F5 - A5 - G5 - D5 B4", "Dm G" },
    { "C5 - G4 - C5 - - -", "C" },
    { "A5 - A5 B5 C6 - A5 -", "F" },
    { "G5 - B5 - D6 - B5 -", "G" },
    { "G5 - E5 G5 B5 - G5 -", "Em" },
    { "A5 - C6 - E6 - C6 -", "Am" },
    { "F5 - A5 - C6 - A5 -", "F" },
    { "G5 A5 G5 F5 D5 - B4 -", "G" },
    { "C5 - E5 - G5 - C6 -", "C" },
    { "D5 - G5 - B4 - D5 -", "G" },
};

struct Instruments {
    int ShortMarimba, LongMarimba, Pluck, Bass, Kick, Snare, Shaker;
};

const QString MelodyBase = QStringLiteral("C5");
const QString ChordBase = QStringLiteral("C4");
const QString BassBase = QStringLiteral("C3");
// The kick is rendered at the middle rate and plays at the note 12; the
// noises are rendered at twice that rate and play an octave higher.
constexpr int KickNote = 12;
constexpr int NoiseNote = 24;

void Put(ProTrackerModule::Pattern& pattern, int row, Channel channel, int note, int sample)
{
    ModuleCell& cell = pattern[size_t(row)][size_t(channel)];
    cell.Note = note;
    cell.Sample = sample;
}

void WriteBar(ProTrackerModule::Pattern& pattern, int firstRow, const Bar& bar, const Instruments& in)
{
    const QStringList melody = QString::fromLatin1(bar.Melody).split(u' ', Qt::SkipEmptyParts);
    if (melody.size() != 8)
        throw EInvalidFormat(QStringLiteral("The bar \"%1\" does not hold eight eighth notes").arg(bar.Melody));
    for (int eighth = 0; eighth < 8; ++eighth) {
        if (melody[eighth] == u'-')
            continue;
        // A note held for a quarter or longer rings on; an eighth note is short.
        const bool held = eighth == 7 || melody[eighth + 1] == u'-';
        Put(pattern, firstRow + 2 * eighth, MelodyChannel, NoteFor(Semitones(melody[eighth]), MelodyBase),
            held ? in.LongMarimba : in.ShortMarimba);
    }

    const QStringList chordNames = QString::fromLatin1(bar.Chords).split(u' ', Qt::SkipEmptyParts);
    const int rowsPerChord = RowsPerBar / int(chordNames.size());
    for (int c = 0; c < chordNames.size(); ++c) {
        const Chord chord = ChordOf(chordNames[c]);
        const int start = firstRow + c * rowsPerChord;
        // The bass: the root on the beat, the fifth halfway and the root
        // again on the last beat.
        Put(pattern, start, BassChannel, NoteFor(chord.Root, BassBase), in.Bass);
        if (chordNames.size() == 1) {
            Put(pattern, start + 8, BassChannel, NoteFor(chord.Root + 7, BassBase), in.Bass);
            Put(pattern, start + 12, BassChannel, NoteFor(chord.Root, BassBase), in.Bass);
        }
        // The chord broken on eighth notes an octave above the bass: root, fifth, third, fifth.
        const int offsets[] = { 0, 7, chord.Third, 7 };
        for (int eighth = 0; eighth < rowsPerChord / 2; ++eighth)
            Put(pattern, start + 2 * eighth, ChordChannel, NoteFor(chord.Root + 12 + offsets[eighth % 4], ChordBase),
                in.Pluck);
    }

    // Light drums: kick on one and three, a soft snare on two and four, a
    // shaker on the offbeats.
    for (int row : { 0, 8 })
        Put(pattern, firstRow + row, DrumChannel, KickNote, in.Kick);
    for (int row : { 4, 12 })
        Put(pattern, firstRow + row, DrumChannel, NoiseNote, in.Snare);
    for (int row : { 2, 6, 10, 14 })
        Put(pattern, firstRow + row, DrumChannel, NoiseNote, in.Shaker);
}

} // namespace

QByteArray MusicBuilder::BuildTune()
{
    ProTrackerModule module(QStringLiteral("Quilo"));
    Instruments in;
    // The levels of the instruments are their sample volumes (of 64); the
    // whole tune stays quiet beside the program's sounds.
    // The lengths are seconds at the note 12: the melody's lowest note (G4)
    // plays them 1.33 times longer, the chords' (F3) and the bass's (F2) 1.5 times.
    in.ShortMarimba = module.AddSample(Sample(
        QStringLiteral("marimba"), StruckTone(523.25, { { 1, 1 }, { 4, 0.12 }, { 2, 0.1 } }, 0.002, 0.08, 0.18), 21));
    in.LongMarimba = module.AddSample(Sample(QStringLiteral("marimba, ringing"),
        StruckTone(523.25, { { 1, 1 }, { 4, 0.12 }, { 2, 0.1 } }, 0.002, 0.16, 0.36), 21));
    in.Pluck = module.AddSample(Sample(
        QStringLiteral("pluck"), StruckTone(261.63, { { 1, 1 }, { 2, 0.3 }, { 3, 0.1 } }, 0.004, 0.07, 0.16), 10));
    in.Bass = module.AddSample(Sample(
        QStringLiteral("bass"), StruckTone(130.81, { { 1, 1 }, { 2, 0.35 }, { 3, 0.08 } }, 0.006, 0.16, 0.33), 16));
    in.Kick = module.AddSample(Sample(QStringLiteral("kick"), Kick(), 17));
    in.Snare = module.AddSample(Sample(QStringLiteral("snare"), NoiseBurst(0.15, 0.05, 0.3, 17), 8));
    in.Shaker = module.AddSample(Sample(QStringLiteral("shaker"), NoiseBurst(0.06, 0.015, 0.9, 29), 7));

    constexpr int BarCount = int(std::size(Tune));
    static_assert(BarCount % BarsPerPattern == 0);
    std::vector<int> order;
    for (int bar = 0; bar < BarCount; bar += BarsPerPattern) {
        const int index = module.AddPattern();
        ProTrackerModule::Pattern& pattern = module.PatternAt(index);
        for (int b = 0; b < BarsPerPattern; ++b)
            WriteBar(pattern, b * RowsPerBar, Tune[bar + b], in);
        order.push_back(index);
    }
    // Speed and tempo at the very start, so every pass plays alike.
    ProTrackerModule::Pattern& first = module.PatternAt(order.front());
    first[0][MelodyChannel].Effect = 0xF;
    first[0][MelodyChannel].Param = Speed;
    first[0][BassChannel].Effect = 0xF;
    first[0][BassChannel].Param = Tempo;
    module.SetOrder(order);

    const QByteArray bytes = module.Bytes();
    const double seconds = ModuleSeconds(bytes);
    if (seconds < MinSeconds || seconds > MaxSeconds)
        throw EInvalidFormat(QStringLiteral("The music lasts %1 s, outside %2 to %3 s")
                                 .arg(seconds, 0, 'f', 1)
                                 .arg(MinSeconds)
                                 .arg(MaxSeconds));
    return bytes;
}

double MusicBuilder::ModuleSeconds(const QByteArray& module)
{
    xmp_context context = xmp_create_context();
    if (!context)
        throw EInvalidFormat(QStringLiteral("The module player cannot start"));
    QByteArray copy = module;
    if (xmp_load_module_from_memory(context, copy.data(), long(copy.size())) != 0) {
        xmp_free_context(context);
        throw EInvalidFormat(QStringLiteral("The module player does not read the music module"));
    }
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    const double seconds = info.num_sequences > 0 ? info.seq_data[0].duration / 1000.0 : 0.0;
    xmp_release_module(context);
    xmp_free_context(context);
    return seconds;
}
