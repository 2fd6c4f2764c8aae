// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleCutter.h"

#include "activities/puzzle/TPuzzleGeometry.h"
#include "platform/TColor.h"
#include "sprites/TKVSpriteBitmap.h"

#include <gtest/gtest.h>

namespace {

// Checks the cutting of a picture into puzzle pieces on a small painted picture whose every colour
// is known. The geometry says which rectangle belongs to a cell, CutRect copies it and blackens
// its edge, and UniformColor then looks at the cut piece to tell whether it has one colour.
// Resizing is tested apart, on a plain blue picture. Exact pixel positions matter here, because
// neighbouring pieces overlap by one line.
constexpr TColor Black = TColor(0x000000);
constexpr TColor White = TColor(0xFFFFFF);
constexpr TColor Blue = TColor(0xFE3C00);

// A 300 x 280 picture, white, with cell 2 of a 3x4 puzzle filled blue and one
// green dot inside cell 3.
std::unique_ptr<TKVSpriteBitmap> Picture(const TPuzzleGeometry& g)
{
    auto picture = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, 300, 280), White);
    // The cut rectangle of cell 2 is 101 x 71 from (100, 0), so the blue also covers column 200
    // and row 70, the first lines of cells 3 and 5. Those cells must be judged without that line.
    const QRect blue = g.CutRect(2);
    // QRect's right and bottom are the last pixels inside it, hence the <= in both loops.
    for (int y = blue.top(); y <= blue.bottom(); ++y)
        for (int x = blue.left(); x <= blue.right(); ++x)
            picture->ScanLine(y)[x] = TKVSpriteBitmap::ColorToPixel(Blue);
    const QPoint dot = g.CellOrigin(3) + QPoint(40, 30);
    picture->ScanLine(dot.y())[dot.x()] = TKVSpriteBitmap::ColorToPixel(TColor(0x00E700));
    return picture;
}

TEST(TPuzzleCutterTest, APieceIsItsCellWithTheSharedLineAndABlackEdge)
{
    const TPuzzleGeometry g = TPuzzleGeometry::ForOption(1);
    auto picture = Picture(g);
    // Mark the pixel the pieces 1 and 2 share.
    picture->ScanLine(35)[100] = TKVSpriteBitmap::ColorToPixel(TColor(0x808080));
    // Different colours on both sides of column 100 show a cut that is one pixel off: picture
    // column 99 is column 99 of piece 1, and 101 is column 1 of piece 2.
    picture->ScanLine(35)[99] = TKVSpriteBitmap::ColorToPixel(TColor(0x123456));
    picture->ScanLine(35)[101] = TKVSpriteBitmap::ColorToPixel(TColor(0x654321));
    const auto first = TPuzzleCutter::CutRect(*picture, g.CutRect(1));
    const auto second = TPuzzleCutter::CutRect(*picture, g.CutRect(2));
    ASSERT_EQ(first->Width(), 101);
    ASSERT_EQ(first->Height(), 71);
    EXPECT_EQ(first->GetPixel(99, 35), TColor(0x123456)) << "the cell's own pixels";
    EXPECT_EQ(second->GetPixel(1, 35), TColor(0x654321));
    EXPECT_EQ(first->GetPixel(100, 35), Black) << "the shared line is each piece's edge";
    EXPECT_EQ(second->GetPixel(0, 35), Black);
    for (const QPoint corner : { QPoint(0, 0), QPoint(100, 0), QPoint(0, 70), QPoint(100, 70), QPoint(50, 0) })
        EXPECT_EQ(first->GetPixel(corner.x(), corner.y()), Black) << corner.x() << "," << corner.y();
}

TEST(TPuzzleCutterTest, UniformPiecesAreFoundByTheirInsideOnly)
{
    const TPuzzleGeometry g = TPuzzleGeometry::ForOption(1);
    const auto picture = Picture(g);
    const struct {
        int cell;
        std::optional<TColor> expected;
    } cases[] = {
        { 1, White }, // its right edge touches the blue cell: only the inside counts
        { 2, Blue },
        { 3, std::nullopt }, // one dot makes it mixed
        { 5, White },
    };
    // The pieces are judged after cutting, so each already has its black edge, and that edge must
    // not make a white or blue piece count as mixed.
    for (const auto& c : cases)
        EXPECT_EQ(TPuzzleCutter::UniformColor(*TPuzzleCutter::CutRect(*picture, g.CutRect(c.cell))), c.expected)
            << "cell " << c.cell;
}

TEST(TPuzzleCutterTest, ResizingCutsOrExtendsWithWhite)
{
    // Too wide and too low at once: columns 300 to 319 are dropped and rows 270 to 279 are added,
    // so (299, 269) is the last pixel kept and the one below it the first new one.
    TKVSpriteBitmap picture(TKVRect(0, 0, 320, 270), Blue);
    const auto resized = TPuzzleCutter::Resized(picture, 300, 280);
    EXPECT_EQ(resized->Width(), 300);
    EXPECT_EQ(resized->Height(), 280);
    EXPECT_EQ(resized->GetPixel(299, 269), Blue);
    EXPECT_EQ(resized->GetPixel(299, 270), White);
}

}
