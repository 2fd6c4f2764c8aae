#include "tools/DataBuild.h"

#include "data/TDataSecrets.h"
#include "data/TKVDictionary.h"
#include "data/TKVZipWriter.h"
#include "data/TSessionParams.h"
#include "platform/Exception.h"
#include "tools/BitmapBuilder.h"
#include "tools/CursorBuilder.h"
#include "tools/PictureArchive.h"
#include "tools/PictureBuilder.h"
#include "tools/SoundArchiveBuilder.h"
#include "tools/SplashBuilder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <map>

namespace {

void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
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
    BuildSounds(QDir(m_assetsDir).filePath("sounds"), QDir(m_outDir).filePath("P1Sound.KRF"),
        TDataSecrets::Defaults().SoundPassphrase());
}

void DataBuild::BuildPictureArchive() const
{
    QDir(m_outDir).mkpath("Data");
    WritePictureArchive(BuildPictures(QDir(m_assetsDir).filePath("pictures")),
        QDir(m_outDir).filePath("Data/Pictures.zip"), TDataSecrets::Defaults().PicturePassword());
}

void DataBuild::BuildDictionaries() const
{
    const struct {
        const char* source;
        const char* target;
    } dictionaries[] = { { "Quilo.txt", "Quilo.MLD" }, { "Rizeve.txt", "Rizeve.mld" } };
    for (const auto& dictionary : dictionaries) {
        const QString source = QDir(m_assetsDir).filePath(QStringLiteral("translations/") + dictionary.source);
        QString error;
        const auto table = TKVDictionary::Parse(QString::fromUtf8(ReadFile(source)), &error);
        if (!table)
            throw EInvalidFormat(QStringLiteral("%1: %2").arg(source, error));
        WriteFile(QDir(m_outDir).filePath(dictionary.target), TKVDictionary::Format(*table).toUtf8());
    }
}

void DataBuild::BuildDefaultOptions() const
{
    const QString fileName = QDir(m_outDir).filePath("Files/default.ksf");
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    TSessionParams::WriteDefaultOptionsFile(fileName);
}
