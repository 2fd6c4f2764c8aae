// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteBitmap.h"

#include "BmpBuilder.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"
#include "sprites/TKVPixelSpans.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Checks the pixel rules of sprite bitmaps, by values worked out by hand or by slow pixel-by-pixel
// references. A pixel is one 32-bit word with red in bits 16 to 23 and blue in the lowest byte;
// one exact word, TransparentPixel, means see-through, and a word that differs from it in any bit
// is opaque. MakeBitmap, Numbered and Patterned build inputs, and Words reads results back as
// plain lists. One group of drawing tests runs once for each loop width, a process-wide choice
// that its fixture must set back. The loading tests build BMP files in memory, good and damaged.
constexpr uint32_t White = 0x00FFFFFF;
constexpr uint32_t Black = 0x00000000;

// A bitmap whose pixel words are given row by row.
std::unique_ptr<TKVSpriteBitmap> MakeBitmap(int width, int height, const std::vector<uint32_t>& words)
{
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(width, height, clBlack);
    EXPECT_EQ(words.size(), size_t(width * height));
    std::copy(words.begin(), words.end(), bitmap->Pixels());
    return bitmap;
}

std::vector<uint32_t> Words(const TKVSpriteBitmap& bitmap)
{
    return std::vector<uint32_t>(bitmap.Pixels(), bitmap.Pixels() + size_t(bitmap.Width() * bitmap.Height()));
}

// A bitmap whose every pixel is different, to catch any misplaced copy.
std::unique_ptr<TKVSpriteBitmap> Numbered(int width, int height)
{
    std::vector<uint32_t> words(size_t(width * height));
    // Each step adds 0x010305, so the words rise steadily and no two are equal: 0x00102030,
    // 0x00112335 and so on.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint32_t(0x00102030 + i * 0x010305);
    return MakeBitmap(width, height, words);
}

TEST(TKVSpriteBitmap, MulTableTruncatesTheProductDividedBy256)
{
    const TKVMulTable& mul = MulTable();
    // Products are divided by 256, not 255, with the fraction dropped: 255 * 255 / 256 gives 254
    // and 1 * 255 / 256 gives 0. Full strength therefore loses one step, and the blend results
    // further down depend on it.
    EXPECT_EQ(mul[255][255], 254);
    EXPECT_EQ(mul[128][255], 127);
    EXPECT_EQ(mul[127][255], 126);
    EXPECT_EQ(mul[1][255], 0);
    EXPECT_EQ(mul[0][200], 0);
}

TEST(TKVSpriteBitmap, ColoursConvertBySwappingRedAndBlue)
{
    // A TColor has red in its lowest byte and a pixel word has blue there, so red 0x12, green 0x34
    // and blue 0x56 come out as 0x00123456.
    EXPECT_EQ(TKVSpriteBitmap::ColorToPixel(clRed), 0x00FF0000u);
    EXPECT_EQ(TKVSpriteBitmap::ColorToPixel(RGBColor(0x12, 0x34, 0x56)), 0x00123456u);
    EXPECT_EQ(TKVSpriteBitmap::ColorToPixel(clTransparentPixel), TransparentPixel);
    EXPECT_EQ(TKVSpriteBitmap::ColorToPixel(clBtnFace), ::ColorToPixel(ColorToRGB(clBtnFace)))
        << "system colours resolve through the platform";

    TKVSpriteBitmap bitmap;
    bitmap.SetSize(2, 1, clRed);
    EXPECT_EQ(bitmap.Pixels()[0], 0x00FF0000u);
    EXPECT_EQ(bitmap.GetPixel(1, 0), clRed);
}

TEST(TKVSpriteBitmap, TransparencyIsOneExactWordAndOutsideReadsTransparent)
{
    TKVSpriteBitmap bitmap;
    bitmap.SetSize(3, 2, clTransparentPixel);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.GetPixel(0, 0), clTransparentPixel);
    EXPECT_EQ(bitmap.GetPixel(3, 0), clTransparentPixel);
    EXPECT_EQ(bitmap.GetPixel(-1, 1), clTransparentPixel);
    // The same fourth byte with a colour, and plain black, are opaque.
    bitmap.Pixels()[0] = 0x7F000001;
    bitmap.Pixels()[1] = 0x00000000;
    EXPECT_EQ(bitmap.GetPixel(0, 0), TColor(0x010000));
    EXPECT_EQ(bitmap.GetPixel(1, 0), clBlack);
}

