// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TKVCursors.h"

#include "data/KVUtils.h"
#include "data/TKVZipArchive.h"
#include "platform/TApplication.h"
#include "platform/TPngCheck.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <memory>

namespace {

// Fills eight slots of the application's cursor table, each with a PNG from the archive when it
// can be decoded and with a Qt shape otherwise. One constant list ties number, resource name and
// substitute shape together, and loading and both lookups walk it. The constructor does the
// loading, so creating the object sets all the slots; freeing it leaves them as they are.
struct TCursorEntry {
    int Number;
    const char* Resource;
    Qt::CursorShape StandIn;
};

constexpr std::array<TCursorEntry, 8> CursorEntries { {
    { crPointer1, "kescursor2", Qt::ArrowCursor },
    { crPointer2, "kescursor3", Qt::ArrowCursor },
    { crPointer3, "kescursor1", Qt::ArrowCursor },
    { crHand, "hand", Qt::PointingHandCursor },
    { crHandNeen, "handneen", Qt::ForbiddenCursor },
    { crWachtmuis, "wachtmuis", Qt::WaitCursor },
    { crHamer, "hamer", Qt::CrossCursor },
    { crBorstel, "borstel2", Qt::CrossCursor },
} };

// A cursor picture is small; anything larger is not one of ours.
constexpr int MaxCursorSide = 256;

std::unique_ptr<TKVCursors>& TheInstance()
{
    static std::unique_ptr<TKVCursors> instance;
    return instance;
}

} // namespace

TKVCursors::TKVCursors(const QString& programFolder) { Load(programFolder); }

TKVCursors& TKVCursors::Create(const QString& programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // The new object is built, and has filled the cursor table, before the old one is destroyed.
    // References returned by an earlier call are dangling afterwards.
    TheInstance() = std::make_unique<TKVCursors>(folder);
    return *TheInstance();
}

void TKVCursors::Free() { TheInstance().reset(); }

TKVCursors* TKVCursors::Instance() { return TheInstance().get(); }

int TKVCursors::NextCursor()
{
    // Comparing with crPointer2 lets 2 still step to 3, so only 3 wraps to 1. Only the number
    // changes here; no cursor is applied.
    m_currentCursor = m_currentCursor > crPointer2 ? crPointer1 : m_currentCursor + 1;
    return m_currentCursor;
}

QString TKVCursors::ResourceName(int number)
{
    for (const TCursorEntry& entry : CursorEntries)
        if (entry.Number == number)
            return QString::fromLatin1(entry.Resource);
    return QString();
}

QCursor TKVCursors::StandInCursor(int number)
{
    for (const TCursorEntry& entry : CursorEntries)
        if (entry.Number == number)
            return QCursor(entry.StandIn);
    return QCursor(Qt::ArrowCursor);
}

std::optional<QCursor> TKVCursors::DecodeCursor(const QByteArray& png)
{
    if (TPngCheck::ChunkRunsPastTheEnd(png))
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The reader reports the size before the pixels are decoded, so an oversized picture is
    // refused before memory is spent on it. 256 x 256 passes, 257 x 10 does not.
    if (!size.isValid() || size.width() > MaxCursorSide || size.height() > MaxCursorSide)
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // A hot spot outside the picture would put the click somewhere the child
    // cannot see; the nearest point inside is what was meant.
    const int hotX = std::clamp(image.text(QStringLiteral("HotSpotX")).toInt(), 0, image.width() - 1);
    // Missing or non-numeric text converts to 0. In a picture 32 high, 40 becomes 31 and -3
    // becomes 0.
    const int hotY = std::clamp(image.text(QStringLiteral("HotSpotY")).toInt(), 0, image.height() - 1);
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

void TKVCursors::Load(const QString& programFolder)
{
    TKVZipArchive archive;
    const QString fileName = FindFileIgnoringCase(QDir(programFolder).filePath(ArchiveName));
    try {
        archive.Open(fileName);
    } catch (const EZipError&) {
        // A missing or damaged archive leaves the stand-in shapes, which work.
    }
    TCursorTable& table = Application().Cursors();
    m_loadedCount = 0;
    for (const TCursorEntry& entry : CursorEntries) {
        std::optional<QCursor> cursor;
        if (archive.IsOpen()) {
            const int index = archive.FindEntry(QString::fromLatin1(entry.Resource) + QStringLiteral(".png"));
            // Caught per entry, so one damaged picture costs only its own cursor and the loop goes
            // on.
            try {
                if (index >= 0)
                    cursor = DecodeCursor(archive.ExtractToBytes(index));
            } catch (const EZipError&) {
                cursor.reset();
            }
        }
        if (cursor)
            ++m_loadedCount;
        // Runs for failed entries too, so no number in the list is left without a cursor.
        table.SetCursor(entry.Number, cursor ? *cursor : StandInCursor(entry.Number));
    }
}
