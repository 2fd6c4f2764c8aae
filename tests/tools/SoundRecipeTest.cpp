// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundRecipe.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

// Feeds recipe text to the parser and checks both outcomes: well-formed text must give the
// expected fields, voices and length, and malformed text must raise EInvalidFormat with a useful
// message. ParseLines stands between the tests and the parser and always passes "test.recipe" as
// the source name, which the error cases then look for at the start of each message. The recipes
// are built in memory; only the last test goes through a file path, and that path must not exist.
SoundRecipe ParseLines(const QString& lines) { return SoundRecipe::Parse(lines, QStringLiteral("test.recipe")); }

} // namespace

TEST(SoundRecipeTest, ReadsDirectivesAndVoiceKeys)
{
    // The last three literals hold one newline between them, so they form a single voice line. The
    // # in C#5 must survive although the same character starts a comment on the entry line.
    const SoundRecipe recipe = ParseLines(QStringLiteral("# a comment line\n"
                                                         "entry G07.kof   # trailing comment\n"
                                                         "rate 44100\n"
                                                         "length 1.25\n"
                                                         "peak -4.5\n"
                                                         "fade in=0.002 out=0.02\n"
                                                         "echo delay=0.1 feedback=0.3 mix=0.2\n"
                                                         "voice wave=square freq=C#5 to=A5 glide=0.2 at=0.1 dur=0.3 "
                                                         "adsr=0.01/0.1/0.5/0.2 duty=0.25 vib=5/0.5 trem=8/0.3 "
                                                         "lp=1200 cutoffto=400 q=2 gain=0.4 seed=9\n"));
    EXPECT_EQ(recipe.Entry, QStringLiteral("G07.kof"));
    EXPECT_EQ(recipe.SampleRate, 44100);
    EXPECT_DOUBLE_EQ(recipe.Length, 1.25);
    EXPECT_DOUBLE_EQ(recipe.PeakDb, -4.5);
    EXPECT_DOUBLE_EQ(recipe.FadeIn, 0.002);
    EXPECT_DOUBLE_EQ(recipe.FadeOut, 0.02);
    EXPECT_DOUBLE_EQ(recipe.Echo.Delay, 0.1);
    EXPECT_DOUBLE_EQ(recipe.Echo.Mix, 0.2);
    ASSERT_EQ(recipe.Voices.size(), 1u);
    const SoundVoice& voice = recipe.Voices[0];
    EXPECT_EQ(voice.Wave, SoundWave::Square);
    // C#5 lies four semitones above A4: 440 * 2^(4/12) = 554.365 Hz. A5 is a full octave above, so
    // exactly 880.
    EXPECT_NEAR(voice.Frequency, 554.365, 0.01);
    EXPECT_NEAR(voice.GlideTo, 880.0, 1e-9);
    EXPECT_DOUBLE_EQ(voice.GlideTime, 0.2);
    EXPECT_DOUBLE_EQ(voice.Start, 0.1);
    EXPECT_DOUBLE_EQ(voice.Duration, 0.3);
    // The adsr values are read by position: in 0.01/0.1/0.5/0.2 the third is the sustain level and
    // the fourth the release time.
    EXPECT_DOUBLE_EQ(voice.Release, 0.2);
    EXPECT_DOUBLE_EQ(voice.Sustain, 0.5);
    EXPECT_DOUBLE_EQ(voice.Duty, 0.25);
    EXPECT_EQ(voice.Filter, SoundFilterKind::LowPass);
    EXPECT_DOUBLE_EQ(voice.CutoffTo, 400.0);
    EXPECT_EQ(voice.Seed, 9u);
    // The voice itself ends at 0.1 + 0.3 + 0.2 = 0.6 s, so 1.25 can only come from the length
    // directive.
    EXPECT_DOUBLE_EQ(recipe.RenderLength(), 1.25);
}

