// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundArchiveBuilder.h"

#include "data/TKVCipher.h"
#include "data/TKVZipWriter.h"
#include "platform/Exception.h"
#include "tools/SoundEncoder.h"
#include "tools/SoundSynth.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

// Turns a folder of sound recipes into a zip archive of playable sounds. BuildSounds passes the
// result of BuildEntries to WriteArchive; BuildEntries loads the recipes and has each one
// rendered, encoded, measured and, for .kof, enciphered by BuildEntry. The entry name steers all
// of this: its suffix picks the encoding, and the first letter of a .kof name can mark it as a
// success or failure sound, with its own length limit. Writing starts only when all entries are
// built, so a recipe that fails a check stops the build before the archive is opened.
enum class EntryKind { EncipheredWav, PlainWav, OggVorbis };

// Goes by the text after the last dot, in any case, so "TestActionSound.Ogg" is Ogg Vorbis.
EntryKind KindOf(const QString& entry)
{
    const QString suffix = entry.section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("kof"))
        return EntryKind::EncipheredWav;
    if (suffix == QLatin1String("wav"))
        return EntryKind::PlainWav;
    if (suffix == QLatin1String("ogg"))
        return EntryKind::OggVorbis;
    throw EInvalidFormat(QStringLiteral("The sound entry %1 is neither .kof, .wav nor .ogg").arg(entry));
}

// The letter must be passed in upper case, since only the entry's own first character is raised.
// The size test comes first, which keeps at(0) off an empty name and asks for at least one
// character before ".kof". It is deliberately loose: "gong.kof" counts as a G sound here, and
// BuildEntries then refuses the name.
bool IsDrawnSound(const QString& entry, QChar letter)
{
    return entry.size() > 4 && entry.at(0).toUpper() == letter
        && entry.endsWith(QLatin1String(".kof"), Qt::CaseInsensitive);
}

// The key under which entry names are compared: "SoundOn.kof" and "soundon.KOF" are the same
// entry.
QString CaseFolded(const QString& name) { return name.toLower(); }

} // namespace

QStringList SoundArchiveBuilder::RequiredEntries()
{
    // BuildEntries strikes these off without regard to case, so the spelling here matters only in
    // its error message.
    return { QStringLiteral("SoundOn.kof"), QStringLiteral("SoundOff.kof"), QStringLiteral("TimeEnd.kof"),
        QStringLiteral("kikker.kof"), QStringLiteral("keyclik.wav"), QStringLiteral("single.wav"),
        QStringLiteral("ahem1.wav"), QStringLiteral("TestActionSound.Ogg") };
}

bool SoundArchiveBuilder::IsSuccessSound(const QString& entry) { return IsDrawnSound(entry, QLatin1Char('G')); }

bool SoundArchiveBuilder::IsFailureSound(const QString& entry) { return IsDrawnSound(entry, QLatin1Char('F')); }

SoundLengthLimit SoundArchiveBuilder::LengthLimit(const QString& entry)
{
    // Success sounds hold up the wait-mouse and failure sounds the next try,
    // so both stay short; the click sounds repeat quickly and must be shorter still.
    if (IsSuccessSound(entry))
        return { 0.4, 1.5 };
    if (IsFailureSound(entry))
        return { 0.3, 1.5 };
    // The keys must be lower case, because the lookup folds the entry name first; a key with a
    // capital would never match and its sound would get the general limit of 0.01 to 5 s.
    static const std::map<QString, SoundLengthLimit> limits = {
        { QStringLiteral("soundon.kof"), { 0.15, 0.8 } },
        { QStringLiteral("soundoff.kof"), { 0.15, 0.8 } },
        { QStringLiteral("timeend.kof"), { 0.5, 2.0 } },
        { QStringLiteral("kikker.kof"), { 0.3, 1.5 } },
        { QStringLiteral("keyclik.wav"), { 0.01, 0.15 } },
        { QStringLiteral("single.wav"), { 0.02, 0.3 } },
        { QStringLiteral("ahem1.wav"), { 0.3, 1.2 } },
        { QStringLiteral("testactionsound.ogg"), { 0.5, 3.0 } },
    };
    const auto found = limits.find(CaseFolded(entry));
    return found != limits.end() ? found->second : SoundLengthLimit { 0.01, 5.0 };
}

