#include "tools/PictureCommands.h"

#include "data/TDataSecrets.h"
#include "platform/Exception.h"
#include "tools/PictureArchive.h"
#include "tools/PictureBuilder.h"
#include "tools/PictureSheet.h"

#include <cstdio>
#include <optional>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitBadUsage = 2;

struct PicturesOptions {
    QString SourceDir;
    QString OutArchive;
    std::optional<QByteArray> Password;
    QString ExportDir;
};

int Usage(const char* command, const QString& problem, const char* usage)
{
    std::fprintf(stderr, "kvdata %s: %s\nusage: kvdata %s %s\n", command, qPrintable(problem), command, usage);
    return ExitBadUsage;
}

int Fail(const char* command, const QString& message)
{
    std::fprintf(stderr, "kvdata %s: %s\n", command, qPrintable(message));
    return ExitFailed;
}

std::optional<PicturesOptions> ParsePicturesOptions(const QStringList& args, QString& error)
{
    PicturesOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--pass") || arg == QLatin1String("--export")) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(arg);
                return std::nullopt;
            }
            if (arg == QLatin1String("--pass"))
                options.Password = args[++i].toUtf8();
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
        error = QStringLiteral("expected SOURCE_DIR and OUT_ARCHIVE");
        return std::nullopt;
    }
    options.SourceDir = positional[0];
    options.OutArchive = positional[1];
    return options;
}

}

int RunPicturesCommand(const QStringList& args)
{
    const char* usage = "SOURCE_DIR OUT_ARCHIVE [--pass PASSWORD] [--export DIR]";
    QString error;
    const std::optional<PicturesOptions> options = ParsePicturesOptions(args, error);
    if (!options)
        return Usage("pictures", error, usage);
    try {
        const std::vector<BuiltPicture> pictures = BuildPictures(options->SourceDir);
        const QByteArray password = options->Password ? *options->Password : TDataSecrets::Current().PicturePassword();
        WritePictureArchive(pictures, options->OutArchive, password);
        if (!options->ExportDir.isEmpty())
            WritePictureFolder(pictures, options->ExportDir);
        std::printf("%zu pictures written to %s\n", pictures.size(), qPrintable(options->OutArchive));
        return 0;
    } catch (const Exception& e) {
        return Fail("pictures", e.Message());
    }
}

int RunSheetCommand(const QStringList& args)
{
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")) || args[1].startsWith(QLatin1String("--")))
        return Usage("sheet", QStringLiteral("expected SOURCE_DIR and OUT_DIR"), "SOURCE_DIR OUT_DIR");
    try {
        const std::vector<BuiltPicture> pictures = BuildPictures(args[0]);
        WriteContactSheets(pictures, args[1]);
        std::printf("contact sheets of %zu pictures written to %s\n", pictures.size(), qPrintable(args[1]));
        return 0;
    } catch (const Exception& e) {
        return Fail("sheet", e.Message());
    }
}
