// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundArchiveBuilder.h"

#include "data/TKVCipher.h"
#include "data/TKVZipArchive.h"
#include "platform/Exception.h"
#include "platform/TStream.h"
#include "tools/SoundEncoder.h"
#include "tools/SoundMeter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

// Builds sound archives from recipe files and checks them from the reader's side. The first
// fixture builds the project's own recipes once into a temporary folder; its tests reopen that
// archive, decipher the .kof entries with this passphrase, decode them and compare length, level,
// pitch and tone with fixed limits. The second fixture writes a small valid recipe set, spoils it
// in one way per case and expects an error with a matching text and no output file. The helpers up
// front do the reading, deciphering and measuring that the tests share.
const QByteArray Passphrase = "a passphrase only the tests use, 40 bytes";

// The recipes beside the sources; the path is cleaned as text because the
// test data folder itself need not exist.
QString ShippedRecipes() { return QDir::cleanPath(QStringLiteral(QUILO_TEST_DATA_DIR "/../../../assets/sounds")); }

// A file that cannot be opened gives the same empty result as an empty file, so a caller that
// compares contents must first check that there are any.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The key must be derived before the stream is decrypted. Each call uses a fresh cipher, so
// nothing carries over from one entry to the next.
QByteArray Decipher(const QByteArray& stored, const QByteArray& passphrase)
{
    TKVCipher cipher;
    cipher.DeriveKey(passphrase);
    TMemoryStream in(stored);
    TMemoryStream out;
    cipher.DecryptStream(in, out);
    return out.Bytes();
}

// The program's own rule for the sounds it draws: the extension "KOF" and the
// first letter "G" (success) or "F" (failure), in any letter case.
bool IsDrawn(const QString& name, QChar letter)
{
    // The extension is what follows the last dot. It is tested first, so at(0) is not reached for
    // an empty name. "g01.KOF" counts as drawn for G, while "kikker.kof" has the extension but
    // starts with K and is drawn for neither letter.
    return name.section(QLatin1Char('.'), -1).toUpper() == QLatin1String("KOF") && name.at(0).toUpper() == letter;
}

// Level relative to 16-bit full scale: 32768 gives 0 dB and 16384 about -6 dB. A level of 0 gives
// minus infinity, which fails the lower peak limit used below.
double Decibels(double level) { return 20.0 * std::log10(level / 32768.0); }

// Mean, FirstSample and LastSample are in raw 16-bit sample units; PeakDb is relative to full
// scale.
struct SoundStats {
    double PeakDb = 0.0;
    double Mean = 0.0;
    int FirstSample = 0;
    int LastSample = 0;
    bool Clipped = false;
    double Brightness = 0.0; // loudness of the sample-to-sample steps relative to the signal's
};

// Makes one pass over the interleaved samples of all channels. The sound must have at least one
// sample, since front(), back() and the mean need it, and must not be all zero, since Brightness
// divides by the energy.
SoundStats Measure(const DecodedSound& sound)
{
    SoundStats stats;
    double peak = 0.0;
    double sum = 0.0;
    double steps = 0.0;
    double energy = 0.0;
    for (size_t i = 0; i < sound.Samples.size(); ++i) {
        const double sample = sound.Samples[i];
        peak = std::max(peak, std::abs(sample));
        sum += sample;
        energy += sample * sample;
        // The sample one frame back belongs to the same channel: in stereo, index 2 is compared
        // with index 0. The first frame has no predecessor and adds no step.
        if (i >= size_t(sound.Channels)) {
            const double step = sample - sound.Samples[i - sound.Channels];
            steps += step * step;
        }
        // Reaching either end of the 16-bit range already counts as clipped, because a cut-off
        // wave rests exactly on the limit.
        stats.Clipped = stats.Clipped || sample >= 32767 || sample <= -32768;
    }
    stats.PeakDb = Decibels(peak);
    stats.Mean = sum / double(sound.Samples.size());
    stats.FirstSample = sound.Samples.front();
    stats.LastSample = sound.Samples.back();
    // Both sums grow with the square of the volume, so their ratio does not depend on loudness.
    // For a sine of frequency f at rate r the result is close to 2 * pi * f / r.
    stats.Brightness = std::sqrt(steps / energy);
    return stats;
}

