// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundsCommand.h"

#include "data/TDataSecrets.h"
#include "platform/Exception.h"
#include "tools/CommandLine.h"
#include "tools/SoundArchiveBuilder.h"

#include <QDir>
#include <QFile>

namespace {

// Carries the sound command from its arguments to an exit code. RunSoundsCommand checks the
// arguments, settles the passphrase and has the entries built in memory, then hands that one list
// to ExportSounds, if asked, and to the archive writer. Wrong arguments return before any work
// starts, while an Exception raised later becomes the failure result.
void ExportSounds(const std::vector<SoundArchiveEntry>& entries, const QString& exportDir)
{
    if (!QDir().mkpath(exportDir))
        throw EFOpenError(QStringLiteral("Cannot create the folder %1").arg(exportDir));
    for (const SoundArchiveEntry& entry : entries) {
        // Enciphered entries are written as the WAV files they decipher to.
        QString name = entry.Name;
        // The match ignores case, so "G01.KOF" becomes "G01.wav"; other names are kept as they
        // are.
        if (name.endsWith(QLatin1String(".kof"), Qt::CaseInsensitive))
            name = name.chopped(4) + QStringLiteral(".wav");
        QFile file(QDir(exportDir).filePath(name));
        // A short write counts as a failure too, since the returned count must equal the full
        // size.
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.SoundBytes) != entry.SoundBytes.size())
            throw EWriteError(QStringLiteral("Cannot write %1").arg(file.fileName()));
    }
}

} // namespace

int RunSoundsCommand(const QStringList& args)
{
    QString error;
    const std::optional<ParsedArgs> parsed
        = ParseArgs(args, { QStringLiteral("--pass"), QStringLiteral("--export") }, error);
    if (!parsed)
        return UsageError("sounds", error);
    if (parsed->Positional.size() != 2)
        return UsageError("sounds", QStringLiteral("expected RECIPE_DIR and OUT_ARCHIVE"));
    const auto pass = parsed->Options.find(QStringLiteral("--pass"));
    const auto exportDir = parsed->Options.find(QStringLiteral("--export"));
    try {
        const QByteArray passphrase
            = pass != parsed->Options.end() ? ArgBytes(pass->second) : TDataSecrets::Current().SoundPassphrase();
        const std::vector<SoundArchiveEntry> entries
            = SoundArchiveBuilder::BuildEntries(parsed->Positional[0], passphrase);
        // The export runs first, so when it fails the archive is not written.
        if (exportDir != parsed->Options.end())
            ExportSounds(entries, exportDir->second);
        SoundArchiveBuilder::WriteArchive(entries, parsed->Positional[1]);
    } catch (const Exception& e) {
        return Failure("sounds", e.Message());
    }
    return ExitSuccess;
}
