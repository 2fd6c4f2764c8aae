// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundRecipe.h"

#include "platform/Exception.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Keeps the file name and line number together so that every complaint about
// a recipe points at the line that caused it.
class RecipeLine {
public:
    RecipeLine(const QString& source, int number)
        : m_source(source)
        , m_number(number)
    {
    }

    // Throws on every call, so code after a failed check can rely on the value being valid. The
    // message reads "source:line: message".
    [[noreturn]] void Fail(const QString& message) const
    {
        throw EInvalidFormat(QStringLiteral("%1:%2: %3").arg(m_source).arg(m_number).arg(message));
    }

    // The whole text must be one number, and both bounds are allowed values.
    double Number(const QString& key, const QString& text, double low, double high) const
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            Fail(QStringLiteral("%1: \"%2\" is not a number").arg(key, text));
        if (value < low || value > high)
            Fail(QStringLiteral("%1: %2 is outside %3 to %4").arg(key, text).arg(low).arg(high));
        return value;
    }

    // A list of numbers separated by "/", such as the envelope "0.01/0.1/0.6/0.2".
    std::vector<double> Numbers(const QString& key, const QString& text, int count) const
    {
        // Empty parts are kept, so "0.01//0.6/0.2" has the right count but then fails in Number on
        // its empty second part.
        const QStringList parts = text.split(QLatin1Char('/'));
        if (parts.size() != count)
            Fail(QStringLiteral("%1: expected %2 values separated by \"/\"").arg(key).arg(count));
        std::vector<double> values;
        // The bounds are wide on purpose: each position has its own range, which the caller must
        // test with CheckRange.
        for (const QString& part : parts)
            values.push_back(Number(key, part, -1e9, 1e9));
        return values;
    }

    // Makes the same inclusive test as Number, for values that are already parsed or have been
    // calculated from others.
    void CheckRange(const QString& key, double value, double low, double high) const
    {
        if (value < low || value > high)
            Fail(QStringLiteral("%1: %2 is outside %3 to %4").arg(key).arg(value).arg(low).arg(high));
    }

    // NoteFrequency answers 0 for text it cannot read, which is turned into an error here. The
    // audible range is not tested yet; ParseVoice does that once notes and bend have been applied.
    double Frequency(const QString& key, const QString& text) const
    {
        const double hz = SoundRecipe::NoteFrequency(text);
        if (hz <= 0.0)
            Fail(QStringLiteral("%1: \"%2\" is neither a note name nor a frequency").arg(key, text));
        return hz;
    }

private:
    QString m_source;
    int m_number;
};

// Splits "key=value" words into a map. The map is ordered by key, so callers see the keys
// alphabetically and not as written; nothing they do per key may depend on the order in the
// recipe.
std::map<QString, QString> KeyValues(const RecipeLine& line, const QStringList& words)
{
    std::map<QString, QString> values;
    for (const QString& word : words) {
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // Refuses an empty key or value, such as "=5" or "gain=". Only the first "=" separates, so
        // any later one belongs to the value.
        if (equals <= 0 || equals == word.size() - 1)
            line.Fail(QStringLiteral("\"%1\" is not key=value").arg(word));
        // Lowering the case first makes "Gain" and "gain" the same key, so giving both is caught
        // as a duplicate.
        const QString key = word.left(equals).toLower();
        if (values.count(key))
            line.Fail(QStringLiteral("%1 is given twice").arg(key));
        values[key] = word.mid(equals + 1);
    }
    return values;
}

SoundWave ParseWave(const RecipeLine& line, const QString& text)
{
    static const std::map<QString, SoundWave> waves = { { QStringLiteral("sine"), SoundWave::Sine },
        { QStringLiteral("triangle"), SoundWave::Triangle }, { QStringLiteral("square"), SoundWave::Square },
        { QStringLiteral("saw"), SoundWave::Saw }, { QStringLiteral("noise"), SoundWave::Noise } };
    const auto found = waves.find(text.toLower());
    if (found == waves.end())
        line.Fail(QStringLiteral("wave: \"%1\" is not sine, triangle, square, saw or noise").arg(text));
    return found->second;
}

