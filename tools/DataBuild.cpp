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
#include "tools/SoundArchiveBuilder.h"
#include "tools/SplashBuilder.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSaveFile>
#include <map>

namespace {

void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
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

DataBuild::DataBuild(QString assetsDir, QString outDir)
    : m_assetsDir(std::move(assetsDir))
    , m_outDir(std::move(outDir))
{
}

void DataBuild::Run()
{
    // The texts drawn into bitmaps and the splash use this one font, so that
    // every machine builds the same bytes; a substitute would change them.
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        throw EInvalidFormat(QStringLiteral(
            "The font \"DejaVu Sans\" (Debian package fonts-dejavu-core) is needed to draw the bitmaps' texts"));
    QDir().mkpath(m_outDir);
    BuildResourceArchives();
    BuildSoundArchive();
    BuildPictureArchive();
    BuildDictionaries();
    BuildDefaultOptions();
}

void DataBuild::WriteArchives(const std::vector<BuiltEntry>& entries, const QString& outDir, const QByteArray& password)
{
    std::map<QString, std::vector<const BuiltEntry*>> byArchive;
    for (const BuiltEntry& entry : entries)
        byArchive[entry.archive].push_back(&entry);
    for (const auto& [archive, archiveEntries] : byArchive) {
        const QString fileName = QDir(outDir).filePath(archive);
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        TKVZipWriter writer(fileName);
        for (const BuiltEntry* entry : archiveEntries)
            writer.AddEntry(entry->name, entry->bytes, password);
        writer.Commit();
    }
}

void DataBuild::BuildResourceArchives() const
{
    std::vector<BuiltEntry> entries = BitmapBuilder::BuildBitmaps(m_assetsDir);
    for (BuiltEntry& cursor : CursorBuilder::BuildCursors(m_assetsDir))
        entries.push_back(std::move(cursor));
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
    entries.push_back({ MusicBuilder::EntryName(), music, music });
    SoundArchiveBuilder::WriteArchive(entries, QDir(m_outDir).filePath("P1Sound.KRF"));
}

void DataBuild::BuildPictureArchive() const
{
    QDir(m_outDir).mkpath("Data");
    WritePictureArchive(BuildPictures(QDir(m_assetsDir).filePath("pictures")),
        QDir(m_outDir).filePath("Data/Pictures.zip"), TDataSecrets::Defaults().PicturePassword());
}

// A dictionary's source is a folder of tables (one per part of the program, so
// that each part keeps its own texts); they are merged in file-name order.
// A text listed twice must be translated the same way both times.
TKVDictionary::Table DataBuild::ReadDictionarySources(const QString& folder)
{
    const QStringList files = QDir(folder).entryList({ "*.txt" }, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw EFOpenError(QStringLiteral("No dictionary tables in %1").arg(folder));
    TKVDictionary::Table merged;
    std::map<QString, QStringList> seen;
    for (const QString& name : files) {
        const QString source = QDir(folder).filePath(name);
        QString error;
        const auto table = TKVDictionary::Parse(QString::fromUtf8(ReadFile(source)), &error);
        if (!table)
            throw EInvalidFormat(QStringLiteral("%1: %2").arg(source, error));
        if (merged.languages.isEmpty())
            merged.languages = table->languages;
        else if (table->languages != merged.languages)
            throw EInvalidFormat(QStringLiteral("%1: the languages differ from the other tables").arg(source));
        for (const QStringList& row : table->rows) {
            const auto [at, inserted] = seen.emplace(row.value(0), row);
            if (!inserted && at->second != row)
                throw EInvalidFormat(
                    QStringLiteral("%1: \"%2\" is translated differently in another table").arg(source, row.value(0)));
            if (inserted)
                merged.rows.push_back(row);
        }
    }
    return merged;
}

void DataBuild::BuildDictionaries() const
{
    const struct {
        const char* source;
        const char* target;
    } dictionaries[] = { { "Quilo", "Quilo.MLD" }, { "Rizeve", "Rizeve.mld" } };
    for (const auto& dictionary : dictionaries) {
        const auto table
            = ReadDictionarySources(QDir(m_assetsDir).filePath(QStringLiteral("translations/") + dictionary.source));
        WriteFile(QDir(m_outDir).filePath(dictionary.target), TKVDictionary::Format(table).toUtf8());
    }
}

void DataBuild::BuildDefaultOptions() const
{
    const QString fileName = QDir(m_outDir).filePath("Files/default.ksf");
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    TSessionParams::WriteDefaultOptionsFile(fileName);
}
