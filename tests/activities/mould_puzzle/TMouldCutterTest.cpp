// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/mould_puzzle/TMouldCutter.h"

#include "sprites/TKVSpriteBitmap.h"

#include <gtest/gtest.h>

namespace {

// Checks the cutter that turns a mould, a drawing of black lines on white, and a picture into
// separate puzzle pieces. The tests draw a small mould in memory, damage it or pair it with a
// picture of known colours, and compare single pixels of the result. A cutter takes mould and
// geometry together and has to report itself valid before a piece is cut from it. Brightening and
// mould cleaning are static steps, tested without a cutter.
constexpr TColor Black = TColor(0x000000);
constexpr TColor White = TColor(0xFFFFFF);
const TColor Mid = RGBColor(100, 150, 200);

TEST(TMouldCutterTest, BrighteningRaisesTheLuminanceButKeepsBlackAndWhite)
{
    // In these cases one amount is added to red, green and blue alike, and it varies with the
    // colour: 100, 150, 200 gains 32 in each channel, while 0, 142, 0 gains 20.
    const struct {
        TColor in, out;
    } cases[] = {
        { Black, Black },
        { White, White },
        { Mid, RGBColor(132, 182, 232) },
        { RGBColor(128, 128, 128), RGBColor(157, 157, 157) },
        { RGBColor(0, 142, 0), RGBColor(20, 162, 20) },
        // Red overflows and is clamped; green and blue come up from 0.
        { RGBColor(255, 0, 0), RGBColor(255, 19, 19) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMouldCutter::Brighten(c.in), c.out) << std::hex << c.in;
}

// A 3x4 mould drawn with two-pixel straight cuts: cell 5 (column 2, row 1)
// is the region x 102..199, y 72..139.
std::unique_ptr<TKVSpriteBitmap> GridMould()
{
    // 300 by 280 gives cells of 100 by 70, which the 3x4 geometry of option 1 expects.
    auto mould = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, 300, 280), White);
    const uint32_t black = TKVSpriteBitmap::ColorToPixel(Black);
    for (int y = 0; y < 280; ++y)
        for (int x : { 0, 100, 101, 200, 201, 299 })
            mould->ScanLine(y)[x] = black;
    for (int y : { 0, 70, 71, 140, 141, 210, 211, 279 })
        std::fill_n(mould->ScanLine(y), 300, black);
    return mould;
}

TEST(TMouldCutterTest, APieceHasABlackOutlineALighterRimAndNothingOutside)
{
    const auto mould = GridMould();
    TKVSpriteBitmap picture(TKVRect(0, 0, 300, 280), Mid);
    // Row 100 lies within cell 5, and columns 102 and 199 are the first and last of its region, so
    // both pixels fall on the rim, where other colours are lightened.
    picture.ScanLine(100)[102] = TKVSpriteBitmap::ColorToPixel(White);
    picture.ScanLine(100)[199] = TKVSpriteBitmap::ColorToPixel(Black);
    const TMouldCutter cutter(*mould, TPuzzleGeometry::ForOption(1));
    ASSERT_TRUE(cutter.Valid());
    const auto piece = cutter.Cut(picture, 5);
    ASSERT_EQ(piece->Width(), 150);
    ASSERT_EQ(piece->Height(), 120);
    // Piece pixel = picture pixel - cell origin (100, 70) + 25.
    const struct {
        int x, y;
        TColor expected;
        const char* what;
    } pixels[] = {
        { 75, 55, Mid, "inside" },
        { 27, 55, White, "white keeps its colour on the rim" },
        { 124, 55, Black, "black keeps its colour on the rim" },
        { 27, 27, RGBColor(132, 182, 232), "the rim's corner" },
        { 75, 27, RGBColor(132, 182, 232), "the rim along the top" },
        { 75, 28, Mid, "just inside the rim" },
        { 26, 55, Black, "the outline" },
        { 26, 26, Black, "the outline's corner" },
        { 125, 94, Black, "the outline's far corner" },
        { 25, 55, clTransparentPixel, "the cut line beyond the outline" },
        { 2, 2, clTransparentPixel, "outside" },
        { 140, 110, clTransparentPixel, "outside" },
    };
    for (const auto& p : pixels)
        EXPECT_EQ(piece->GetPixel(p.x, p.y), p.expected) << p.what << " at " << p.x << "," << p.y;
}

TEST(TMouldCutterTest, AMouldThatDoesNotFitIsRefused)
{
    const uint32_t black = TKVSpriteBitmap::ColorToPixel(Black);
    const struct {
        const char* what;
        std::function<void(TKVSpriteBitmap&)> damage;
    } cases[] = {
        { "wrong size", [](TKVSpriteBitmap& m) { m.SetSize(300, 281, White); } },
        { "empty", [](TKVSpriteBitmap& m) { m.SetSize(0, 0, White); } },
        { "a broken line joins two pieces",
            [](TKVSpriteBitmap& m) {
                // Whitening both columns of the cut between cells 4 and 5 over the full height of
                // row 1 leaves one region holding two cell centres.
                for (int y = 72; y < 140; ++y)
                    m.ScanLine(y)[100] = m.ScanLine(y)[101] = TKVSpriteBitmap::ColorToPixel(White);
            } },
        { "a cell's centre on a line", [black](TKVSpriteBitmap& m) { m.ScanLine(35)[50] = black; } },
        { "all black", [](TKVSpriteBitmap& m) { m.SetSize(300, 280, Black); } },
    };
    for (const auto& c : cases) {
        // Each case damages a fresh mould, so no damage carries over into the next.
        auto mould = GridMould();
        c.damage(*mould);
        const TMouldCutter cutter(*mould, TPuzzleGeometry::ForOption(1));
        EXPECT_FALSE(cutter.Valid()) << c.what;
    }
    // The undamaged mould passes, which ties the refusals above to the damage and not to the
    // drawing itself.
    EXPECT_TRUE(TMouldCutter(*GridMould(), TPuzzleGeometry::ForOption(1)).Valid());
    EXPECT_FALSE(TMouldCutter(*GridMould(), TPuzzleGeometry::ForOption(4)).Valid()) << "a mould of another size";
}

TEST(TMouldCutterTest, NearBlackLinesTurnBlack)
{
    // The passed colour is matched exactly, not used as a darkness limit: 0C0C0D is darker by one
    // step of blue and stays, while 1F1A17 is lighter and still turns black.
    TKVSpriteBitmap mould(TKVRect(0, 0, 4, 1), White);
    mould.ScanLine(0)[0] = TKVSpriteBitmap::ColorToPixel(RGBColor(0x1F, 0x1A, 0x17));
    mould.ScanLine(0)[1] = TKVSpriteBitmap::ColorToPixel(RGBColor(0x0C, 0x0C, 0x0E));
    mould.ScanLine(0)[2] = TKVSpriteBitmap::ColorToPixel(RGBColor(0x0C, 0x0C, 0x0D));
    TMouldCutter::CleanMould(mould, RGBColor(0x0C, 0x0C, 0x0E));
    EXPECT_EQ(mould.GetPixel(0, 0), Black);
    EXPECT_EQ(mould.GetPixel(1, 0), Black);
    EXPECT_EQ(mould.GetPixel(2, 0), RGBColor(0x0C, 0x0C, 0x0D));
    EXPECT_EQ(mould.GetPixel(3, 0), White);
}

}
