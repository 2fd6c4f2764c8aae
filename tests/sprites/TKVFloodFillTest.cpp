// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVFloodFill.h"

#include "sprites/TKVSpriteBitmap.h"

#include <gtest/gtest.h>

namespace {

// Builds a bitmap from rows of characters: '#' black border, '.' white,
// 'r' red, ' ' transparent.
std::unique_ptr<TKVSpriteBitmap> Drawing(const std::vector<std::string>& rows)
{
    // The rows must not be empty and should share one length: the width comes from the first row
    // alone, while the loop below writes as many pixels as each row has characters.
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(int(rows[0].size()), int(rows.size()), clWhite);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            bitmap->ScanLine(int(y))[x] = c == '#' ? 0x00000000
                : c == 'r'                         ? 0x00FF0000
                : c == ' '                         ? TransparentPixel
                                                   : 0x00FFFFFF;
        }
    return bitmap;
}

// Turns pixels back into the characters that Drawing reads, with 'b' added for the blue that Paint
// leaves, so a failed comparison shows two small pictures. A word that matches none of the four
// known values becomes '.', which covers more than white.
std::vector<std::string> Render(const TKVSpriteBitmap& bitmap)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint32_t p = bitmap.ScanLine(y)[x];
            row += p == 0 ? '#' : p == 0x00FF0000 ? 'r' : p == 0x000000FF ? 'b' : p == TransparentPixel ? ' ' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(TKVFloodFill, BorderFillFindsTheEnclosedRegionThroughNarrowTurns)
{
    auto bitmap = Drawing({
        "##########",
        "#....#...#",
        "#.##.#.#.#",
        "#.#..#.#.#",
        "#.#.##.#.#",
        "#.#....#r#",
        "#.######.#",
        "#........#",
        "##########",
    });
    // The fill starts at the top left of a winding corridor and has to go down, along and up again
    // to reach the pocket in the middle. Its bounds exclude the right and bottom edges: pixels at
    // x 1 to 8 and y 1 to 7 give (1, 1, 9, 8).
    const TFloodRegion region = TKVFloodFill::FindBorder(*bitmap, 1, 1, clBlack);
    EXPECT_EQ(TKVRect::FromQRect(region.Bounds), TKVRect(1, 1, 9, 8));
    EXPECT_TRUE(region.Contains(8, 5)) << "a border fill runs over other colours";
    EXPECT_FALSE(region.Contains(0, 0));
    TKVFloodFill::Paint(*bitmap, region, clBlue);
    EXPECT_EQ(Render(*bitmap),
        (std::vector<std::string> {
            "##########",
            "#bbbb#bbb#",
            "#b##b#b#b#",
            "#b#bb#b#b#",
            "#b#b##b#b#",
            "#b#bbbb#b#",
            "#b######b#",
            "#bbbbbbbb#",
            "##########",
        }));
    // The painted rows add up to 7 + 4 + 5 + 4 + 6 + 2 + 8 = 36 pixels.
    EXPECT_EQ(region.PixelCount(), 36);
}

TEST(TKVFloodFill, FindingDoesNotPaintAndStartsOutsideGiveNothing)
{
    auto bitmap = Drawing({ "#...#", "#.#.#", "#...#" });
    const auto before = Render(*bitmap);
    // The first start lies on the ring around the centre pixel, 3 + 2 + 3 = 8 pixels. The next two
    // lie on border pixels, and the last three are one step beyond the left, right and bottom
    // edges of the 5 x 3 bitmap.
    const struct {
        int x;
        int y;
        int64_t pixels;
    } cases[] = { { 1, 0, 8 }, { 0, 0, 0 }, { 2, 1, 0 }, { -1, 0, 0 }, { 5, 0, 0 }, { 0, 3, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(TKVFloodFill::FindBorder(*bitmap, c.x, c.y, clBlack).PixelCount(), c.pixels) << c.x << "," << c.y;
    EXPECT_EQ(Render(*bitmap), before);
    EXPECT_TRUE(TKVFloodFill::FindBorder(*bitmap, 9, 9, clBlack).Bounds.isEmpty());
}

TEST(TKVFloodFill, SurfaceFillTakesOnlyTheStartColour)
{
    auto bitmap = Drawing({ "..r..", ".rrr.", "..r..", "r...r" });
    const TFloodRegion region = TKVFloodFill::FindSurface(*bitmap, 2, 1);
    // The red cross has 1 + 3 + 1 pixels. The two red pixels in the bottom row are separate from
    // it and are not counted.
    EXPECT_EQ(region.PixelCount(), 5);
    EXPECT_EQ(TKVRect::FromQRect(region.Bounds), TKVRect(1, 0, 4, 3));
    EXPECT_FALSE(region.Contains(0, 3)) << "diagonal neighbours are not connected";
}

TEST(TKVFloodFill, TheTransparentPixelIsNotBlack)
{
    // The two words differ only in the fourth byte: a fill that compared
    // colours alone would stop at transparent pixels as at the border.
    auto bitmap = Drawing({ "#  ..#", "# ## #", "#    #" });
    const TFloodRegion border = TKVFloodFill::FindBorder(*bitmap, 1, 0, clBlack);
    // Transparent and white pixels both count as inside: 4 in the top row, 2 in the middle and 4
    // at the bottom.
    EXPECT_EQ(border.PixelCount(), 10);
    EXPECT_TRUE(border.Contains(4, 0));
    const TFloodRegion transparent = TKVFloodFill::FindSurface(*bitmap, 1, 0);
    // The surface fill leaves out the two white pixels at x 3 and 4 of the top row, so 10 becomes
    // 8. It still reaches x 4 of the middle row by way of the bottom row.
    EXPECT_EQ(transparent.PixelCount(), 8);
    EXPECT_FALSE(transparent.Contains(0, 0));
    EXPECT_EQ(transparent.Spans.front(), (TFloodSpan { 0, 1, 3 })) << "spans end before their right edge";
}

TEST(TKVFloodFill, ALargeRegionNeedsNoRecursion)
{
    // A one-pixel-wide serpentine over 400 x 400 would overflow a recursive fill.
    TKVSpriteBitmap bitmap;
    bitmap.SetSize(400, 400, clWhite);
    // Each odd row is a wall with one gap, at x 399 for y = 1, at x 0 for y = 3, and so on in
    // turn. The fill must therefore cross the full width of each even row to get to the next gap.
    for (int y = 1; y < 400; y += 2)
        for (int x = 0; x < 400; ++x)
            if ((y / 2) % 2 ? x != 0 : x != 399)
                bitmap.ScanLine(y)[x] = 0;
    const TFloodRegion region = TKVFloodFill::FindBorder(bitmap, 0, 0, clBlack);
    EXPECT_EQ(TKVRect::FromQRect(region.Bounds), TKVRect(0, 0, 400, 400));
    // The 200 even rows hold 400 pixels each, and each of the 200 walls adds its gap. The last
    // wall is row 399, so its gap is what takes the bounds down to 400.
    EXPECT_EQ(region.PixelCount(), 200 * 400 + 200);
}

}
