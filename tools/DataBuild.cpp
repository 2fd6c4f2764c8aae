// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/DataBuild.h"

#include "data/TDataSecrets.h"
#include "data/TKVDictionary.h"
#include "data/TKVZipWriter.h"
#include "data/TSessionParams.h"
#include "platform/Exception.h"
#include "tools/BitmapBuilder.h"
#include "tools/CursorBuilder.h"
#include "tools/MusicBuilder.h"
#include "tools/PictureArchive.h"
#include "tools/PictureBuilder.h"
#include "tools/PoCatalogue.h"
#include "tools/SoundArchiveBuilder.h"
#include "tools/SplashBuilder.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSaveFile>
#include <map>

namespace {

// Makes the program's data files from the assets and the translation sources. Run is the entry
// point: it checks the font and then calls the build steps one after another, each writing its own
// files below the output folder. Resource archives are first gathered as BuiltEntry values and
// then grouped by WriteArchives, while dictionaries are merged from PO files into one table before
// being written. Errors travel as exceptions, so a failing step keeps the later ones from running.
void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an earlier file as it was.
    QSaveFile file(fileName);
    // Unbuffered passes the bytes on at once, so an error shows in the result of write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        throw EWriteError(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
}

QByteArray ReadFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

}

// The default PO folder is derived from the member m_assetsDir because the parameter has already
// been moved from. The class must therefore declare m_assetsDir before m_poDir, as members are
// initialised in order of declaration.
DataBuild::DataBuild(QString assetsDir, QString outDir, QString poDir)
    : m_assetsDir(std::move(assetsDir))
    , m_outDir(std::move(outDir))
    , m_poDir(poDir.isEmpty() ? QDir(m_assetsDir).filePath(QStringLiteral("../po")) : std::move(poDir))
{
}

void DataBuild::Run()
{
    // The texts drawn into bitmaps and the splash use this one font, so that
    // every machine builds the same bytes; a substitute would change them.
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        throw EInvalidFormat(QStringLiteral(
            "The font \"DejaVu Sans\" (Debian package fonts-dejavu-core) is needed to draw the bitmaps' texts"));
    // Comes after the font check, so a missing font leaves no empty output folder behind.
    QDir().mkpath(m_outDir);
    BuildResourceArchives();
    BuildSoundArchive();
    BuildPictureArchive();
    BuildDictionaries();
    BuildDefaultOptions();
}

// Writes one zip file per distinct archive name. Entries of an archive may be scattered through
// the list; they keep their relative order.
void DataBuild::WriteArchives(const std::vector<BuiltEntry>& entries, const QString& outDir, const QByteArray& password)
{
    // Holds pointers into entries, which must stay unchanged until the archives are written. The
    // map also makes the order of the archives depend on their names alone.
    std::map<QString, std::vector<const BuiltEntry*>> byArchive;
    for (const BuiltEntry& entry : entries)
        byArchive[entry.archive].push_back(&entry);
    for (const auto& [archive, archiveEntries] : byArchive) {
        const QString fileName = QDir(outDir).filePath(archive);
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        TKVZipWriter writer(fileName);
        for (const BuiltEntry* entry : archiveEntries)
            writer.AddEntry(entry->name, entry->bytes, password);
        // Commit comes after the last entry; an exception from AddEntry leaves the loop without
        // reaching it.
        writer.Commit();
    }
}

// Collects bitmaps, cursors and splash frames before the single call of WriteArchives. Entries
// from different builders that name the same archive must arrive together, because each archive is
// written in one go.
void DataBuild::BuildResourceArchives() const
{
    std::vector<BuiltEntry> entries = BitmapBuilder::BuildBitmaps(m_assetsDir);
    for (BuiltEntry& cursor : CursorBuilder::BuildCursors(m_assetsDir))
        entries.push_back(std::move(cursor));
    // The splash password is used while the entries are built; it is not passed to WriteArchives.
    for (BuiltEntry& frame : SplashBuilder::BuildEntries(TDataSecrets::Defaults().SplashPassword()))
        entries.push_back(std::move(frame));
    WriteArchives(entries, m_outDir);
}

void DataBuild::BuildSoundArchive() const
{
    std::vector<SoundArchiveEntry> entries = SoundArchiveBuilder::BuildEntries(
        QDir(m_assetsDir).filePath("sounds"), TDataSecrets::Defaults().SoundPassphrase());
    // The music, made by code, is the sound setup's music sample.
    const QByteArray music = MusicBuilder::BuildTune();
    // The same unaltered tune fills both byte fields of the entry.
    entries.push_back({ MusicBuilder::EntryName(), music, music });
    SoundArchiveBuilder::WriteArchive(entries, QDir(m_outDir).filePath("P1Sound.KRF"));
}