// Reads a list such as "1:1,2:0.5", which gives two partials. Ratios run from 0.1 to 32 and
// amplitudes from 0 to 1.
std::vector<SoundPartial> ParsePartials(const RecipeLine& line, const QString& text)
{
    constexpr int maxPartials = 16;
    std::vector<SoundPartial> partials;
    for (const QString& item : text.split(QLatin1Char(','))) {
        const QStringList pair = item.split(QLatin1Char(':'));
        if (pair.size() != 2)
            line.Fail(QStringLiteral("partials: \"%1\" is not ratio:amplitude").arg(item));
        partials.push_back({ line.Number(QStringLiteral("partials"), pair[0], 0.1, 32.0),
            line.Number(QStringLiteral("partials"), pair[1], 0.0, 1.0) });
    }
    // Tested after the whole list is read, so a malformed pair is reported ahead of an excessive
    // count.
    if (partials.size() > maxPartials)
        line.Fail(QStringLiteral("partials: at most %1").arg(maxPartials));
    return partials;
}

// Reads the keys of a "voice" line. A voice with "notes" becomes one voice per
// note, each starting "step" seconds after the one before.
std::vector<SoundVoice> ParseVoice(const RecipeLine& line, const QStringList& words, int sampleRate)
{
    constexpr double maxTime = SoundRecipe::MaxLength;
    // Upper limit for every frequency and cutoff of the voice. It comes from the sample rate known
    // at this line, which is why Parse refuses a later "rate".
    const double nyquist = sampleRate / 2.0;
    // Serves as the template for all notes of the line; keys that are not given keep the defaults
    // of SoundVoice.
    SoundVoice voice;
    QStringList notes;
    double step = 0.0;
    double bend = 0.0;
    bool hasNotes = false;
    const auto values = KeyValues(line, words);

    using Setter = std::function<void(const QString&, const QString&)>;
    // Maps each key to the code that checks and stores its value. The lambdas hold references to
    // the locals above, so the table must not outlive this call. A new key needs only an entry
    // here, plus a check below if it conflicts with another key.
    const std::map<QString, Setter> setters = {
        { QStringLiteral("wave"), [&](const QString&, const QString& v) { voice.Wave = ParseWave(line, v); } },
        { QStringLiteral("at"),
            [&](const QString& k, const QString& v) { voice.Start = line.Number(k, v, 0, maxTime); } },
        { QStringLiteral("dur"),
            [&](const QString& k, const QString& v) { voice.Duration = line.Number(k, v, 0.001, maxTime); } },
        { QStringLiteral("freq"), [&](const QString& k, const QString& v) { voice.Frequency = line.Frequency(k, v); } },
        { QStringLiteral("to"), [&](const QString& k, const QString& v) { voice.GlideTo = line.Frequency(k, v); } },
        { QStringLiteral("bend"), [&](const QString& k, const QString& v) { bend = line.Number(k, v, -36, 36); } },
        { QStringLiteral("glide"),
            [&](const QString& k, const QString& v) { voice.GlideTime = line.Number(k, v, 0, maxTime); } },
        { QStringLiteral("gain"), [&](const QString& k, const QString& v) { voice.Gain = line.Number(k, v, 0, 2); } },
        { QStringLiteral("duty"),
            [&](const QString& k, const QString& v) { voice.Duty = line.Number(k, v, 0.05, 0.95); } },
        { QStringLiteral("adsr"),
            [&](const QString& k, const QString& v) {
                // The order is attack, decay, sustain, release. Sustain is limited to 0 to 1,
                // while the other three are times of up to MaxLength seconds.
                const auto adsr = line.Numbers(k, v, 4);
                line.CheckRange(k, adsr[0], 0, maxTime);
                line.CheckRange(k, adsr[1], 0, maxTime);
                line.CheckRange(k, adsr[2], 0, 1);
                line.CheckRange(k, adsr[3], 0, maxTime);
                voice.Attack = adsr[0];
                voice.Decay = adsr[1];
                voice.Sustain = adsr[2];
                voice.Release = adsr[3];
            } },
        { QStringLiteral("vib"),
            [&](const QString& k, const QString& v) {
                // The first number is the rate and the second the depth, as with "trem" below.
                const auto vib = line.Numbers(k, v, 2);
                line.CheckRange(k, vib[0], 0, 50);
                line.CheckRange(k, vib[1], 0, 12);
                voice.VibratoRate = vib[0];
                voice.VibratoDepth = vib[1];
            } },
        { QStringLiteral("trem"),
            [&](const QString& k, const QString& v) {
                const auto trem = line.Numbers(k, v, 2);
                line.CheckRange(k, trem[0], 0, 100);
                line.CheckRange(k, trem[1], 0, 1);
                voice.TremoloRate = trem[0];
                voice.TremoloDepth = trem[1];
            } },
        { QStringLiteral("lp"),
            [&](const QString& k, const QString& v) {
                // Sets the kind and the cutoff together. "hp" and "bp" write the same two fields,
                // so a second filter key would silently replace the first; the check after the
                // loop rules that out.
                voice.Filter = SoundFilterKind::LowPass;
                voice.Cutoff = line.Number(k, v, 20, nyquist);
            } },
        { QStringLiteral("hp"),
            [&](const QString& k, const QString& v) {
                voice.Filter = SoundFilterKind::HighPass;
                voice.Cutoff = line.Number(k, v, 20, nyquist);
            } },
        { QStringLiteral("bp"),
            [&](const QString& k, const QString& v) {
                voice.Filter = SoundFilterKind::BandPass;
                voice.Cutoff = line.Number(k, v, 20, nyquist);
            } },
        { QStringLiteral("cutoffto"),
            [&](const QString& k, const QString& v) { voice.CutoffTo = line.Number(k, v, 20, nyquist); } },
        { QStringLiteral("q"),
            [&](const QString& k, const QString& v) { voice.Resonance = line.Number(k, v, 0.3, 20); } },
        { QStringLiteral("partials"),
            [&](const QString&, const QString& v) { voice.Partials = ParsePartials(line, v); } },
        { QStringLiteral("damp"),
            [&](const QString& k, const QString& v) { voice.PartialDamping = line.Number(k, v, 0, 100); } },
        { QStringLiteral("seed"),
            [&](const QString& k, const QString& v) {
                // The upper bound is the largest 32-bit unsigned value, which keeps the cast in
                // range. A fraction is dropped.
                voice.Seed = static_cast<unsigned>(line.Number(k, v, 1, 4294967295.0));
            } },
        { QStringLiteral("notes"),
            [&](const QString&, const QString& v) {
                // Only split here; the names become frequencies in the loop at the end, where each
                // note gets its own voice.
                notes = v.split(QLatin1Char(','));
                hasNotes = true;
            } },
        { QStringLiteral("step"), [&](const QString& k, const QString& v) { step = line.Number(k, v, 0, maxTime); } },
    };

    for (const auto& [key, value] : values) {
        const auto setter = setters.find(key);
        if (setter == setters.end())
            line.Fail(QStringLiteral("unknown voice key \"%1\"").arg(key));
        setter->second(key, value);
    }
    // Both keys decide GlideTo, and a non-zero bend would overwrite the target given by "to".
    if (values.count(QStringLiteral("to")) && values.count(QStringLiteral("bend")))
        line.Fail(QStringLiteral("give either to or bend, not both"));
    // Rules that join two keys have to wait until all setters have run: "cutoffto" sorts before
    // "hp" and "lp", so the filter kind may still be unset when its own setter is called.
    if (voice.CutoffTo > 0.0 && voice.Filter == SoundFilterKind::None)
        line.Fail(QStringLiteral("cutoffto needs lp, hp or bp"));
    if (int(values.count(QStringLiteral("lp")) + values.count(QStringLiteral("hp"))
            + values.count(QStringLiteral("bp")))
        > 1)
        line.Fail(QStringLiteral("give only one of lp, hp and bp"));
    if (!hasNotes && values.count(QStringLiteral("step")))
        line.Fail(QStringLiteral("step needs notes"));
    if (hasNotes && values.count(QStringLiteral("freq")))
        line.Fail(QStringLiteral("give either freq or notes, not both"));

    // Limits one line only; Parse applies MaxVoices to the recipe as a whole.
    constexpr int maxNotes = 64;
    if (notes.size() > maxNotes)
        line.Fail(QStringLiteral("notes: at most %1").arg(maxNotes));

    std::vector<SoundVoice> voices;
    // One empty placeholder makes the loop run once for a voice without notes; hasNotes keeps it
    // from being read as a note name.
    if (!hasNotes)
        notes = QStringList { QString() };
    for (qsizetype i = 0; i < notes.size(); ++i) {
        // A fresh copy per note, so that the start, seed and glide set below do not carry over to
        // the next one.
        SoundVoice note = voice;
        if (hasNotes) {
            note.Frequency = line.Frequency(QStringLiteral("notes"), notes[i]);
            // With at=0.5 and step=0.1 the third note starts at 0.7 s. Without "step" all notes
            // start together, as a chord.
            note.Start = voice.Start + step * double(i);
            // Consecutive seeds keep the notes of one line apart: seed 7 with three notes gives 7,
            // 8 and 9.
            note.Seed = voice.Seed + unsigned(i);
        }
        // The bend is relative to each note's own pitch, so it can only be applied here. From 440
        // Hz, 12 semitones up give 880 Hz and 12 down give 220 Hz. A bend of 0 leaves a target
        // given by "to" alone.
        if (bend != 0.0)
            note.GlideTo = note.Frequency * std::pow(2.0, bend / 12.0);
        // Tests the final pitch, whether it came from "freq", "notes" or the default. At a rate of
        // 22050 the upper limit is 11025 Hz.
        line.CheckRange(QStringLiteral("freq"), note.Frequency, 20, nyquist);
        // A GlideTo of 0 means that no glide was asked for, so there is nothing to test.
        if (note.GlideTo > 0.0)
            line.CheckRange(QStringLiteral("glide target"), note.GlideTo, 20, nyquist);
        // Tested for each note because later ones start later: a line whose first note fits can
        // still run past the limit with its last.
        if (note.End() > maxTime)
            line.Fail(QStringLiteral("the voice ends after %1 s, past the %2 s limit").arg(note.End()).arg(maxTime));
        voices.push_back(note);
    }
    return voices;
}

} // namespace