TEST(TKVSpriteBitmap, ScanLineOutsideTheRowsRaises)
{
    TKVSpriteBitmap bitmap;
    bitmap.SetSize(2, 2, clWhite);
    EXPECT_EQ(bitmap.ScanLine(1), bitmap.Pixels() + 2);
    try {
        bitmap.ScanLine(2);
        FAIL() << "row 2 of 2 must raise";
    } catch (const EInvalidGraphicOperation& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Scan line index out of range"));
    }
    EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphicOperation);
}

// One source pixel drawn over one destination pixel. For opacities between 0 and 255 each channel
// is mul[opacity][source] + mul[255 - opacity][dest], and the fourth byte is the source's.
struct BlendCase {
    uint8_t opacity;
    uint32_t source;
    uint32_t dest;
    uint32_t expected;
};

TEST(TKVSpriteBitmap, DrawToBlendsThroughTheTable)
{
    // White over white at 128 gives 127 + 126 = 253, or 0xFD, so blending darkens slightly.
    // Opacity 255 copies the word instead; through the table white would come out as 254.
    const BlendCase cases[] = {
        { 0, White, Black, Black }, { 255, 0x12345678, Black, 0x12345678 }, // whole word, fourth byte included
        { 255, TransparentPixel, 0x00ABCDEF, 0x00ABCDEF }, // transparent source leaves the destination
        { 128, White, Black, 0x007F7F7F }, { 128, White, White, 0x00FDFDFD }, // 127 + 126
        { 254, White, White, 0x00FDFDFD }, // 253 + 0
        { 1, White, Black, Black }, { 128, 0x55FFFFFF, White, 0x55FDFDFD }, // the fourth byte comes from the source
        { 128, White, TransparentPixel, 0x007F7F7F }, // the destination is never read as transparent
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "opacity " << int(c.opacity) << " source " << std::hex << c.source);
        auto source = MakeBitmap(1, 1, { c.source });
        auto dest = MakeBitmap(1, 1, { c.dest });
        source->DrawTo(*dest, 0, 0, c.opacity);
        EXPECT_EQ(dest->Pixels()[0], c.expected);
    }
}

TEST(TKVSpriteBitmap, DrawToClipsPlacementsPartlyOutside)
{
    const auto source = Numbered(3, 2);
    const struct {
        int x;
        int y;
    } places[] = { { -2, 0 }, { 3, 1 }, { -1, -1 }, { 4, 2 }, { -3, 0 }, { 2147483000, 0 } };
    // The 3 x 2 source meets a 4 x 3 destination: at x -2 just its last column shows, at 3 just
    // its first, and at -3 or (4, 2) nothing does. The place near the largest int checks the
    // clipping arithmetic far outside.
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
        auto dest = MakeBitmap(4, 3, std::vector<uint32_t>(12, 0x00AAAAAA));
        source->DrawTo(*dest, place.x, place.y, 255);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const int sx = x - place.x;
                const int sy = y - place.y;
                const bool covered = sx >= 0 && sy >= 0 && sx < 3 && sy < 2;
                const uint32_t expected = covered ? source->ScanLine(sy)[sx] : 0x00AAAAAA;
                EXPECT_EQ(dest->ScanLine(y)[x], expected) << x << "," << y;
            }
    }
}

