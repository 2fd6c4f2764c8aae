// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TKVCursors.h"

#include "data/TKVZipWriter.h"
#include "platform/TApplication.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int AllNumbers[]
    = { crPointer1, crPointer2, crPointer3, crHand, crHandNeen, crWachtmuis, crHamer, crBorstel };

// Makes a PNG that carries its hot spot in the text entries HotSpotX and HotSpotY. The text keeps
// the values as given, even outside the picture, so that tests can hand the loader a hot spot it
// must correct.
QByteArray CursorPng(QPoint hotSpot, int side = 32)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Clamped because setPixel needs a position inside the image: (40, -3) in a picture of 32
    // marks pixel (31, 0).
    image.setPixel(std::clamp(hotSpot.x(), 0, side - 1), std::clamp(hotSpot.y(), 0, side - 1), qRgba(0, 0, 0, 255));
    image.setText("HotSpotX", QString::number(hotSpot.x()));
    image.setText("HotSpotY", QString::number(hotSpot.y()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(TKVCursorsTest, F2CyclesThroughTheThreePointerShapes)
{
    // No picture can be loaded from this folder; cycling has to work without them.
    TKVCursors cursors(QDir::tempPath() + "/no-such-folder");
    EXPECT_EQ(cursors.CurrentCursor(), 3);
    EXPECT_EQ(cursors.HandCursor(), 100);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i)
        seen.push_back(cursors.NextCursor());
    // The start is shape 3, so the first step wraps round to 1, and five steps end at 2.
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 3, 1, 2 }));
    EXPECT_EQ(cursors.CurrentCursor(), 2);
}

TEST(TKVCursorsTest, MissingArchiveGivesStandardShapes)
{
    QTemporaryDir folder;
    QFile junk(QDir(folder.path()).filePath("P1Scenall.KRF"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no zip archive");
    // Closing writes the buffered text to disk before the loader opens the file.
    junk.close();

    // Two ways to fail with one result: the folder does not exist, or the archive is there but
    // cannot be read as a zip. All numbers must still be registered, with standard shapes.
    for (const QString& path : { QDir::tempPath() + "/no-such-folder", folder.path() }) {
        const TKVCursors cursors(path);
        EXPECT_EQ(cursors.LoadedCount(), 0);
        for (const int number : AllNumbers)
            ASSERT_TRUE(Application().Cursors().Contains(number)) << number;
        EXPECT_EQ(Application().Cursors().Cursor(crHand).shape(), Qt::PointingHandCursor);
        EXPECT_EQ(Application().Cursors().Cursor(crWachtmuis).shape(), Qt::WaitCursor);
    }
}

// Good pictures are used with their hot spot; a damaged or oversized one is
// replaced by a stand-in and the others still load.
TEST(TKVCursorsTest, LoadsPicturesWithHotSpotsFromTheArchive)
{
    QTemporaryDir folder;
    {
        // The name is spelled in other letter cases than P1Scenall.KRF in the other tests; on a
        // case-sensitive file system the loader has to find it all the same. The block ends the
        // writer before the cursors read the archive.
        TKVZipWriter writer(QDir(folder.path()).filePath("p1scenALL.krf"));
        writer.AddEntry("HAND.png", CursorPng(QPoint(12, 2)));
        writer.AddEntry("borstel2.png", CursorPng(QPoint(3, 29)));
        writer.AddEntry("hamer.png", "\x89PNG broken");
        // A chunk that states 1.8 GB in a file of 200 bytes.
        writer.AddEntry("kescursor2.png",
            QByteArray::fromBase64(
                "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAMAAADz0U65AAAABlBMVEUAAAD///+l2Z/dAAAAAXRSTlNkZWZhdWx0"
                "AAt0RVh0SG90U3BvdFgAMDCWDbPcAAAAC3RFWHRIb3RTcG90WQAtNH6uf1EAAAAQS0RBVHjaY2BgRIMMZIkAAATI"
                "ACFPRxnlAAAAAElFTkSuQmCC"));
        // A sound PNG with its hot spot inside, refused for its side of 300 pixels alone.
        writer.AddEntry("wachtmuis.png", CursorPng(QPoint(150, 150), 300));
        writer.AddEntry("kescursor1.png", CursorPng(QPoint(40, -3)));
        writer.Commit();
    }
    const TKVCursors cursors(folder.path());
    // Three of the six entries count: HAND, borstel2 and kescursor1. The broken hamer, the
    // kescursor2 with the huge chunk and the large wachtmuis do not.
    EXPECT_EQ(cursors.LoadedCount(), 3);

    const QCursor hand = Application().Cursors().Cursor(crHand);
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(hand.hotSpot(), QPoint(12, 2));
    EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(Application().Cursors().Cursor(crBorstel).hotSpot(), QPoint(3, 29));
    // The entry kescursor1 belongs to crPointer3. Its hot spot (40, -3) is brought to the nearest
    // pixel of the 32 by 32 picture: 40 becomes 31 and -3 becomes 0.
    EXPECT_EQ(Application().Cursors().Cursor(crPointer3).hotSpot(), QPoint(31, 0)) << "hot spot kept inside";
    // The three refused pictures fall back to a standard shape of their own: cross, wait and
    // arrow.
    EXPECT_EQ(Application().Cursors().Cursor(crHamer).shape(), Qt::CrossCursor);
    EXPECT_EQ(Application().Cursors().Cursor(crWachtmuis).shape(), Qt::WaitCursor);
    EXPECT_EQ(Application().Cursors().Cursor(crPointer1).shape(), Qt::ArrowCursor);
}

// The program folder that the data build makes holds all eight cursors.
TEST(TKVCursorsTest, ProgramFolderHoldsAllEightCursors)
{
    const QString folder = QStringLiteral(QUILO_BUILD_DIR) + "/bin";
    if (!QFile::exists(folder + "/P1Scenall.KRF"))
        GTEST_SKIP() << "the data files are not built";
    const TKVCursors cursors(folder);
    EXPECT_EQ(cursors.LoadedCount(), 8);
    // A bitmap shape shows that the picture itself is in use, since the fallbacks are standard
    // shapes.
    for (const int number : AllNumbers)
        EXPECT_EQ(Application().Cursors().Cursor(number).shape(), Qt::BitmapCursor) << number;
}

TEST(TKVCursorsTest, CreateAndFreeTheProcessWideTable)
{
    // Holds only if no earlier test in the process left a table behind, which is why this test
    // ends its own with Free.
    EXPECT_EQ(TKVCursors::Instance(), nullptr);
    TKVCursors& cursors = TKVCursors::Create(QDir::tempPath() + "/no-such-folder");
    EXPECT_EQ(TKVCursors::Instance(), &cursors);
    TKVCursors::Free();
    EXPECT_EQ(TKVCursors::Instance(), nullptr);
    EXPECT_EQ(TKVCursors::ResourceName(crPointer1), "kescursor2");
    // A number without a picture gives an empty name.
    EXPECT_EQ(TKVCursors::ResourceName(5), QString());
}