std::vector<SoundRecipe> SoundArchiveBuilder::LoadRecipes(const QString& recipeDir)
{
    const QDir dir(recipeDir);
    if (!dir.exists())
        throw EFOpenError(QStringLiteral("The sound recipe folder %1 does not exist").arg(recipeDir));
    std::vector<SoundRecipe> recipes;
    std::map<QString, QString> sources; // folded entry name -> recipe file
    for (const QString& name : dir.entryList({ QStringLiteral("*.recipe") }, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        SoundRecipe recipe = SoundRecipe::Load(path);
        // emplace leaves an existing key alone, so on a clash existing->second is still the
        // earlier recipe file and the message can name both.
        const auto [existing, inserted] = sources.emplace(CaseFolded(recipe.Entry), path);
        if (!inserted)
            throw EInvalidFormat(
                QStringLiteral("%1 and %2 both make the entry %3").arg(existing->second, path, recipe.Entry));
        recipes.push_back(std::move(recipe));
    }
    // Orders by entry name rather than recipe file name. Duplicates were refused above, so there
    // are no ties and the same recipes give the same order each time.
    std::sort(recipes.begin(), recipes.end(),
        [](const SoundRecipe& a, const SoundRecipe& b) { return CaseFolded(a.Entry) < CaseFolded(b.Entry); });
    return recipes;
}

SoundArchiveEntry SoundArchiveBuilder::BuildEntry(const SoundRecipe& recipe, const QByteArray& passphrase)
{
    // Taken before rendering, so that an unsupported suffix fails before any sound is made.
    const EntryKind kind = KindOf(recipe.Entry);
    const std::vector<int16_t> samples = SoundSynth::Render(recipe);
    SoundArchiveEntry entry;
    entry.Name = recipe.Entry;
    entry.SoundBytes = kind == EntryKind::OggVorbis ? SoundEncoder::EncodeOggVorbis(samples, recipe.SampleRate)
                                                    : SoundEncoder::EncodeWav(samples, recipe.SampleRate);

    // Decoding what was just written proves the bytes open as a sound and
    // measures the length the program will hear.
    const double seconds = SoundEncoder::Decode(entry.SoundBytes).Seconds();
    const SoundLengthLimit limit = LengthLimit(recipe.Entry);
    // Both bounds are inclusive: a success sound of exactly 1.5 s passes, one of 1.6 s is refused.
    if (seconds < limit.MinSeconds || seconds > limit.MaxSeconds)
        throw EInvalidFormat(QStringLiteral("The sound %1 lasts %2 s, outside %3 to %4 s")
                                 .arg(recipe.Entry)
                                 .arg(seconds, 0, 'f', 3)
                                 .arg(limit.MinSeconds)
                                 .arg(limit.MaxSeconds));

    // Only StoredBytes is enciphered; SoundBytes keeps the plain WAV. The passphrase is needed for
    // .kof entries alone, so the other kinds build without one.
    if (kind == EntryKind::EncipheredWav) {
        if (passphrase.isEmpty())
            throw EInvalidFormat(QStringLiteral("No sound passphrase to encipher %1").arg(recipe.Entry));
        // A new cipher for each entry, so that no state carries over and the result does not
        // depend on which entries came before.
        TKVCipher cipher;
        cipher.DeriveKey(passphrase);
        entry.StoredBytes = cipher.EncryptBytes(entry.SoundBytes);
    } else {
        entry.StoredBytes = entry.SoundBytes;
    }
    return entry;
}

std::vector<SoundArchiveEntry> SoundArchiveBuilder::BuildEntries(const QString& recipeDir, const QByteArray& passphrase)
{
    const std::vector<SoundRecipe> recipes = LoadRecipes(recipeDir);
    // The draw takes every ".kof" entry that starts with G or F; anything else
    // with those letters would be played as praise or as a new-try sound.
    static const QRegularExpression drawnName(QStringLiteral("^[GF][0-9]{2}\\.kof$"));
    int successCount = 0;
    int failureCount = 0;
    // Starts as the full list and shrinks as recipes are met; what is left after the loop has no
    // recipe.
    QStringList missing = RequiredEntries();
    std::vector<SoundArchiveEntry> entries;
    for (const SoundRecipe& recipe : recipes) {
        const bool success = IsSuccessSound(recipe.Entry);
        const bool failure = IsFailureSound(recipe.Entry);
        // The pattern is case-sensitive, unlike the two tests above: "G07.kof" passes, while
        // "g07.kof" and "G7.kof" count as success sounds and are refused.
        if ((success || failure) && !drawnName.match(recipe.Entry).hasMatch())
            throw EInvalidFormat(QStringLiteral("The entry %1 would be drawn as a %2 sound; name it %3nn.kof")
                                     .arg(recipe.Entry, success ? QStringLiteral("success") : QStringLiteral("failure"),
                                         success ? QStringLiteral("G") : QStringLiteral("F")));
        successCount += success ? 1 : 0;
        failureCount += failure ? 1 : 0;
        missing.removeIf([&](const QString& name) { return name.compare(recipe.Entry, Qt::CaseInsensitive) == 0; });
        entries.push_back(BuildEntry(recipe, passphrase));
    }
    if (!missing.isEmpty())
        throw EInvalidFormat(
            QStringLiteral("%1 holds no recipe for %2").arg(recipeDir, missing.join(QStringLiteral(", "))));
    // Checked after the loop, when both counts are final; enough sounds of one kind do not make up
    // for too few of the other.
    if (successCount < MinDrawnSounds || failureCount < MinDrawnSounds)
        throw EInvalidFormat(QStringLiteral("%1 holds %2 success and %3 failure sounds; the program needs %4 of each")
                                 .arg(recipeDir)
                                 .arg(successCount)
                                 .arg(failureCount)
                                 .arg(MinDrawnSounds));
    return entries;
}

// Stores StoredBytes, the form the program finds in the archive, not SoundBytes. Commit comes
// last, after every entry has been added.
void SoundArchiveBuilder::WriteArchive(const std::vector<SoundArchiveEntry>& entries, const QString& outArchivePath)
{
    TKVZipWriter writer(outArchivePath);
    for (const SoundArchiveEntry& entry : entries)
        writer.AddEntry(entry.Name, entry.StoredBytes);
    writer.Commit();
}

void BuildSounds(const QString& recipeDir, const QString& outArchivePath, const QByteArray& passphrase)
{
    SoundArchiveBuilder::WriteArchive(SoundArchiveBuilder::BuildEntries(recipeDir, passphrase), outArchivePath);
}