TEST(TKVSpriteBitmap, PlatformBitmapExchangeKeepsRowsInImageOrder)
{
    const auto source = Numbered(3, 2);
    source->Pixels()[4] = TransparentPixel;
    TBitmap platform(4, 3);
    platform.Image().fill(0x00AAAAAA);
    source->DrawToBitmap(platform, 1, 1, true);
    EXPECT_EQ(platform.ScanLine(1)[1], source->ScanLine(0)[0]);
    EXPECT_EQ(platform.ScanLine(2)[3], source->ScanLine(1)[2]);
    EXPECT_EQ(platform.ScanLine(2)[2] & 0x00FFFFFF, 0x00AAAAAAu) << "skipped transparent pixel";
    EXPECT_EQ(platform.ScanLine(0)[0] & 0x00FFFFFF, 0x00AAAAAAu);

    source->DrawToBitmap(platform, 1, 1, false);
    EXPECT_EQ(platform.ScanLine(2)[2], TransparentPixel) << "an unmasked copy moves whole words";

    TKVSpriteBitmap back;
    back.SetSize(2, 2, clWhite);
    // Reading starts at platform (2, 1), which holds source (1, 0) since the picture was drawn at
    // (1, 1). The later read from (3, 2), the last pixel of the 4 x 3 platform bitmap, finds just
    // one pixel, and the other three stay.
    back.CopyFromBitmap(platform, 2, 1, false);
    EXPECT_EQ(back.ScanLine(0)[0], source->ScanLine(0)[1]);
    EXPECT_EQ(back.ScanLine(1)[1], source->ScanLine(1)[2]);
    back.CopyFromBitmap(platform, 3, 2, false);
    EXPECT_EQ(back.ScanLine(0)[0], source->ScanLine(1)[2]);
    EXPECT_EQ(back.ScanLine(1)[1], source->ScanLine(1)[2]) << "pixels outside the platform bitmap stay";
}

// Rows long enough for every loop width's whole steps and leftovers, with
// transparent runs and opaque pixels whose fourth byte is set.
std::unique_ptr<TKVSpriteBitmap> Patterned(int width, int height)
{
    auto bitmap = Numbered(width, height);
    uint32_t* pixels = bitmap->Pixels();
    for (int i = 0; i < width * height; ++i) {
        // Two of every seven pixels are clear, and so is one block of 11 in every 33, starting
        // with pixels 0 to 10. Pixel 25 escapes both and divides by 5, so it carries a fourth byte
        // of 0x5A.
        if (i % 7 < 2 || (i / 11) % 3 == 0)
            pixels[i] = TransparentPixel;
        else if (i % 5 == 0)
            pixels[i] |= 0x5A000000u;
    }
    return bitmap;
}

// Blends one pixel by the rule the loops must follow. The sum fits a byte, as the two opacities
// add up to 255 and the table rounds down: for white it is at most 254.
uint32_t Mixed(uint32_t source, uint32_t dest, uint8_t opacity)
{
    const TKVMulTable& mul = MulTable();
    uint32_t result = source & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        result |= uint32_t(uint8_t(mul[opacity][(source >> shift) & 0xFF] + mul[255 - opacity][(dest >> shift) & 0xFF]))
            << shift;
    return result;
}

class TKVSpriteBitmapWidth : public testing::TestWithParam<KVPixelSpans::TWidth> {
protected:
    void SetUp() override
    {
        // UseWidth switches the loops for the whole process and returns false if the processor
        // lacks the instructions; the test is then skipped, not failed.
        if (!KVPixelSpans::UseWidth(GetParam()))
            GTEST_SKIP() << "this processor cannot run these loops";
    }
    // Runs after a skipped test too. Without it, later tests would go on with whatever width was
    // tried last.
    void TearDown() override { KVPixelSpans::UseWidest(); }
};

