// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds the program's sound archive "P1Sound.KRF" from the recipes in a
// folder: each recipe is synthesised and stored under its entry name, ".kof"
// entries as WAV bytes enciphered with the sound passphrase, ".wav" entries as
// plain WAV and ".ogg" entries as Ogg Vorbis. The build refuses an archive that
// lacks a sound the program plays or holds a sound outside its length limits.

#include "tools/SoundRecipe.h"

#include <QByteArray>
#include <QString>
#include <vector>

// How long a sound may last, by entry name.
struct SoundLengthLimit {
    double MinSeconds = 0.0;
    double MaxSeconds = 0.0;
};

// One entry ready for the archive: the sound file's bytes and what is stored.
struct SoundArchiveEntry {
    QString Name;
    QByteArray SoundBytes; // the WAV or Ogg file
    QByteArray StoredBytes; // enciphered for ".kof", else the same as SoundBytes
};

class SoundArchiveBuilder {
public:
    // The program draws ten success and ten failure sounds per session; fewer
    // than this in the archive leaves those sounds silent.
    static constexpr int MinDrawnSounds = 10;

    // The entries the program plays by name.
    static QStringList RequiredEntries();
    // Whether the program draws the entry as a success (or failure) sound:
    // a ".kof" name starting with "G" (or "F"), in any letter case.
    static bool IsSuccessSound(const QString& entry);
    static bool IsFailureSound(const QString& entry);
    static SoundLengthLimit LengthLimit(const QString& entry);

    // Every "*.recipe" file of the folder, ordered by entry name. Raises
    // EInvalidFormat for a bad recipe or two recipes with one entry name.
    static std::vector<SoundRecipe> LoadRecipes(const QString& recipeDir);
    // Synthesises and encodes one recipe and checks its length; raises EInvalidFormat.
    static SoundArchiveEntry BuildEntry(const SoundRecipe& recipe, const QByteArray& passphrase);
    // All entries of the folder, checked as a set (required names present,
    // enough success and failure sounds, no name the draw would misread).
    static std::vector<SoundArchiveEntry> BuildEntries(const QString& recipeDir, const QByteArray& passphrase);
    // Writes the entries, in order and deflated, as a new archive; raises EZipError.
    static void WriteArchive(const std::vector<SoundArchiveEntry>& entries, const QString& outArchivePath);
};

// Writes the sound archive built from RecipeDir to OutArchivePath. Raises
// EInvalidFormat for bad or incomplete recipes and EZipError when the archive
// cannot be written; a failed build leaves no archive behind.
void BuildSounds(const QString& recipeDir, const QString& outArchivePath, const QByteArray& passphrase);
