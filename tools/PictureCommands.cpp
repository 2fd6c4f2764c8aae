// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureCommands.h"

#include "data/TDataSecrets.h"
#include "platform/Exception.h"
#include "tools/CommandLine.h"
#include "tools/PictureArchive.h"
#include "tools/PictureBuilder.h"
#include "tools/PictureSheet.h"

#include <cstdio>

// Carries out the two picture commands, one building the archive and the other the contact sheets.
// Both run the same course: parse the arguments, reject wrong usage before any file is read, build
// all pictures through BuildPictures, then write. An Exception raised on the way becomes a failure
// message and exit code.
int RunPicturesCommand(const QStringList& args)
{
    QString error;
    const std::optional<ParsedArgs> parsed
        = ParseArgs(args, { QStringLiteral("--pass"), QStringLiteral("--export") }, error);
    if (!parsed)
        return UsageError("pictures", error);
    if (parsed->Positional.size() != 2)
        return UsageError("pictures", QStringLiteral("expected SOURCE_DIR and OUT_ARCHIVE"));
    const QString& outArchive = parsed->Positional[1];
    // An iterator equal to end() means the option was not given; both are tested that way below.
    const auto pass = parsed->Options.find(QStringLiteral("--pass"));
    const auto exportDir = parsed->Options.find(QStringLiteral("--export"));
    try {
        // All pictures are built in memory before anything is written, so one bad picture leaves
        // an existing archive as it was.
        const std::vector<BuiltPicture> pictures = BuildPictures(parsed->Positional[0]);
        const QByteArray password
            = pass != parsed->Options.end() ? ArgBytes(pass->second) : TDataSecrets::Current().PicturePassword();
        WritePictureArchive(pictures, outArchive, password);
        // The export comes last. If it fails, the command reports failure although the new archive
        // is already in place.
        if (exportDir != parsed->Options.end())
            WritePictureFolder(pictures, exportDir->second);
        std::printf("%zu pictures written to %s\n", pictures.size(), qPrintable(outArchive));
    } catch (const Exception& e) {
        return Failure("pictures", e.Message());
    }
    return ExitSuccess;
}

int RunSheetCommand(const QStringList& args)
{
    QString error;
    // This command declares no options, only its two positional arguments.
    const std::optional<ParsedArgs> parsed = ParseArgs(args, {}, error);
    if (!parsed)
        return UsageError("sheet", error);
    if (parsed->Positional.size() != 2)
        return UsageError("sheet", QStringLiteral("expected SOURCE_DIR and OUT_DIR"));
    try {
        const std::vector<BuiltPicture> pictures = BuildPictures(parsed->Positional[0]);
        WriteContactSheets(pictures, parsed->Positional[1]);
        std::printf(
            "contact sheets of %zu pictures written to %s\n", pictures.size(), qPrintable(parsed->Positional[1]));
    } catch (const Exception& e) {
        return Failure("sheet", e.Message());
    }
    return ExitSuccess;
}