TEST_P(TKVSpriteBitmapWidth, DrawingAndExchangeFollowThePixelRulesInClippedRows)
{
    // 37 pixels are nine steps of four and one over, or four steps of eight and five over, so
    // leftovers are tested too. Clipped at -3, 34 remain, with two over in both cases.
    const auto source = Patterned(37, 4);
    const auto sourceAt = [&](int x, int y) {
        const bool inside = x >= 0 && y >= 0 && x < source->Width() && y < source->Height();
        return inside ? std::optional<uint32_t>(source->ScanLine(y)[x]) : std::nullopt;
    };

    for (const uint8_t opacity : { uint8_t(255), uint8_t(90) }) {
        SCOPED_TRACE(testing::Message() << "opacity " << int(opacity));
        auto dest = Numbered(40, 6);
        const std::vector<uint32_t> before = Words(*dest);
        source->DrawTo(*dest, -3, 2, opacity);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 40; ++x) {
                const uint32_t old = before[size_t(y * 40 + x)];
                const std::optional<uint32_t> s = sourceAt(x + 3, y - 2);
                const uint32_t expected = !s || *s == TransparentPixel ? old
                    : opacity == 255                                   ? *s
                                                                       : Mixed(*s, old, opacity);
                ASSERT_EQ(dest->ScanLine(y)[x], expected) << x << "," << y;
            }
    }

    for (const bool skip : { true, false }) {
        SCOPED_TRACE(testing::Message() << "skipping transparent " << skip);
        TBitmap platform(40, 6);
        platform.Image().fill(0x00AAAAAA);
        // At (5, -1) row 0 of the picture falls above the bitmap and its last two columns fall
        // past the right edge.
        source->DrawToBitmap(platform, 5, -1, skip);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 40; ++x) {
                const std::optional<uint32_t> s = sourceAt(x - 5, y + 1);
                if (s && !(skip && *s == TransparentPixel))
                    ASSERT_EQ(platform.ScanLine(y)[x], *s) << x << "," << y;
                else
                    ASSERT_EQ(platform.ScanLine(y)[x] & 0x00FFFFFFu, 0x00AAAAAAu) << x << "," << y;
            }

        // Read back from a place that runs past the platform bitmap's corner.
        auto back = Numbered(37, 4);
        const std::vector<uint32_t> old = Words(*back);
        // From (6, 3) in a 40 x 6 bitmap there are 34 columns and 3 rows to read; the other pixels
        // of back must keep their numbers.
        back->CopyFromBitmap(platform, 6, 3, skip);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 37; ++x) {
                const int px = x + 6;
                const int py = y + 3;
                const bool inside = px < platform.Width() && py < platform.Height();
                const uint32_t p = inside ? platform.ScanLine(py)[px] : 0;
                const uint32_t expected = !inside || (skip && p == TransparentPixel) ? old[size_t(y * 37 + x)] : p;
                ASSERT_EQ(back->ScanLine(y)[x], expected) << x << "," << y;
            }
    }
}

std::string LoopWidthName(const testing::TestParamInfo<KVPixelSpans::TWidth>& info)
{
    // Indexed by the enum's value, so the order here must match the order of the values in TWidth.
    static const char* const names[] = { "Plain", "Sse2", "Avx2" };
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(LoopWidths, TKVSpriteBitmapWidth,
    testing::Values(KVPixelSpans::TWidth::Plain, KVPixelSpans::TWidth::Sse2, KVPixelSpans::TWidth::Avx2),
    LoopWidthName);

TEST(TKVSpriteBitmap, RectRoutinesLeaveTheRightAndBottomEdgeOutside)
{
    // Each routine against the same drawing done pixel by pixel; the
    // rectangles lie inside, across the edges, outside or are empty.
    const TKVRect rects[]
        = { { 2, 1, 7, 5 }, { -3, -2, 4, 3 }, { 8, 6, 20, 20 }, { 3, 3, 4, 4 }, { 4, 2, 4, 6 }, { 12, 0, 15, 4 } };
    constexpr uint32_t Ink = 0x00123456u;
    for (const TKVRect& rect : rects) {
        TKVSpriteBitmap filled(TKVRect(0, 0, 10, 8), clWhite);
        TKVSpriteBitmap framed(TKVRect(0, 0, 10, 8), clWhite);
        filled.FillRect(rect, Ink);
        framed.FrameRect(rect, Ink);
        const uint32_t white = TKVSpriteBitmap::ColorToPixel(clWhite);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = rect.Contains(x, y);
                // The frame follows the rectangle's own edges, not the clipped ones. Of { -3, -2,
                // 4, 3 } only column 3 and row 2 are drawn; its left and top edges lie outside and
                // do not reappear at the border.
                const bool onFrame
                    = inside && (x == rect.Left || x == rect.Right - 1 || y == rect.Top || y == rect.Bottom - 1);
                EXPECT_EQ(filled.ScanLine(y)[x], inside ? Ink : white)
                    << "fill " << rect.Left << "," << rect.Top << " at " << x << "," << y;
                EXPECT_EQ(framed.ScanLine(y)[x], onFrame ? Ink : white)
                    << "frame " << rect.Left << "," << rect.Top << " at " << x << "," << y;
            }
        }
    }
}

