// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVPixelSpans.h"

#include "sprites/TKVSpriteBitmap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Rows that mix long opaque and transparent runs with single pixels, in
// lengths and at offsets that leave every width of loop its share.
struct Rows {
    std::vector<uint32_t> source;
    std::vector<uint32_t> dest;

    explicit Rows(unsigned seed)
        : source(96)
        , dest(96)
    {
        // The generator is seeded, so the same seed gives the same rows each time. The width test
        // relies on this when it builds them again for each combination.
        std::mt19937 random(seed);
        bool clear = false;
        for (size_t i = 0; i < source.size(); ++i) {
            // A run changes kind about once in seven pixels, and about one pixel in eleven is
            // flipped against its run.
            if (random() % 7 == 0)
                clear = !clear;
            const bool single = random() % 11 == 0;
            // Opaque pixels get a zero fourth byte, so a value ORed into that byte shows in the
            // result. The destination below keeps all 32 random bits, which makes a stray write
            // easy to notice.
            source[i] = (clear != single) ? TransparentPixel : (random() & 0x00FFFFFFu);
            dest[i] = random();
        }
        // Some rows open and close with long see-through runs, as the
        // painting of a form does around its controls.
        if (seed % 3 == 0) {
            std::fill(source.begin(), source.begin() + 37, TransparentPixel);
            std::fill(source.end() - 29, source.end(), TransparentPixel);
        }
    }
};

// The alpha value is ORed into each written pixel: 0 leaves the fourth byte as it was, 0xFF000000
// sets it fully.
constexpr uint32_t Alphas[] = { 0u, 0xFF000000u };

// Runs the same checks once for each loop width. The chosen width is shared by all callers of
// KVPixelSpans, so SetUp selects it and TearDown goes back to the widest, also after a skip.
// Otherwise later tests would run with the width chosen here.
class KVPixelSpansWidthTest : public ::testing::TestWithParam<KVPixelSpans::TWidth> {
protected:
    void SetUp() override
    {
        if (!KVPixelSpans::UseWidth(GetParam()))
            GTEST_SKIP() << "this processor cannot run these loops";
    }
    void TearDown() override { KVPixelSpans::UseWidest(); }
};

TEST_P(KVPixelSpansWidthTest, EveryLengthAndOffsetMatchesThePixelRule)
{
    for (unsigned seed = 0; seed < 12; ++seed) {
        for (const uint32_t alpha : Alphas) {
            for (size_t offset = 0; offset < 5; ++offset) {
                // The step grows with the count: each length from 0 to 8 is tried, then 10, 12,
                // 14, 16, 19 and so on up to 94. With offset 2 that last length ends exactly at
                // the 96th pixel.
                for (size_t count = 0; count + offset <= 96; count += 1 + count / 8) {
                    const Rows rows(seed);
                    const uint32_t* source = rows.source.data() + offset;
                    // Each function writes to its own copy of the same destination, so one result
                    // cannot hide a mistake in another.
                    std::vector<uint32_t> copied = rows.dest;
                    std::vector<uint32_t> opaque = rows.dest;
                    std::vector<uint32_t> overFill = rows.dest;
                    std::vector<uint32_t> filled = rows.dest;
                    KVPixelSpans::Copy(copied.data() + offset, source, count, alpha);
                    KVPixelSpans::CopyOpaque(opaque.data() + offset, source, count, alpha);
                    KVPixelSpans::CopyOverFill(overFill.data() + offset, source, count, 0x00123456u, alpha);
                    KVPixelSpans::Fill(filled.data() + offset, count, 0x00ABCDEFu);
                    // Plain one-pixel loops give the expected ends. If the whole span is
                    // transparent, first is count and end is 0; with a count of 0 both are 0.
                    size_t first = 0;
                    while (first < count && source[first] == TransparentPixel)
                        ++first;
                    size_t end = count;
                    while (end > 0 && source[end - 1] == TransparentPixel)
                        --end;
                    ASSERT_EQ(KVPixelSpans::FirstOpaque(source, count), first) << offset << " " << count;
                    ASSERT_EQ(KVPixelSpans::OpaqueEnd(source, count), end) << offset << " " << count;
                    // The check covers all 96 pixels and not just the span, so a wide loop that
                    // writes before the offset or past the end is caught.
                    for (size_t i = 0; i < rows.dest.size(); ++i) {
                        const bool inside = i >= offset && i < offset + count;
                        const uint32_t s = inside ? rows.source[i] : 0;
                        const uint32_t d = rows.dest[i];
                        const bool clear = s == TransparentPixel;
                        SCOPED_TRACE(testing::Message() << "seed " << seed << " alpha " << alpha << " offset " << offset
                                                        << " count " << count << " pixel " << i);
                        // Copy takes transparent pixels like any others, CopyOpaque leaves the
                        // destination under them, and CopyOverFill puts the fill colour there.
                        // With alpha 0xFF000000 that fill becomes 0xFF123456. Fill has no alpha
                        // argument and writes its colour as given.
                        ASSERT_EQ(copied[i], inside ? s | alpha : d);
                        ASSERT_EQ(opaque[i], inside && !clear ? s | alpha : d);
                        ASSERT_EQ(overFill[i], !inside ? d : clear ? 0x00123456u | alpha : s | alpha);
                        ASSERT_EQ(filled[i], inside ? 0x00ABCDEFu : d);
                    }
                }
            }
        }
    }
}

