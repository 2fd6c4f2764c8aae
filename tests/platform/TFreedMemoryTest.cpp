// SPDX-License-Identifier: GPL-3.0-or-later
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

// Written to, so that every page of it is resident.
std::vector<void*> FilledBlocks(int count, size_t bytes)
{
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
        void* block = std::malloc(bytes);
        if (!block)
            break;
        std::memset(block, 1, bytes);
        blocks.push_back(block);
    }
    return blocks;
}

void FreeAll(const std::vector<void*>& blocks)
{
    for (void* block : blocks)
        std::free(block);
}

// Blocks freed below one that stays allocated cannot simply be cut off the
// end of the heap: the C library keeps them until they are given back.
TEST(TFreedMemoryTest, GivesBackBlocksFreedInsideTheHeap)
{
    if (CannotMeasureHere() || !TFreedMemory::GiveBack())
        GTEST_SKIP() << "memory given back cannot be measured here";
    constexpr size_t BlockSize = 32 * 1024;
    constexpr int Blocks = 2048; // 64 MiB
    std::vector<void*> blocks = FilledBlocks(Blocks, BlockSize);
    ASSERT_EQ(blocks.size(), size_t(Blocks));
    // The last block stays, above the others.
    void* keeper = blocks.back();
    blocks.pop_back();
    FreeAll(blocks);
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
    const std::vector<void*> screen = FilledBlocks(1, ScreenBytes);
    ASSERT_EQ(screen.size(), 1u);
    FreeAll(screen);

    constexpr size_t PictureBytes = 300 * 280 * 4;
    constexpr int Pictures = 64; // about 21 MB
    const std::vector<void*> pictures = FilledBlocks(Pictures, PictureBytes);
    ASSERT_EQ(pictures.size(), size_t(Pictures));
    // Below the large-block limit, so it comes from the heap, above the
    // pictures if they were there too.
    const std::vector<void*> keeper = FilledBlocks(1, 100 * 1024);
    ASSERT_EQ(keeper.size(), 1u);
    const long held = ResidentAnonymousKb();
    FreeAll(pictures);
    const long after = ResidentAnonymousKb();
    FreeAll(keeper);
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