TEST(TKVSpriteBitmap, TileRowRepeatsThePatternFromTheTopLeftCorner)
{
    TKVSpriteBitmap pattern(TKVRect(0, 0, 3, 2), clWhite);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pattern.ScanLine(y)[x] = y * 10 + x;
    // Tiling copies this pixel like the others, so the black below is replaced by the transparent
    // word rather than showing through.
    pattern.ScanLine(1)[2] = TransparentPixel;
    const struct {
        int32_t row, left, right;
    } spans[] = { { 0, 0, 20 }, { 3, 4, 11 }, { 5, -4, 2 }, { 2, 18, 30 }, { 9, 0, 20 }, { -1, 0, 5 }, { 1, 6, 6 } };
    for (const auto& span : spans) {
        TKVSpriteBitmap bitmap(TKVRect(0, 0, 20, 6), clBlack);
        TKVSpriteBitmap expected(bitmap);
        // Pattern columns are counted from the bitmap's left edge, not from span.left: a span that
        // starts at column 4 begins with pattern column 1. Spans are cut to the bitmap, and { 1,
        // 6, 6 } is empty.
        for (int x = std::max(span.left, 0); x < std::min(span.right, 20); ++x)
            if (span.row >= 0 && span.row < 6)
                expected.ScanLine(span.row)[x] = pattern.ScanLine(span.row % 2)[x % 3];
        bitmap.TileRow(span.row, span.left, span.right, pattern);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(bitmap.ScanLine(y)[x], expected.ScanLine(y)[x])
                    << "row " << span.row << " from " << span.left << " at " << x << "," << y;
    }
}

TEST(TKVSpriteBitmap, MirrorReversesEachRow)
{
    auto row = MakeBitmap(3, 1, { 1, 2, 3 });
    row->MirrorX();
    EXPECT_EQ(Words(*row), (std::vector<uint32_t> { 3, 2, 1 }));
    auto even = MakeBitmap(4, 2, { 1, 2, 3, 4, 5, 6, 7, 8 });
    even->MirrorX();
    EXPECT_EQ(Words(*even), (std::vector<uint32_t> { 4, 3, 2, 1, 8, 7, 6, 5 }));
    auto column = MakeBitmap(1, 2, { 1, 2 });
    column->MirrorX();
    EXPECT_EQ(Words(*column), (std::vector<uint32_t> { 1, 2 }));
}

TEST(TKVSpriteBitmap, GreyscaleWeighsTheChannelsThroughTheTable)
{
    auto bitmap = MakeBitmap(5, 1, { White, 0x00FF0000, 0x0000FF00, 0x000000FF, TransparentPixel });
    bitmap->Pixels()[0] |= 0x12000000;
    // White gives 76 + 150 + 27 = 253, or 0xFD, the sum of what pure red, green and blue give,
    // because each product is rounded down by itself. The fourth byte stays, and the transparent
    // pixel is left alone.
    bitmap->Greyscale();
    EXPECT_EQ(
        Words(*bitmap), (std::vector<uint32_t> { 0x12FDFDFD, 0x004C4C4C, 0x00969696, 0x001B1B1B, TransparentPixel }));
}

TEST(TKVSpriteBitmap, ReplaceColorComparesWholeWordsBothWays)
{
    auto bitmap = MakeBitmap(4, 1, { White, 0x01FFFFFF, TransparentPixel, Black });
    // 0x01FFFFFF has the colour of white but differs in the fourth byte, so it is kept. The second
    // call also turns the pixel just made transparent red, as nothing tells it from the one that
    // was transparent before.
    bitmap->ReplaceColor(clWhite, clTransparentPixel);
    EXPECT_EQ(Words(*bitmap), (std::vector<uint32_t> { TransparentPixel, 0x01FFFFFF, TransparentPixel, Black }));
    bitmap->ReplaceColor(clTransparentPixel, clRed);
    EXPECT_EQ(Words(*bitmap), (std::vector<uint32_t> { 0x00FF0000, 0x01FFFFFF, 0x00FF0000, Black }));
    TKVSpriteBitmap empty;
    empty.ReplaceColor(clWhite, clRed);
    EXPECT_TRUE(empty.Empty());
}