// Googletest puts this text at the end of the test name, so it must be unique for each width and
// use only letters, digits and underscores.
std::string WidthName(const ::testing::TestParamInfo<KVPixelSpans::TWidth>& info)
{
    switch (info.param) {
    case KVPixelSpans::TWidth::Sse2:
        return "Sse2";
    case KVPixelSpans::TWidth::Avx2:
        return "Avx2";
    default:
        return "Plain";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, KVPixelSpansWidthTest,
    ::testing::Values(KVPixelSpans::TWidth::Plain, KVPixelSpans::TWidth::Sse2, KVPixelSpans::TWidth::Avx2), WidthName);

TEST(KVPixelSpans, BlendMixesThroughTheTableAndCopiesAtFullOpacity)
{
    const TKVMulTable& mul = MulTable();
    // The three pixels are a plain colour, a transparent one and a colour whose fourth byte is
    // already set, which shows what happens to that byte.
    const uint32_t source[] = { 0x00102030u, TransparentPixel, 0xFF806040u };
    const uint32_t before[] = { 0x00F0E0D0u, 0x00112233u, 0x00000000u };
    const struct {
        uint8_t opacity;
        uint32_t alpha;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 140, 0 }, { 140, 0xFF000000u }, { 254, 0 }, { 255, 0 }, { 255, 0xFF000000u } };
    for (const auto& c : cases) {
        uint32_t dest[3] = { before[0], before[1], before[2] };
        KVPixelSpans::Blend(dest, source, 3, c.opacity, c.alpha);
        SCOPED_TRACE(int(c.opacity));
        EXPECT_EQ(dest[1], before[1]) << "transparent pixels leave the destination";
        if (c.opacity == 0) {
            EXPECT_EQ(dest[0], before[0]);
            continue;
        }
        // At full opacity the result is exactly the source with alpha ORed in, with no rounding
        // from the table.
        if (c.opacity == 255) {
            EXPECT_EQ(dest[0], source[0] | c.alpha);
            EXPECT_EQ(dest[2], source[2] | c.alpha);
            continue;
        }
        // Computes one colour byte from two table lookups whose weights add up to 255. For opacity
        // 140, the red byte of the first pixel is mul[140][0x10] + mul[115][0xF0]. The cast keeps
        // the sum to one byte so that it cannot run into the next channel.
        const auto channel = [&](uint32_t s, uint32_t d, int shift) {
            return uint32_t(uint8_t(mul[c.opacity][(s >> shift) & 0xFF] + mul[255 - c.opacity][(d >> shift) & 0xFF]))
                << shift;
        };
        for (int i : { 0, 2 }) {
            // The fourth byte is not blended: it comes from the source and then gets alpha ORed
            // in.
            const uint32_t expected = (source[i] & 0xFF000000u) | channel(source[i], before[i], 16)
                | channel(source[i], before[i], 8) | channel(source[i], before[i], 0) | c.alpha;
            EXPECT_EQ(dest[i], expected) << i;
        }
    }
}

}
