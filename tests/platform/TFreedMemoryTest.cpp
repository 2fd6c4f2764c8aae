#include "platform/TFreedMemory.h"

#include <QFile>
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

// Blocks freed below one that stays allocated cannot simply be cut off the
// end of the heap: the C library keeps them until they are given back.
TEST(TFreedMemoryTest, GivesBackBlocksFreedInsideTheHeap)
{
    if (UnderAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer keeps freed blocks in its own quarantine";
    if (!TFreedMemory::GiveBack())
        GTEST_SKIP() << "this C library cannot give memory back";
    if (ResidentAnonymousKb() < 0)
        GTEST_SKIP() << "no /proc/self/status here";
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

}