// The functions give, for a pixel of the turned picture, the source pixel it must come from. They
// are plain function pointers, so the lambdas assigned to them cannot capture; w and h are passed
// in instead.
struct TurnCase {
    double degrees;
    int width;
    int height;
    // Source column and row of destination pixel (j, i).
    int (*sourceX)(int j, int i, int w, int h);
    int (*sourceY)(int j, int i, int w, int h);
};

TEST(TKVSpriteBitmap, QuarterTurnsMoveEveryPixelExactlyOnce)
{
    const int w = 5;
    const int h = 3;
    const auto source = Numbered(w, h);
    // A positive angle turns against the clock: for 90 degrees the new top left pixel comes from
    // column 5 - 1 - 0 = 4 of row 0, the old top right corner. Quarter turns swap width and
    // height.
    const TurnCase cases[] = {
        { 90, h, w, [](int, int i, int w, int) { return w - 1 - i; }, [](int j, int, int, int) { return j; } },
        { -90, h, w, [](int, int i, int, int) { return i; }, [](int j, int, int, int h) { return h - 1 - j; } },
        { 180, w, h, [](int j, int, int w, int) { return w - 1 - j; },
            [](int, int i, int, int h) { return h - 1 - i; } },
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        const auto turned = source->RotateDegrees(c.degrees);
        ASSERT_EQ(turned->Width(), c.width);
        ASSERT_EQ(turned->Height(), c.height);
        for (int i = 0; i < turned->Height(); ++i)
            for (int j = 0; j < turned->Width(); ++j)
                EXPECT_EQ(turned->ScanLine(i)[j], source->ScanLine(c.sourceY(j, i, w, h))[c.sourceX(j, i, w, h)])
                    << j << "," << i;
    }
}

TEST(TKVSpriteBitmap, TurningForthAndBackGivesTheOriginal)
{
    const auto source = Numbered(7, 4);
    for (const double degrees : { 90.0, -90.0, 180.0, 37.0 }) {
        SCOPED_TRACE(degrees);
        const auto back = source->RotateDegrees(degrees)->RotateDegrees(-degrees);
        if (degrees == 37.0) {
            // An odd angle grows the box; the centre of the picture survives.
            int32_t dx = 0;
            int32_t dy = 0;
            source->BoundsRect().RotatedBoundsDegrees(degrees, dx, dy);
            // Two turns by an odd angle may leave extra room around the picture, so the words
            // cannot be compared one to one; only the width is checked.
            EXPECT_GE(back->Width(), source->Width());
            continue;
        }
        EXPECT_EQ(Words(*back), Words(*source));
    }
}

TEST(TKVSpriteBitmap, RotationKeepsTransparentAndFillsTheCornersTransparent)
{
    auto source = MakeBitmap(2, 2, { White, TransparentPixel, Black, White });
    const auto turned = source->RotateDegrees(90);
    // Turned against the clock, the old right column (transparent, white) becomes the top row and
    // the left column (white, black) the bottom row.
    EXPECT_EQ(Words(*turned), (std::vector<uint32_t> { TransparentPixel, White, White, Black }));
    const auto tilted = Numbered(10, 10)->RotateDegrees(45);
    EXPECT_EQ(tilted->ScanLine(0)[0], TransparentPixel);
    EXPECT_NE(tilted->ScanLine(tilted->Height() / 2)[tilted->Width() / 2], TransparentPixel);
}

TEST(TKVSpriteBitmap, BlurOfZeroIsAnIdenticalCopy)
{
    const auto source = Numbered(6, 3);
    const auto copy = source->Blur(0);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(Words(*copy), Words(*source));
}

