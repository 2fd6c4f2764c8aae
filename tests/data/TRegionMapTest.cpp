// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TRegionMap.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds a line bitmap from rows of text: '#' is line, anything else paper.
QImage FromArt(const std::vector<const char*>& rows)
{
    const int width = int(std::strlen(rows.front()));
    QImage image(width, int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, rows[size_t(y)][x] == '#' ? 0xFF000000u : 0xFFFFFFFFu);
    return image;
}

std::vector<int> SortedSizes(const TRegionMap& map)
{
    std::vector<int> sizes;
    for (const TRegion& region : map.Regions())
        sizes.push_back(region.PixelCount);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

struct ArtCase {
    const char* Title;
    std::vector<const char*> Rows;
    std::vector<int> ExpectedSizes; // ascending
};

class RegionLabelling : public ::testing::TestWithParam<ArtCase> { };

}

TEST_P(RegionLabelling, FindsTheFourConnectedPaperAreas)
{
    const TRegionMap map(FromArt(GetParam().Rows));
    EXPECT_EQ(SortedSizes(map), GetParam().ExpectedSizes);
}

INSTANTIATE_TEST_SUITE_P(Art, RegionLabelling,
    ::testing::Values(ArtCase { "BoxSplitInTwo", { "#######", "#..#..#", "#..#..#", "#######" }, { 4, 4 } },
        // A staircase line touches only at corners, yet a 4-connected fill
        // cannot cross it: the two sides are separate regions.
        ArtCase { "DiagonalLineSeparates", { "#....", ".#...", "..#..", "...#.", "....#" }, { 10, 10 } },
        // Paper touching only at a corner is two regions as well.
        ArtCase { "PaperTouchingAtCornerOnly", { "..##", "..##", "##..", "##.." }, { 4, 4 } },
        ArtCase { "RingAroundAHole", { ".......", ".#####.", ".#...#.", ".#.#.#.", ".#...#.", ".#####.", "......." },
            { 8, 24 } },
        ArtCase { "AllLine", { "###", "###" }, {} }),
    [](const ::testing::TestParamInfo<ArtCase>& info) { return std::string(info.param.Title); });

TEST(TRegionMapTest, LabelsAndDepthsAgreeWithTheRegions)
{
    const TRegionMap map(
        FromArt({ "##########", "#........#", "#........#", "#........#", "#........#", "#........#", "##########" }));
    ASSERT_EQ(map.Regions().size(), 1u);
    const TRegion& box = map.Regions().front();
    EXPECT_EQ(box.Bounds, QRect(1, 1, 8, 5));
    EXPECT_FALSE(box.TouchesEdge);
    EXPECT_EQ(map.LabelAt(0, 0), 0);
    EXPECT_EQ(map.LabelAt(-1, 3), 0);
    EXPECT_EQ(map.LabelAt(10, 3), 0);
    EXPECT_EQ(map.DepthAt(1, 1), 1);
    EXPECT_EQ(map.DepthAt(0, 0), 0);
    // The box is five rows high: its middle row lies three pixels from the lines.
    EXPECT_EQ(box.Depth, 3);
    EXPECT_EQ(box.Interior.y(), 3);
    EXPECT_EQ(map.LabelAt(box.Interior.x(), box.Interior.y()), box.Label);
}

TEST(TRegionMapTest, DepthCountsTheImageEdgeAsBorder)
{
    const TRegionMap map(FromArt({ ".....", ".....", "....." }));
    ASSERT_EQ(map.Regions().size(), 1u);
    EXPECT_TRUE(map.Regions().front().TouchesEdge);
    EXPECT_EQ(map.DepthAt(0, 1), 1);
    EXPECT_EQ(map.Regions().front().Interior, QPoint(1, 1));
    EXPECT_EQ(map.Regions().front().Depth, 2);
}

// A one-pixel-wide corridor that snakes through the whole picture: a fill
// that recursed per pixel would need a stack 40000 calls deep here.
TEST(TRegionMapTest, LongWindingCorridorIsOneRegion)
{
    const int width = 300;
    const int height = 280;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    int paper = 0;
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; ++x, ++paper)
            image.setPixel(x, y, 0xFFFFFFFFu);
        if (y + 1 < height) {
            image.setPixel((y / 2) % 2 == 0 ? width - 1 : 0, y + 1, 0xFFFFFFFFu);
            ++paper;
        }
    }
    const TRegionMap map(image);
    ASSERT_EQ(map.Regions().size(), 1u);
    EXPECT_EQ(map.Regions().front().PixelCount, paper);
    EXPECT_EQ(map.Regions().front().Depth, 1);
}