TEST(SoundRecipeTest, NotesBecomeOneVoicePerNoteSpacedByStep)
{
    // The notes list may mix note names with plain frequencies; 300 is taken as hertz.
    const SoundRecipe recipe
        = ParseLines(QStringLiteral("entry x.wav\nvoice notes=C4,E4,300 at=0.2 step=0.15 dur=0.1 bend=12 seed=4\n"));
    ASSERT_EQ(recipe.Voices.size(), 3u);
    // Note i starts at + i * step: 0.2, 0.2 + 0.15, 0.2 + 0.30. The last start also fixes the
    // length checked below, 0.5 + 0.1 for the duration + 0.05 for the release a voice has when no
    // adsr is given.
    const double starts[] = { 0.2, 0.35, 0.5 };
    const double frequencies[] = { 261.626, 329.628, 300.0 };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(recipe.Voices[i].Start, starts[i], 1e-9);
        EXPECT_NEAR(recipe.Voices[i].Frequency, frequencies[i], 0.001);
        // A bend of twelve semitones glides each note up one octave.
        EXPECT_NEAR(recipe.Voices[i].GlideTo, 2.0 * recipe.Voices[i].Frequency, 1e-6);
        // Seeds count up from the given one, here 4, 5 and 6, so noise voices made from one line
        // do not share a seed.
        EXPECT_EQ(recipe.Voices[i].Seed, 4u + i);
    }
    // Without a length the sound ends with its last voice's release.
    EXPECT_NEAR(recipe.RenderLength(), 0.5 + 0.1 + 0.05, 1e-9);
}

TEST(SoundRecipeTest, NoteNamesGiveEqualTemperedFrequencies)
{
    // Frequencies follow 440 * 2^(n/12), n being semitones from A4: Bb3 is 11 below, which gives
    // 233.08. The octave number changes at C, so B3 lies just under C4. Plain positive numbers
    // pass through as hertz. Zero is the answer for text that gives no usable pitch: an unknown
    // letter, a missing octave, an empty string, a negative number, nan or an octave far too high.
    const struct {
        const char* Note;
        double Hz;
    } cases[] = {
        { "A4", 440.0 },
        { "a4", 440.0 },
        { "C4", 261.6256 },
        { "C#5", 554.3653 },
        { "Db5", 554.3653 },
        { "Bb3", 233.0819 },
        { "B3", 246.9417 },
        { "C0", 16.3516 },
        { "A-1", 13.75 },
        { "523.25", 523.25 },
        { "H4", 0.0 },
        { "C#", 0.0 },
        { "", 0.0 },
        { "-5", 0.0 },
        { "nan", 0.0 },
        { "C44", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SoundRecipe::NoteFrequency(QString::fromLatin1(c.Note)), c.Hz, 0.001) << c.Note;
}

// Text is a whole recipe, so each case has to bring its own entry and voice lines unless their
// absence is the point.
struct BadRecipe {
    const char* Text;
    const char* Expected; // part of the message
};

// The fixture has no state of its own; it only ties the parameter type to the test.
class SoundRecipeErrorTest : public ::testing::TestWithParam<BadRecipe> { };

TEST_P(SoundRecipeErrorTest, RefusesWithTheLineAndTheReason)
{
    try {
        ParseLines(QString::fromLatin1(GetParam().Text));
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below runs only for a real refusal. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "accepted: " << GetParam().Text;
    } catch (const EInvalidFormat& e) {
        // Expected is matched anywhere in the message, so a case may pin the line number, as
        // "test.recipe:2" does, or just a word such as "adsr".
        EXPECT_TRUE(e.Message().contains(QString::fromLatin1(GetParam().Expected))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("test.recipe"))) << e.Message().toStdString();
    }
}