// How long each sound may be, in seconds, as the program uses it: success and
// failure sounds hold up the exercise, clicks repeat quickly.
std::pair<double, double> ExpectedLength(const QString& name)
{
    // The drawn sounds are recognised by pattern because their number is open; the table below
    // lists the others by exact name, letter case included.
    if (IsDrawn(name, QLatin1Char('G')))
        return { 0.4, 1.5 };
    if (IsDrawn(name, QLatin1Char('F')))
        return { 0.3, 1.5 };
    const std::map<QString, std::pair<double, double>> lengths = {
        { QStringLiteral("SoundOn.kof"), { 0.15, 0.8 } },
        { QStringLiteral("SoundOff.kof"), { 0.15, 0.8 } },
        { QStringLiteral("TimeEnd.kof"), { 0.5, 2.0 } },
        { QStringLiteral("kikker.kof"), { 0.3, 1.5 } },
        { QStringLiteral("keyclik.wav"), { 0.01, 0.15 } },
        { QStringLiteral("single.wav"), { 0.02, 0.3 } },
        { QStringLiteral("ahem1.wav"), { 0.3, 1.2 } },
        { QStringLiteral("TestActionSound.Ogg"), { 0.5, 3.0 } },
    };
    const auto found = lengths.find(name);
    // An unknown name gives a longest length of 0, which the caller reports as an entry that is
    // never played.
    return found != lengths.end() ? found->second : std::pair { 0.0, 0.0 };
}

} // namespace

// Builds the shipped recipes once and checks the archive as the program will read it.
class ShippedSoundArchiveTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the tests share one build
    // and must leave the archive unchanged.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        s_archivePath = s_folder->filePath(QStringLiteral("P1Sound.KRF"));
        BuildSounds(ShippedRecipes(), s_archivePath, Passphrase);
    }
    // Destroying the QTemporaryDir deletes the folder with everything the tests wrote in it.
    static void TearDownTestSuite() { s_folder.reset(); }

    // Static because each test runs in a new fixture object while the archive has to outlive them
    // all.
    static std::unique_ptr<QTemporaryDir> s_folder;
    static QString s_archivePath;
};

std::unique_ptr<QTemporaryDir> ShippedSoundArchiveTest::s_folder;
QString ShippedSoundArchiveTest::s_archivePath;

TEST_F(ShippedSoundArchiveTest, HoldsEverySoundTheProgramPlaysByName)
{
    TKVZipArchive archive;
    archive.Open(s_archivePath);
    const char* names[] = { "SoundOn.kof", "SoundOff.kof", "TimeEnd.kof", "kikker.kof", "keyclik.wav", "single.wav",
        "ahem1.wav", "TestActionSound.Ogg" };
    // FindEntry returns an index, so 0 is a valid find and only a negative value means the entry
    // is absent.
    for (const char* name : names)
        EXPECT_GE(archive.FindEntry(QString::fromLatin1(name)), 0) << name;

    int success = 0;
    int failure = 0;
    for (const TKVZipEntry& entry : archive.Entries()) {
        success += IsDrawn(entry.Name, QLatin1Char('G')) ? 1 : 0;
        failure += IsDrawn(entry.Name, QLatin1Char('F')) ? 1 : 0;
    }
    // Ten of each are drawn per session, all different; a couple more give variety.
    EXPECT_GE(success, 12);
    EXPECT_GE(failure, 12);
}

TEST_F(ShippedSoundArchiveTest, EveryEntryOpensAsASoundWithinItsLimits)
{
    TKVZipArchive archive;
    archive.Open(s_archivePath);
    // Without this an empty archive would pass, as the loop would check nothing.
    ASSERT_GT(archive.Count(), 0);
    for (int i = 0; i < archive.Count(); ++i) {
        const QString name = archive.Entry(i).Name;
        SCOPED_TRACE(name.toStdString());
        const QByteArray stored = archive.ExtractToBytes(i);
        QByteArray sound = stored;
        if (name.endsWith(QLatin1String(".kof"), Qt::CaseInsensitive)) {
            // The raw bytes must not decode; otherwise the entry would have been stored in the
            // clear under a .kof name.
            EXPECT_THROW(SoundEncoder::Decode(stored), EInvalidFormat) << "a .kof entry is stored enciphered";
            sound = Decipher(stored, Passphrase);
            EXPECT_TRUE(sound.startsWith("RIFF"));
        } else if (name.endsWith(QLatin1String(".ogg"), Qt::CaseInsensitive)) {
            EXPECT_TRUE(sound.startsWith("OggS"));
            // OggS only names the container. The first Vorbis packet carries the codec name right
            // after the page header, well within 64 bytes, so this tells Vorbis from another codec
            // in Ogg.
            EXPECT_TRUE(sound.left(64).contains("vorbis"));
        } else {
            EXPECT_TRUE(sound.startsWith("RIFF"));
        }
        const DecodedSound decoded = SoundEncoder::Decode(sound);
        EXPECT_TRUE(decoded.SampleRate == 22050 || decoded.SampleRate == 44100);

        const auto [shortest, longest] = ExpectedLength(name);
        EXPECT_GT(longest, 0.0) << "an entry the program never plays";
        EXPECT_GE(decoded.Seconds(), shortest);
        EXPECT_LE(decoded.Seconds(), longest);

        const SoundStats stats = Measure(decoded);
        EXPECT_FALSE(stats.Clipped);
        // The sounds are levelled by their loudness, so the soft failure
        // sounds peak lower; every sound keeps headroom.
        EXPECT_LE(stats.PeakDb, -2.5);
        // Together the two limits put the highest sample between about 5190 and 24570 of 32768.
        EXPECT_GE(stats.PeakDb, -16.0);
        EXPECT_LT(std::abs(stats.Mean), 30.0) << "DC offset";
        // Sounds start and end in silence, so they never click.
        EXPECT_LT(std::abs(stats.FirstSample), 300);
        // 300 is just under one percent of full scale.
        EXPECT_LT(std::abs(stats.LastSample), 300);
    }
}

