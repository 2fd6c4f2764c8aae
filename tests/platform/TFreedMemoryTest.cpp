#include "platform/TFreedMemory.h"

#include <QFile>
#include <QPixmap>
#include <QPixmapCache>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// Resident anonymous memory of this process, in kB.
long ResidentAnonymousKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLong();
    return -1;
}

bool CannotMeasureHere() { return UnderAddressSanitizer || ResidentAnonymousKb() < 0; }

// Blocks freed below one that stays allocated cannot simply be cut off the
// end of the heap: the C library keeps them until they are given back.
TEST(TFreedMemoryTest, GivesBackBlocksFreedInsideTheHeap)
{
    if (CannotMeasureHere() || !TFreedMemory::GiveBack())
        GTEST_SKIP() << "memory given back cannot be measured here";
    constexpr size_t BlockSize = 32 * 1024;
    constexpr int Blocks = 2048; // 64 MiB
    std::vector<void*> blocks;
    for (int i = 0; i < Blocks; ++i) {
        void* block = std::malloc(BlockSize);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, BlockSize);
        blocks.push_back(block);
    }
    // The last block stays, above the others.
    void* keeper = blocks.back();
    blocks.pop_back();
    for (void* block : blocks)
        std::free(block);
    const long held = ResidentAnonymousKb();
    ASSERT_TRUE(TFreedMemory::GiveBack());
    const long after = ResidentAnonymousKb();
    std::free(keeper);
    EXPECT_GT(held - after, 32 * 1024) << "held " << held << " kB, after " << after << " kB";
}

// Pictures freed below a block that stays, after a larger picture was freed
// earlier in the run: they must still go back at once, with no trim, or an
// activity's pictures would stay in the heap as a hole.
TEST(TFreedMemoryTest, LargeBlocksGoBackAsSoonAsTheyAreFreed)
{
    if (CannotMeasureHere() || !TFreedMemory::KeepLargeBlocksApart())
        GTEST_SKIP() << "large blocks cannot be kept apart or measured here";
    constexpr size_t ScreenBytes = 1600 * 1200 * 4;
    void* screen = std::malloc(ScreenBytes);
    ASSERT_NE(screen, nullptr);
    std::memset(screen, 1, ScreenBytes);
    std::free(screen);

    constexpr size_t PictureBytes = 300 * 280 * 4;
    constexpr int Pictures = 64; // about 21 MB
    std::vector<void*> pictures;
    for (int i = 0; i < Pictures; ++i) {
        void* picture = std::malloc(PictureBytes);
        ASSERT_NE(picture, nullptr);
        std::memset(picture, 1, PictureBytes);
        pictures.push_back(picture);
    }
    // Below the large-block limit, so it comes from the heap, above the
    // pictures if they were there too.
    void* keeper = std::malloc(100 * 1024);
    ASSERT_NE(keeper, nullptr);
    std::memset(keeper, 1, 100 * 1024);
    const long held = ResidentAnonymousKb();
    for (void* picture : pictures)
        std::free(picture);
    const long after = ResidentAnonymousKb();
    std::free(keeper);
    EXPECT_GT(held - after, 16 * 1024) << "held " << held << " kB, after " << after << " kB";
}

// Qt's pixmap cache grows toward its limit over a long run; it goes with the
// freed memory.
TEST(TFreedMemoryTest, DropsThePixmapsQtKeptForReuse)
{
    const QString key = QStringLiteral("kept picture");
    QPixmap pixmap(400, 300);
    pixmap.fill(Qt::red);
    ASSERT_TRUE(QPixmapCache::insert(key, pixmap));
    pixmap = QPixmap();
    QPixmap found;
    ASSERT_TRUE(QPixmapCache::find(key, &found));
    TFreedMemory::GiveBack();
    EXPECT_FALSE(QPixmapCache::find(key, &found));
}

}