void DataBuild::BuildPictureArchive() const
{
    QDir(m_outDir).mkpath("Data");
    WritePictureArchive(BuildPictures(QDir(m_assetsDir).filePath("pictures")),
        QDir(m_outDir).filePath("Data/Pictures.zip"), TDataSecrets::Defaults().PicturePassword());
}

// A dictionary's source is a folder of PO files, one per language, listed in
// its LINGUAS file in the order the settings show them. The dictionary looks
// texts up by their msgid alone; the msgctxt only tells translators where a
// text appears, so a text that two parts show must be translated the same way
// in both. An untranslated or fuzzy message stays empty: the program then
// shows the text itself.
TKVDictionary::Table DataBuild::ReadDictionarySources(const QString& folder)
{
    QStringList codes;
    const QString linguas = QDir(folder).filePath(QStringLiteral("LINGUAS"));
    for (const QString& line : QString::fromUtf8(ReadFile(linguas)).split(u'\n')) {
        // Keeps only what stands before the first "#", so "de # German" gives "de" and a pure
        // comment line gives nothing.
        const QString code = line.section(u'#', 0, 0).trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    if (codes.isEmpty())
        throw EInvalidFormat(QStringLiteral("%1 lists no language").arg(linguas));
    TKVDictionary::Table merged;
    // Column 0 holds the msgid itself; each language then adds one column.
    merged.languages << QStringLiteral("Source");
    std::map<QString, size_t> rowOf;
    for (const QString& code : codes) {
        const QString source = QDir(folder).filePath(code + QStringLiteral(".po"));
        const PoCatalogue catalogue = PoCatalogue::Read(source);
        const QString name = catalogue.HeaderField(QStringLiteral("X-Quilo-Language-Name"));
        if (name.isEmpty())
            throw EInvalidFormat(QStringLiteral("%1: the header names no X-Quilo-Language-Name").arg(source));
        // Taken before the name is appended, so it is the index of the new column: 1 for the first
        // language, 2 for the second.
        const auto column = merged.languages.size();
        merged.languages << name;
        // Widens the existing rows first. A message that this language lacks then keeps an empty
        // cell, and all rows stay as long as the list of languages.
        for (QStringList& row : merged.rows)
            row << QString();
        // Starts afresh for each PO file, since texts need to agree only within one language.
        std::map<QString, QString> seen;
        for (const PoCatalogue::TMessage& message : catalogue.Messages()) {
            // A fuzzy text counts as empty in the comparison below too, so a message that is fuzzy
            // in one context and translated in another is refused.
            const QString text = message.fuzzy ? QString() : message.text;
            const auto [at, inserted] = seen.emplace(message.id, text);
            if (!inserted && at->second != text)
                throw EInvalidFormat(
                    QStringLiteral("%1: \"%2\" is translated differently in another context").arg(source, message.id));
            // For a new msgid, emplace records the index of the row about to be added; for a known
            // one it returns the row it already has. Rows thus stand in the order in which their
            // msgids first appear.
            auto [place, isNew] = rowOf.emplace(message.id, merged.rows.size());
            if (isNew) {
                merged.rows.emplace_back(QStringList(message.id));
                // Fills the columns of earlier languages. For a msgid first met in the third file,
                // column is 3: the row grows from 1 cell to 4, and the text goes into cell 3.
                while (merged.rows.back().size() <= column)
                    merged.rows.back() << QString();
            }
            merged.rows[place->second][column] = text;
        }
    }
    return merged;
}

void DataBuild::BuildDictionaries() const
{
    const struct {
        const char* source;
        const char* target;
    } dictionaries[] = { { "quilo", "Quilo.MLD" }, { "rizeve", "Rizeve.mld" } };
    for (const auto& dictionary : dictionaries) {
        // The table is merged completely before the file is written, so an error in a PO file
        // leaves an existing dictionary alone.
        const auto table = ReadDictionarySources(QDir(m_poDir).filePath(QString::fromLatin1(dictionary.source)));
        WriteFile(QDir(m_outDir).filePath(dictionary.target), TKVDictionary::Format(table).toUtf8());
    }
}

void DataBuild::BuildDefaultOptions() const
{
    const QString fileName = QDir(m_outDir).filePath("Files/default.ksf");
    // The Files folder is created before the path is handed on for writing.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    TSessionParams::WriteDefaultOptionsFile(fileName);
}