TEST_F(ShippedSoundArchiveTest, FailureSoundsAreSofterThanSuccessSounds)
{
    TKVZipArchive archive;
    archive.Open(s_archivePath);
    double brightestFailure = 0.0;
    double successTotal = 0.0;
    int successCount = 0;
    for (int i = 0; i < archive.Count(); ++i) {
        const QString name = archive.Entry(i).Name;
        // The fixed sounds belong to neither group and take no part in the comparison.
        if (!IsDrawn(name, QLatin1Char('G')) && !IsDrawn(name, QLatin1Char('F')))
            continue;
        const SoundStats stats = Measure(SoundEncoder::Decode(Decipher(archive.ExtractToBytes(i), Passphrase)));
        if (IsDrawn(name, QLatin1Char('F'))) {
            // A sine at 1.2 kHz has this brightness; a new-try sound stays mellower.
            EXPECT_LT(stats.Brightness, 2.0 * std::numbers::pi * 1200.0 / 22050.0) << name.toStdString();
            brightestFailure = std::max(brightestFailure, stats.Brightness);
        } else {
            successTotal += stats.Brightness;
            ++successCount;
        }
    }
    // Guards the division below.
    ASSERT_GT(successCount, 0);
    // The brightest failure sound is held against the average success sound, so one mellow success
    // sound does not fail the test but one shrill failure sound does.
    EXPECT_LT(brightestFailure, successTotal / successCount);
}

// Praise sounds brighter and a little louder than a new try: every success
// sound rises; every failure sound falls, sits mostly between 300 and 800 Hz
// (small classroom speakers lose what is lower, and higher is shrill), keeps
// little energy above 2 kHz and is 3 to 6 dB below the success sounds.
TEST_F(ShippedSoundArchiveTest, SuccessSoundsRiseAboveFailureSounds)
{
    TKVZipArchive archive;
    archive.Open(s_archivePath);
    std::vector<std::pair<std::string, SoundMeasure>> success, failure;
    for (int i = 0; i < archive.Count(); ++i) {
        const QString name = archive.Entry(i).Name;
        const bool isSuccess = IsDrawn(name, QLatin1Char('G'));
        if (!isSuccess && !IsDrawn(name, QLatin1Char('F')))
            continue;
        const DecodedSound sound = SoundEncoder::Decode(Decipher(archive.ExtractToBytes(i), Passphrase));
        // SoundMeter::Measure gets no channel count here, so interleaved stereo would be measured
        // as if it were one signal.
        ASSERT_EQ(sound.Channels, 1) << name.toStdString();
        (isSuccess ? success : failure)
            .emplace_back(name.toStdString(), SoundMeter::Measure(sound.Samples, sound.SampleRate));
    }
    ASSERT_FALSE(success.empty());
    ASSERT_FALSE(failure.empty());

    // Starting from 0 finds the quietest sound as long as the levels are negative, as they are
    // below full scale.
    double successDb = 0.0, quietestSuccess = 0.0;
    for (const auto& [name, m] : success) {
        // This averages the decibel values themselves, not the energies. The sum is complete only
        // after this loop, so the failure sounds need a loop of their own.
        successDb += m.RmsDb / double(success.size());
        quietestSuccess = std::min(quietestSuccess, m.RmsDb);
        EXPECT_GE(m.PitchRise, 1.0) << name << " does not rise";
    }
    for (const auto& [name, m] : failure) {
        EXPECT_LE(m.PitchRise, -1.0) << name << " does not fall";
        // With a success average of -18 dB, a failure sound must lie between -24 and -21 dB.
        EXPECT_GE(successDb - m.RmsDb, 3.0) << name << " is too loud beside the success sounds";
        EXPECT_LE(successDb - m.RmsDb, 6.0) << name << " is too quiet beside the success sounds";
        // The gap to the average does not ensure this. Successes at -14 and -22 dB average -18,
        // and a failure at -21 would pass the gap check yet be louder than the second success.
        EXPECT_LT(m.RmsDb, quietestSuccess) << name << " is louder than a success sound";
        EXPECT_GE(m.BandShare, 0.5) << name << " has most of its energy outside 300 to 800 Hz";
        EXPECT_GE(m.CentreHz, 300.0) << name;
        EXPECT_LE(m.CentreHz, 800.0) << name;
        EXPECT_LE(m.HighShare, 0.05) << name << " is not soft";
    }
    // The table shows all sounds side by side when a limit fails; setting the variable prints it
    // on a passing run too, which helps when tuning recipes.
    if (HasFailure() || qEnvironmentVariableIsSet("QUILO_SOUND_TABLE")) {
        std::printf(
            "%-8s %7s %7s %9s %5s %6s %6s\n", "sound", "RMS dB", "peak dB", "centre Hz", "band", ">2kHz", "rise");
        for (const auto* group : { &success, &failure })
            for (const auto& [name, m] : *group)
                std::printf("%-8s %7.1f %7.1f %9.0f %5.2f %6.2f %6.1f\n", name.c_str(), m.RmsDb, m.PeakDb, m.CentreHz,
                    m.BandShare, m.HighShare, m.PitchRise);
    }
}

