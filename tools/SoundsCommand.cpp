#include "tools/SoundsCommand.h"

#include "data/TDataSecrets.h"
#include "platform/Exception.h"
#include "tools/SoundArchiveBuilder.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <optional>

namespace {

struct SoundsOptions {
    QString RecipeDir;
    QString OutArchive;
    std::optional<QByteArray> Passphrase;
    QString ExportDir;
};

std::optional<SoundsOptions> ParseOptions(const QStringList& args, QString& error)
{
    SoundsOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--pass") || arg == QLatin1String("--export")) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(arg);
                return std::nullopt;
            }
            if (arg == QLatin1String("--pass"))
                options.Passphrase = args[++i].toUtf8();
            else
                options.ExportDir = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 2) {
        error = QStringLiteral("expected RECIPE_DIR and OUT_ARCHIVE");
        return std::nullopt;
    }
    options.RecipeDir = positional[0];
    options.OutArchive = positional[1];
    return options;
}

void ExportSounds(const std::vector<SoundArchiveEntry>& entries, const QString& exportDir)
{
    if (!QDir().mkpath(exportDir))
        throw EFOpenError(QStringLiteral("Cannot create the folder %1").arg(exportDir));
    for (const SoundArchiveEntry& entry : entries) {
        // Enciphered entries are written as the WAV files they decipher to.
        QString name = entry.Name;
        if (name.endsWith(QLatin1String(".kof"), Qt::CaseInsensitive))
            name = name.chopped(4) + QStringLiteral(".wav");
        QFile file(QDir(exportDir).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.SoundBytes) != entry.SoundBytes.size())
            throw EWriteError(QStringLiteral("Cannot write %1").arg(file.fileName()));
    }
}

} // namespace

int RunSoundsCommand(const QStringList& args)
{
    QTextStream err(stderr);
    QString error;
    const std::optional<SoundsOptions> options = ParseOptions(args, error);
    if (!options) {
        err << "kvdata sounds: " << error << "\n"
            << "usage: kvdata sounds RECIPE_DIR OUT_ARCHIVE [--pass PASSPHRASE] [--export DIR]\n";
        return 2;
    }
    try {
        const QByteArray passphrase
            = options->Passphrase ? *options->Passphrase : TDataSecrets::Current().SoundPassphrase();
        const std::vector<SoundArchiveEntry> entries
            = SoundArchiveBuilder::BuildEntries(options->RecipeDir, passphrase);
        if (!options->ExportDir.isEmpty())
            ExportSounds(entries, options->ExportDir);
        SoundArchiveBuilder::WriteArchive(entries, options->OutArchive);
    } catch (const Exception& e) {
        err << "kvdata sounds: " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