// Apart from the first two cases, which leave out the entry or the voice, each text starts with a
// valid entry line so that the intended fault is the one reported. Limits are crossed by
// combination too: at=9 with dur=2 would end at 11 s, beyond the 10 s limit, though neither value
// exceeds it alone.
INSTANTIATE_TEST_SUITE_P(Recipes, SoundRecipeErrorTest,
    ::testing::Values(BadRecipe { "voice freq=A4\n", "names no entry" }, BadRecipe { "entry a.wav\n", "no voice" },
        BadRecipe { "entry a.wav\nentry b.wav\nvoice\n", "test.recipe:2: entry is given twice" },
        BadRecipe { "entry ../a.wav\nvoice\n", "not a plain file name" },
        BadRecipe { "entry a.wav\nplay loud\n", "test.recipe:2: unknown directive" },
        BadRecipe { "entry a.wav\nvoice colour=red\n", "unknown voice key \"colour\"" },
        BadRecipe { "entry a.wav\nvoice freq\n", "not key=value" },
        BadRecipe { "entry a.wav\nvoice gain=0.5 gain=0.4\n", "given twice" },
        BadRecipe { "entry a.wav\nvoice gain=loud\n", "is not a number" },
        BadRecipe { "entry a.wav\nvoice gain=3\n", "outside 0 to 2" },
        BadRecipe { "entry a.wav\nvoice freq=12000\n", "freq" },
        BadRecipe { "entry a.wav\nvoice freq=H2\n", "neither a note name nor a frequency" },
        BadRecipe { "entry a.wav\nvoice to=A4 bend=2\n", "either to or bend" },
        BadRecipe { "entry a.wav\nvoice cutoffto=300\n", "cutoffto needs" },
        BadRecipe { "entry a.wav\nvoice lp=300 hp=200\n", "only one of lp, hp and bp" },
        BadRecipe { "entry a.wav\nvoice step=0.1\n", "step needs notes" },
        BadRecipe { "entry a.wav\nvoice freq=A4 notes=A4,B4\n", "either freq or notes" },
        BadRecipe { "entry a.wav\nvoice adsr=0.1/0.1/2/0.1\n", "adsr" },
        BadRecipe { "entry a.wav\nvoice adsr=0.1/0.1\n", "expected 4 values" },
        BadRecipe { "entry a.wav\nvoice at=9 dur=2\n", "past the 10 s limit" },
        BadRecipe { "entry a.wav\nvoice wave=organ\n", "is not sine, triangle" },
        BadRecipe { "entry a.wav\nvoice partials=1:1,2\n", "not ratio:amplitude" },
        BadRecipe { "entry a.wav\nvoice\nrate 44100\n", "rate must come before" },
        BadRecipe { "entry a.wav\nrate 8000\nvoice\n", "rate must be 22050 or 44100" },
        BadRecipe { "entry a.wav\nlength 60\nvoice\n", "outside" },
        BadRecipe { "entry a.wav\npeak 3\nvoice\n", "outside" },
        BadRecipe { "entry a.wav\necho delay=0.1 wet=1\nvoice\n", "unknown echo key" }));

TEST(SoundRecipeTest, TooManyNotesOrVoicesAreRefused)
{
    // A single voice line with 65 notes would expand to 65 voices, so the refusal has to consider
    // the notes and not just the number of lines.
    QStringList notes;
    for (int i = 0; i < 65; ++i)
        notes << QStringLiteral("A4");
    EXPECT_THROW(
        ParseLines(QStringLiteral("entry a.wav\nvoice notes=%1\n").arg(notes.join(QLatin1Char(',')))), EInvalidFormat);

    QString manyVoices = QStringLiteral("entry a.wav\n");
    // The <= writes one line more than MaxVoices, which keeps the test one past the limit if the
    // constant changes.
    for (int i = 0; i <= SoundRecipe::MaxVoices; ++i)
        manyVoices += QStringLiteral("voice freq=A4\n");
    EXPECT_THROW(ParseLines(manyVoices), EInvalidFormat);
}

TEST(SoundRecipeTest, LoadReportsAMissingFile)
{
    // A file that cannot be opened raises EFOpenError, so a caller can tell it from a recipe that
    // was read but is malformed.
    EXPECT_THROW(SoundRecipe::Load(QStringLiteral("/nonexistent/folder/x.recipe")), EFOpenError);
}