TEST_F(ShippedSoundArchiveTest, AnotherPassphraseGivesNoSound)
{
    TKVZipArchive archive;
    archive.Open(s_archivePath);
    const QByteArray stored = archive.ExtractToBytes(archive.FindEntry(QStringLiteral("kikker.kof")));
    // The right passphrase is tried first, so the error on the next line can only come from the
    // other passphrase and not from a bad entry.
    EXPECT_NO_THROW(SoundEncoder::Decode(Decipher(stored, Passphrase)));
    EXPECT_THROW(SoundEncoder::Decode(Decipher(stored, "another passphrase")), EInvalidFormat);
}

TEST_F(ShippedSoundArchiveTest, RebuildingGivesTheSameBytes)
{
    // A second name in the same folder keeps the first archive for the comparison and is removed
    // with it.
    const QString again = s_folder->filePath(QStringLiteral("again.krf"));
    BuildSounds(ShippedRecipes(), again, Passphrase);
    const QByteArray first = ReadFile(s_archivePath);
    // ReadFile returns nothing on failure, and two failed reads would compare as equal.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first, ReadFile(again));
}

// A minimal, valid set of recipes in a temporary folder that each case below
// spoils in one way.
class SoundArchiveBuilderErrorTest : public ::testing::Test {
public:
    // The work is in a separate method because the table test below needs a new set for each case,
    // not just for each test.
    void SetUp() override { MakeMinimalSet(); }

