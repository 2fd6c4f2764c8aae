#include "tools/PictureCommands.h"

#include "platform/Exception.h"
#include "tools/PictureBuilder.h"
#include "tools/PictureSheet.h"

#include <cstdio>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "kvdata: %s\n", qPrintable(message));
    return 1;
}

template <typename Step>
int RunWithFolders(const QStringList& args, const char* usage, Step step)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kvdata %s SOURCE_DIR OUT_DIR\n", usage);
        return 2;
    }
    try {
        step(BuildPictures(args[0]), args[1]);
        return 0;
    } catch (const Exception& e) {
        return Fail(e.Message());
    }
}

}

int RunPicturesCommand(const QStringList& args)
{
    return RunWithFolders(args, "pictures", [](const std::vector<BuiltPicture>& pictures, const QString& outDir) {
        WritePictureFolder(pictures, outDir);
        std::printf("%zu pictures written to %s\n", pictures.size(), qPrintable(outDir));
    });
}

int RunSheetCommand(const QStringList& args)
{
    return RunWithFolders(args, "sheet", [](const std::vector<BuiltPicture>& pictures, const QString& outDir) {
        WriteContactSheets(pictures, outDir);
        std::printf("contact sheets of %zu pictures written to %s\n", pictures.size(), qPrintable(outDir));
    });
}