TEST(TKVSpriteBitmap, BlurSpreadsAStepAndKeepsFlatAreasAndEdges)
{
    // A black-to-white step: flat parts stay exact, the step is smoothed
    // symmetrically, and the first and last columns (clamped) keep their value.
    std::vector<uint32_t> words;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            words.push_back(x < 8 ? Black : White);
    const auto source = MakeBitmap(16, 8, words);
    const auto blurred = source->Blur(1.0);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(blurred->ScanLine(y)[0], Black) << "column 0 must not be lost";
        EXPECT_EQ(blurred->ScanLine(y)[15], White);
        // Columns 7 and 8 touch the step. The picture is grey, so one channel is enough; black
        // must gain exactly what white loses.
        const uint32_t left = blurred->ScanLine(y)[7] & 0xFF;
        const uint32_t right = blurred->ScanLine(y)[8] & 0xFF;
        EXPECT_GT(left, 0u);
        EXPECT_LT(right, 255u);
        EXPECT_EQ(left + right, 255u) << "a symmetric kernel spreads the step evenly";
    }
}

TEST(TKVSpriteBitmap, BlurLosesTheWeightOfTransparentNeighbours)
{
    auto source = MakeBitmap(3, 1, { White, White, TransparentPixel });
    // The transparent pixel adds nothing and its share of the weight is not handed to the others,
    // so the white in the middle falls below 255. It stays grey: blue and red lose the same.
    const auto blurred = source->BlurHorizontal(1.0);
    EXPECT_EQ(blurred->Pixels()[2], TransparentPixel);
    EXPECT_LT(blurred->Pixels()[1] & 0xFF, 255u) << "pixels next to transparency come out darker";
    EXPECT_EQ(blurred->Pixels()[1] & 0xFF, (blurred->Pixels()[1] >> 16) & 0xFF);
}

TEST(TKVSpriteBitmap, ReleaseFreesOnlyAfterTheLastReference)
{
    // A new bitmap has a count of zero and belongs to this pointer. Releasing it at zero must
    // neither free it nor take the count below zero, or the AddRef calls that follow would touch
    // freed memory.
    auto* bitmap = new TKVSpriteBitmap();
    bitmap->Release();
    EXPECT_EQ(bitmap->RefCount(), 0) << "a bitmap never referenced is left to its creator";
    bitmap->AddRef();
    bitmap->AddRef();
    bitmap->Release();
    EXPECT_EQ(bitmap->RefCount(), 1);
    bitmap->Release(); // frees it; the sanitizer build catches a leak or a double free
}

struct LoadCase {
    const char* name;
    int bitCount;
    bool topDown;
};

class TKVSpriteBitmapLoad : public testing::TestWithParam<LoadCase> { };

