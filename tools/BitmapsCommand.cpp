// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/BitmapsCommand.h"

#include "platform/Exception.h"
#include "tools/BitmapBuilder.h"
#include "tools/CommandLine.h"
#include "tools/CursorBuilder.h"
#include "tools/MouldBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The assets folder: given explicitly, or found beside the working folder or
// the source tree the tool was built from (build/bin/kvdata).
QString FindAssets(const QString& given)
{
    // A folder given explicitly is returned unchecked; only the guessed ones are tested for a
    // manifest.
    if (!given.isEmpty())
        return given;
    // The working folder is tried first. From an executable in build/bin, "../../assets" leads to
    // the assets folder beside build.
    const QStringList candidates = {
        QDir::current().filePath(QStringLiteral("assets")),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../assets")),
    };
    // Looking for the manifest, not just the folder, passes over an unrelated folder that happens
    // to be called assets.
    for (const QString& candidate : candidates)
        if (QFile::exists(QDir(candidate).filePath(QStringLiteral("bitmaps/manifest.tsv"))))
            return QDir::cleanPath(candidate);
    throw EFOpenError(QStringLiteral("No assets folder found; give one with --assets DIR"));
}

// Opening for writing empties an existing file first. A write that takes fewer bytes than given
// counts as a failure too.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw EWriteError(QStringLiteral("Cannot write %1").arg(path));
}

// Draws the pictures again from their sources instead of decoding the built entries. The items are
// gathered in the order bitmaps, moulds, cursors and then laid out by ContactSheet.
QImage BuildSheet(const QString& assetsDir)
{
    std::vector<BitmapBuilder::SheetItem> items;
    for (const QString& folder : BitmapBuilder::BitmapFolders()) {
        const QDir bitmaps(QDir(assetsDir).filePath(folder));
        for (const BitmapSpec& desc : BitmapManifest::Load(bitmaps.filePath(QStringLiteral("manifest.tsv")))) {
            QFile file(bitmaps.filePath(desc.svgName));
            if (!file.open(QIODevice::ReadOnly))
                throw EFOpenError(QStringLiteral("Cannot open %1").arg(file.fileName()));
            // Only Key bitmaps have a colour that stands for transparency. A UniqueCorner bitmap
            // also fills desc.key, but it is opaque and so is not marked as keyed.
            const bool keyed = desc.transparency == BitmapSpec::Transparency::Key;
            items.push_back({ desc.fileName, BitmapBuilder::Render(desc, file.readAll()), keyed, desc.key });
        }
    }
    for (const MouldSpec& mould : MouldBuilder::Moulds())
        items.push_back({ mould.fileName, MouldBuilder::Build(mould.cols, mould.rows, mould.seed), false, 0 });
    const QDir cursors(QDir(assetsDir).filePath(QStringLiteral("cursors")));
    for (const CursorSpec& desc : CursorBuilder::LoadTable(cursors.filePath(QStringLiteral("cursors.tsv")))) {
        QFile file(cursors.filePath(desc.svgName));
        if (!file.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open %1").arg(file.fileName()));
        QImage image = CursorBuilder::Render(file.readAll());
        // Marks the hot spot with one magenta pixel, on the sheet's copy only; BuildCursors
        // renders its own image. The pixel lies inside the picture because LoadTable accepts only
        // hot spots from 0 to 31 and Render returns 32 x 32.
        image.setPixel(desc.hotSpot, qRgb(255, 0, 255));
        items.push_back({ CursorBuilder::EntryName(desc), image, false, 0 });
    }
    return BitmapBuilder::ContactSheet(items);
}

} // namespace

// Bitmap entries come first and cursor entries follow, each group in the order its builder
// returned it.
std::vector<BuiltEntry> BuildUiEntries(const QString& assetsDir)
{
    std::vector<BuiltEntry> entries = BitmapBuilder::BuildBitmaps(assetsDir);
    for (BuiltEntry& entry : CursorBuilder::BuildCursors(assetsDir))
        entries.push_back(std::move(entry));
    return entries;
}

// Bad arguments return ExitUsage before anything is built or written. Later errors arrive as
// exceptions and become ExitFailure.
int RunBitmapsCommand(const QStringList& args)
{
    QString error;
    const std::optional<ParsedArgs> parsed = ParseArgs(args, { QStringLiteral("--assets") }, error);
    if (!parsed)
        return UsageError("bitmaps", error);
    if (parsed->Positional.size() != 1)
        return UsageError("bitmaps", QStringLiteral("expected OUTDIR"));
    const auto assets = parsed->Options.find(QStringLiteral("--assets"));
    try {
        // Without the option an empty string is passed, which makes FindAssets search for the
        // folder.
        const QString assetsDir = FindAssets(assets == parsed->Options.end() ? QString() : assets->second);
        const QDir out(parsed->Positional[0]);
        for (const BuiltEntry& entry : BuildUiEntries(assetsDir)) {
            // Runs for each entry, though many share an archive: mkpath also succeeds when the
            // folder already exists.
            if (!out.mkpath(entry.archive))
                throw EWriteError(QStringLiteral("Cannot create %1").arg(out.filePath(entry.archive)));
            WriteFile(out.filePath(entry.archive + QLatin1Char('/') + entry.name), entry.bytes);
        }
        // The sheet comes last, so if drawing or saving it fails, the loose files are already in
        // OUTDIR.
        const QString sheetPath = out.filePath(QStringLiteral("contact-sheet.png"));
        if (!BuildSheet(assetsDir).save(sheetPath, "PNG"))
            throw EWriteError(QStringLiteral("Cannot write %1").arg(sheetPath));
    } catch (const Exception& error) {
        return Failure("bitmaps", error.Message());
    }
    return ExitSuccess;
}