// An explicit length wins, even when it is shorter than the voices. Otherwise the sound lasts
// until its latest voice ends, capped at MaxLength; with no voices that is 0.
double SoundRecipe::RenderLength() const
{
    if (Length > 0.0)
        return Length;
    double end = 0.0;
    for (const SoundVoice& voice : Voices)
        end = std::max(end, voice.End());
    return std::min(end, MaxLength);
}

// Accepts a note name such as "C#5" or a plain positive number in hertz, and returns 0 for
// anything else, so callers must treat 0 as an error.
double SoundRecipe::NoteFrequency(const QString& note)
{
    // The octave is a single digit with an optional minus. "C10" is therefore no note, and as it
    // is no number either, it gives 0.
    static const QRegularExpression pattern(QStringLiteral("^([A-Ga-g])([#b]?)(-?[0-9])$"));
    const QRegularExpressionMatch match = pattern.match(note.trimmed());
    if (!match.hasMatch()) {
        bool ok = false;
        const double hz = note.toDouble(&ok);
        return ok && std::isfinite(hz) && hz > 0.0 ? hz : 0.0;
    }
    static const std::map<QChar, int> semitones
        = { { QLatin1Char('C'), 0 }, { QLatin1Char('D'), 2 }, { QLatin1Char('E'), 4 }, { QLatin1Char('F'), 5 },
              { QLatin1Char('G'), 7 }, { QLatin1Char('A'), 9 }, { QLatin1Char('B'), 11 } };
    int semitone = semitones.at(match.captured(1).toUpper().at(0));
    // The result may leave the range 0 to 11, which the sum below carries into the next octave:
    // "Cb4" becomes -1 and lands on B3, "B#4" becomes 12 and lands on C5.
    if (match.captured(2) == QLatin1String("#"))
        ++semitone;
    else if (match.captured(2) == QLatin1String("b"))
        --semitone;
    // Numbers the notes so that C4 is 60 and A4 is 12 * 5 + 9 = 69, the 440 Hz reference. Each
    // step of 12 doubles the frequency, so A5, 81, gives 880 Hz.
    const int midi = 12 * (match.captured(3).toInt() + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Reads the recipe line by line into one SoundRecipe and stops at the first error. Directives may
// come in any order, except that "rate" must precede the voices. Only "entry" may not be repeated;
// for "describe", "rate", "length", "peak" and "level" the last one given counts.
SoundRecipe SoundRecipe::Parse(const QString& text, const QString& sourceName)
{
    SoundRecipe recipe;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const RecipeLine line(sourceName, int(index + 1));
        // A comment starts with "#" at the start of a line or after a blank, so
        // that sharp notes such as "C#5" keep their sign.
        static const QRegularExpression comment(QStringLiteral("(^|\\s)#.*$"));
        QString content = lines[index];
        content.remove(comment);
        // Splitting on any white space also removes the carriage return that Windows line endings
        // leave behind.
        QStringList words = content.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString directive = words.takeFirst().toLower();
        if (directive == QLatin1String("entry")) {
            if (words.size() != 1)
                line.Fail(QStringLiteral("entry needs one name"));
            if (!recipe.Entry.isEmpty())
                line.Fail(QStringLiteral("entry is given twice"));
            // Exactly one dot and no slash or blank, so an entry can never name a folder:
            // "a/b.wav" is refused.
            static const QRegularExpression entryName(QStringLiteral("^[A-Za-z0-9_-]+\\.[A-Za-z0-9]+$"));
            if (!entryName.match(words[0]).hasMatch())
                line.Fail(QStringLiteral("entry: \"%1\" is not a plain file name").arg(words[0]));
            recipe.Entry = words[0];
        } else if (directive == QLatin1String("describe")) {
            // Joining the words turns each run of blanks in the text into one space.
            recipe.Description = words.join(QLatin1Char(' '));
        } else if (directive == QLatin1String("rate")) {
            if (words.size() != 1 || (words[0] != QLatin1String("22050") && words[0] != QLatin1String("44100")))
                line.Fail(QStringLiteral("rate must be 22050 or 44100"));
            // Voices are checked against half the rate in force when they are read. A 15000 Hz
            // voice passes at 44100 but would lie above the 11025 Hz limit if the rate dropped to
            // 22050 afterwards.
            if (!recipe.Voices.empty())
                line.Fail(QStringLiteral("rate must come before the voices"));
            recipe.SampleRate = words[0].toInt();
        } else if (directive == QLatin1String("length")) {
            if (words.size() != 1)
                line.Fail(QStringLiteral("length needs one value"));
            // The lower bound keeps a given length above 0, the value that RenderLength takes as
            // "not given".
            recipe.Length = line.Number(directive, words[0], 0.01, MaxLength);
        } else if (directive == QLatin1String("peak")) {
            if (words.size() != 1)
                line.Fail(QStringLiteral("peak needs one value"));
            recipe.PeakDb = line.Number(directive, words[0], -30, -0.5);
        } else if (directive == QLatin1String("level")) {
            if (words.size() != 1)
                line.Fail(QStringLiteral("level needs one value"));
            recipe.LevelDb = line.Number(directive, words[0], -40, -6);
        } else if (directive == QLatin1String("fade")) {
            // Each key is optional: one left out keeps its current value, and "fade" alone changes
            // nothing. The same holds for "echo".
            const auto values = KeyValues(line, words);
            for (const auto& [key, value] : values) {
                if (key == QLatin1String("in"))
                    recipe.FadeIn = line.Number(key, value, 0, 1);
                else if (key == QLatin1String("out"))
                    recipe.FadeOut = line.Number(key, value, 0, 1);
                else
                    line.Fail(QStringLiteral("unknown fade key \"%1\"").arg(key));
            }
        } else if (directive == QLatin1String("echo")) {
            const auto values = KeyValues(line, words);
            for (const auto& [key, value] : values) {
                if (key == QLatin1String("delay"))
                    recipe.Echo.Delay = line.Number(key, value, 0.01, 1);
                else if (key == QLatin1String("feedback"))
                    recipe.Echo.Feedback = line.Number(key, value, 0, 0.9);
                else if (key == QLatin1String("mix"))
                    recipe.Echo.Mix = line.Number(key, value, 0, 1);
                else
                    line.Fail(QStringLiteral("unknown echo key \"%1\"").arg(key));
            }
        } else if (directive == QLatin1String("voice")) {
            // One line may yield several voices, so the cap is tested before each is added: a line
            // with three notes uses up three of MaxVoices.
            for (SoundVoice& voice : ParseVoice(line, words, recipe.SampleRate)) {
                if (int(recipe.Voices.size()) >= MaxVoices)
                    line.Fail(QStringLiteral("at most %1 voices").arg(MaxVoices));
                recipe.Voices.push_back(voice);
            }
        } else {
            line.Fail(QStringLiteral("unknown directive \"%1\"").arg(directive));
        }
    }
    // What is absent has no line to point at, so these last two checks name only the source.
    if (recipe.Entry.isEmpty())
        throw EInvalidFormat(QStringLiteral("%1: the recipe names no entry").arg(sourceName));
    if (recipe.Voices.empty())
        throw EInvalidFormat(QStringLiteral("%1: the recipe has no voice").arg(sourceName));
    return recipe;
}

SoundRecipe SoundRecipe::Load(const QString& fileName)
{
    constexpr qint64 maxRecipeBytes = 256 * 1024;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open the sound recipe %1").arg(fileName));
    // Tested before reading, so that an oversized file is never loaded into memory. A file of
    // exactly 262144 bytes is still accepted.
    if (file.size() > maxRecipeBytes)
        throw EInvalidFormat(
            QStringLiteral("%1: the recipe is larger than %2 bytes").arg(fileName).arg(maxRecipeBytes));
    // The file name becomes the source name in the messages. Bytes that are not valid UTF-8 turn
    // into replacement characters instead of raising an error here.
    return Parse(QString::fromUtf8(file.readAll()), fileName);
}