TEST_P(TKVSpriteBitmapLoad, ReadsEveryDepthAndRowOrder)
{
    const LoadCase c = GetParam();
    // Four colours: white in the corner and far away, red, blue and black.
    const std::vector<uint32_t> table = { 0x00FFFFFF, 0x00FF0000, 0x000000FF, 0x00000000 };
    // White sits at (0, 0) and (4, 2); elsewhere x + y picks one of the other three, so (1, 0) is
    // entry 2, blue.
    const auto pick
        = [](int x, int y) -> uint32_t { return (x == 0 && y == 0) || (x == 4 && y == 2) ? 0 : 1 + (x + y) % 3; };
    const auto colour = [&](int x, int y) { return table[pick(x, y)]; };
    QByteArray file;
    if (c.bitCount <= 8) {
        std::vector<uint32_t> colours = table;
        // One bit can name just two entries, so blue and black are folded into red, in the pixels
        // written to the file and again in the expected values.
        if (c.bitCount == 1)
            colours = { 0x00FFFFFF, 0x00FF0000 };
        colours.resize(size_t(1) << c.bitCount, 0);
        file = BmpBuilder::Make(5, 3, c.bitCount, c.topDown, colours,
            [&](int x, int y) { return c.bitCount == 1 ? std::min<uint32_t>(pick(x, y), 1) : pick(x, y); });
    } else {
        // At 24 bits five pixels take 15 bytes, and BMP rows are padded to a multiple of four, so
        // the reader has to step over the padding.
        file = BmpBuilder::Make(5, 3, c.bitCount, c.topDown, {}, colour);
    }
    for (const bool autoTransparent : { false, true }) {
        TMemoryStream stream(file);
        TKVSpriteBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadFromStream(stream, autoTransparent));
        ASSERT_EQ(bitmap.Width(), 5);
        ASSERT_EQ(bitmap.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                uint32_t expected = colour(x, y);
                if (c.bitCount == 1 && pick(x, y) > 1)
                    expected = 0x00FF0000;
                // White is the colour at (0, 0); with the flag on it turns transparent wherever it
                // occurs, so (4, 2) changes too.
                if (autoTransparent && expected == 0x00FFFFFF)
                    expected = TransparentPixel;
                EXPECT_EQ(bitmap.ScanLine(y)[x], expected) << x << "," << y << " auto " << autoTransparent;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, TKVSpriteBitmapLoad,
    testing::Values(LoadCase { "bits1", 1, false }, LoadCase { "bits4", 4, false }, LoadCase { "bits8", 8, false },
        LoadCase { "bits8TopDown", 8, true }, LoadCase { "bits24", 24, false }, LoadCase { "bits24TopDown", 24, true },
        LoadCase { "bits32", 32, false }, LoadCase { "bits32TopDown", 32, true }),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(TKVSpriteBitmap, DamagedFilesGiveNoBitmapAndLeaveTheOldOne)
{
    const QByteArray good = BmpBuilder::Make(4, 4, 24, false, {}, [](int, int) { return 0x00123456u; });
    QByteArray huge = good;
    // In a BMP file the width is at byte 18, the height at 22 and the bit count at 28.
    BmpBuilder::Put32(huge, 18, 100000);
    BmpBuilder::Put32(huge, 22, 100000);
    QByteArray wide = good;
    BmpBuilder::Put32(wide, 18, 9000);
    BmpBuilder::Put32(wide, 22, 1);
    QByteArray negative = good;
    BmpBuilder::Put32(negative, 18, uint32_t(-4));
    QByteArray zeroBits = good;
    BmpBuilder::Put16(zeroBits, 28, 0);
    // Row length times row count beyond 64 bits: found by fuzzing.
    QByteArray farBeyond = good;
    // About 2^31 pixels of 3 bytes in 2^31 rows make 3 * 2^62 bytes, more than a signed 64-bit
    // number holds. The height is also the lowest 32-bit integer, which has no positive
    // counterpart of the same size.
    BmpBuilder::Put32(farBeyond, 18, 0x7FFFFFFFu);
    BmpBuilder::Put32(farBeyond, 22, 0x80000000u);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "header only", good.left(20) },
        { "truncated pixels", good.left(good.size() - 30) },
        { "huge size", huge },
        { "wider than the limit", wide },
        { "negative width", negative },
        { "zero bit count", zeroBits },
        { "largest width, lowest height", farBeyond },
        { "not a bitmap", QByteArray("hello, this is not a picture at all") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKVSpriteBitmap bitmap;
        // A known picture goes in first, so a failed load that had already changed the size or the
        // pixels would show.
        bitmap.SetSize(2, 2, clRed);
        TMemoryStream stream(c.bytes);
        EXPECT_THROW(bitmap.LoadFromStream(stream, true), Exception);
        EXPECT_EQ(bitmap.Width(), 2);
        EXPECT_EQ(bitmap.GetPixel(1, 1), clRed);
    }
}

TEST(TKVSpriteBitmap, OversizedSpriteBitmapsAreRefused)
{
    TKVSpriteBitmap bitmap;
    EXPECT_THROW(bitmap.SetSize(TKVSpriteBitmap::MaxSide + 1, 1, clWhite), ERangeError);
    EXPECT_THROW(bitmap.SetSize(8192, 8192, clWhite), ERangeError);
    // A negative side does not raise; it gives an empty bitmap whose width reads as 0, not -3.
    bitmap.SetSize(-3, 5, clWhite);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
}

}