    // Assigning a new folder deletes the old one, and with it the spoiled recipes and any output
    // of the case before.
    void MakeMinimalSet()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_folder->isValid());
        for (int i = 1; i <= SoundArchiveBuilder::MinDrawnSounds; ++i) {
            // Pads to two digits, so 1 becomes "01" and the recipe G01 makes G01.kof. The cases
            // below use names such as G03 and F10.
            const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            Write(QStringLiteral("G") + number, QStringLiteral("G%1.kof").arg(number), 0.5);
            Write(QStringLiteral("F") + number, QStringLiteral("F%1.kof").arg(number), 0.5);
        }
        // Each length lies inside the limits for its sound, so the unspoiled set is valid.
        const std::pair<const char*, double> fixed[] = { { "SoundOn.kof", 0.3 }, { "SoundOff.kof", 0.3 },
            { "TimeEnd.kof", 0.6 }, { "kikker.kof", 0.5 }, { "keyclik.wav", 0.05 }, { "single.wav", 0.1 },
            { "ahem1.wav", 0.5 }, { "TestActionSound.Ogg", 0.6 } };
        for (const auto& [entry, seconds] : fixed) {
            const QString name = QString::fromLatin1(entry);
            Write(name.section(QLatin1Char('.'), 0, 0), name, seconds);
        }
    }

    // An existing recipe of the same name is overwritten, which is how a case changes the length
    // of G05. The entry name is separate from the recipe name, so a case can also make two recipes
    // claim one entry.
    void Write(const QString& recipe, const QString& entry, double seconds)
    {
        QFile file(m_folder->filePath(recipe + QStringLiteral(".recipe")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("entry %1\nlength %2\nvoice freq=440 dur=%2\n").arg(entry).arg(seconds).toUtf8());
    }

    void Remove(const QString& recipe)
    {
        // A misspelt name must fail here, or the case would go on with an unspoiled set.
        ASSERT_TRUE(QFile::remove(m_folder->filePath(recipe + QStringLiteral(".recipe"))));
    }

    QString Output() const { return m_folder->filePath(QStringLiteral("out.krf")); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

TEST_F(SoundArchiveBuilderErrorTest, TheMinimalSetBuilds)
{
    BuildSounds(m_folder->path(), Output(), Passphrase);
    TKVZipArchive archive;
    archive.Open(Output());
    // With ten sounds of each drawn kind this is 2 * 10 + 8 = 28 entries.
    EXPECT_EQ(archive.Count(), 2 * SoundArchiveBuilder::MinDrawnSounds + 8);
}

TEST_F(SoundArchiveBuilderErrorTest, RefusesAnIncompleteOrMisleadingSetAndWritesNothing)
{
    using Spoiler = std::function<void(SoundArchiveBuilderErrorTest&)>;
    // Expected is a part of the message that is specific to the case, so a refusal for another
    // reason does not pass. "Fanfare.kof" is refused because its first letter and extension match
    // the failure pattern, and "g01.KOF" collides with G01.kof although the letter case differs.
    // The length 99 is rejected while reading the recipe, with file and line, unlike the 2.0 that
    // is measured against the limits for that sound.
    const struct {
        const char* Case;
        Spoiler Spoil;
        QByteArray Passphrase;
        const char* Expected;
    } cases[] = {
        { "missing plain sound", [](auto& t) { t.Remove("ahem1"); }, Passphrase, "ahem1.wav" },
        { "missing enciphered sound", [](auto& t) { t.Remove("TimeEnd"); }, Passphrase, "TimeEnd.kof" },
        { "missing sample", [](auto& t) { t.Remove("TestActionSound"); }, Passphrase, "TestActionSound.Ogg" },
        { "too few success sounds", [](auto& t) { t.Remove("G03"); }, Passphrase, "9 success and 10 failure" },
        { "too few failure sounds", [](auto& t) { t.Remove("F10"); }, Passphrase, "10 success and 9 failure" },
        { "a name the draw misreads", [](auto& t) { t.Write("fanfare", "Fanfare.kof", 0.5); }, Passphrase,
            "would be drawn as a failure sound" },
        { "one entry twice", [](auto& t) { t.Write("again", "g01.KOF", 0.5); }, Passphrase, "both make the entry" },
        { "too long", [](auto& t) { t.Write("G05", "G05.kof", 2.0); }, Passphrase,
            "lasts 2.000 s, outside 0.4 to 1.5 s" },
        { "too short", [](auto& t) { t.Write("F05", "F05.kof", 0.2); }, Passphrase,
            "lasts 0.200 s, outside 0.3 to 1.5 s" },
        { "a click too long", [](auto& t) { t.Write("keyclik", "keyclik.wav", 0.2); }, Passphrase,
            "outside 0.01 to 0.15 s" },
        { "unknown kind", [](auto& t) { t.Write("x", "x.mp3", 0.5); }, Passphrase, "neither .kof, .wav nor .ogg" },
        { "no passphrase", [](auto&) {}, QByteArray(), "No sound passphrase" },
        { "bad recipe", [](auto& t) { t.Write("bad", "bad.wav", 99); }, Passphrase, "bad.recipe:2: length" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        MakeMinimalSet();
        c.Spoil(*this);
        try {
            BuildSounds(m_folder->path(), Output(), c.Passphrase);
            // This failure is not fatal, so the output check and the remaining cases still run.
            ADD_FAILURE() << "built";
        } catch (const EInvalidFormat& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Expected))) << e.Message().toStdString();
        }
        // The output lies in the folder that MakeMinimalSet has just replaced, so a file found
        // here was written by this case.
        EXPECT_FALSE(QFile::exists(Output()));
    }
}

TEST(SoundArchiveBuilderTest, AMissingRecipeFolderIsReported)
{
    // A folder that cannot be read is an open error, apart from the EInvalidFormat that a faulty
    // set gives.
    EXPECT_THROW(BuildSounds(QStringLiteral("/nonexistent/sounds"), QStringLiteral("/nonexistent/out.krf"), Passphrase),
        EFOpenError);
}
