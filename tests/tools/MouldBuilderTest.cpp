// SPDX-License-Identifier: GPL-3.0-or-later
// The jigsaw moulds: pure black cut lines on white that split the picture into
// exactly Cols x Rows closed pieces, each around its cell's centre and within
// the 25-pixel margin a cut piece has, drawn the same way every time.
#include "tools/MouldBuilder.h"

#include "BitmapTestSupport.h"
#include "platform/Exception.h"
#include "tools/BitmapBuilder.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Checks the generated moulds against a table of expected grids and against a second build of
// themselves. Each table row is matched by file name to a spec in the generator's list, and that
// spec's columns, rows and seed feed a fresh build inside the test. Regions grown from the cell
// centres then prove the cut, first one by one and finally by adding up their pixels. The last two
// tests use no table: one covers grids that must be refused, the other the archive entries.
struct MouldCase {
    const char* fileName;
    int cols;
    int rows;
};

class MouldBuilderTest : public ::testing::TestWithParam<MouldCase> {
protected:
    static MouldSpec Find(const QString& fileName)
    {
        for (const MouldSpec& desc : MouldBuilder::Moulds())
            if (desc.fileName == fileName)
                return desc;
        // The ASSERT macros return void and cannot stand in a function with a result, so an
        // unknown name is recorded as a failure and the caller goes on with a default spec.
        ADD_FAILURE() << "no mould " << qPrintable(fileName);
        return {};
    }
};

// The file names and grid sizes the puzzle's size options ask for.
INSTANTIATE_TEST_SUITE_P(Moulds, MouldBuilderTest,
    ::testing::Values(MouldCase { "matrijs1bis.bmp", 3, 4 }, MouldCase { "matrijs2.bmp", 4, 4 },
        MouldCase { "matrijs3.bmp", 4, 5 }, MouldCase { "matrijs4.bmp", 5, 5 }));

TEST_P(MouldBuilderTest, OneClosedPiecePerCell)
{
    const MouldCase& c = GetParam();
    const MouldSpec desc = Find(c.fileName);
    ASSERT_EQ(desc.cols, c.cols);
    ASSERT_EQ(desc.rows, c.rows);
    const QImage mould = MouldBuilder::Build(desc.cols, desc.rows, desc.seed);
    ASSERT_EQ(mould.size(), QSize(300, 280));

    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < mould.height(); ++y)
        for (int x = 0; x < mould.width(); ++x) {
            // qRgb gives alpha 255, so pixels go through Opaque before they are compared with
            // these two colours.
            const QRgb p = Opaque(mould.pixel(x, y));
            ASSERT_TRUE(p == black || p == white) << x << "," << y;
        }

    const int w = 300 / c.cols;
    const int h = 280 / c.rows;
    QSet<QPair<int, int>> claimed;
    int covered = 0;
    for (int col = 1; col <= c.cols; ++col)
        for (int row = 0; row < c.rows; ++row) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            // Columns count from 1 and rows from 0, so only the column is shifted. In the 3 x 4
            // mould a cell is 100 x 70, and cell 1,0 has its centre at 50,35.
            const QPoint centre((col - 1) * w + w / 2, row * h + h / 2);
            const std::vector<QPoint> piece = RegionAt(mould, centre, [&](QRgb p) { return Opaque(p) != black; });
            ASSERT_FALSE(piece.empty()) << "the centre is on a line";
            // For cell 1,0 of the 3 x 4 mould this allows x from -25 to 124 and y from -25 to 94.
            const QRect reach = QRect((col - 1) * w, row * h, w, h).adjusted(-25, -25, 25, 25);
            for (const QPoint p : piece) {
                ASSERT_TRUE(reach.contains(p)) << "piece reaches " << p.x() << "," << p.y();
                ASSERT_FALSE(claimed.contains({ p.x(), p.y() })) << "two cells share one piece";
                claimed.insert({ p.x(), p.y() });
            }
            // A piece keeps most of its cell: knobs and holes only trade edges.
            EXPECT_GT(int(piece.size()), w * h / 2);
            covered += int(piece.size());
        }

    // Nothing but the pieces and their lines: no stray enclosed islands.
    int white_pixels = 0;
    for (int y = 0; y < mould.height(); ++y)
        for (int x = 0; x < mould.width(); ++x)
            white_pixels += Opaque(mould.pixel(x, y)) == white;
    // The claimed set has shown the pieces to be disjoint, so their sizes add up without counting
    // a pixel twice. A white pocket that no centre reaches would leave this sum short.
    EXPECT_EQ(covered, white_pixels);
}

TEST_P(MouldBuilderTest, SameSeedSamePixels)
{
    const MouldSpec desc = Find(GetParam().fileName);
    const QImage first = MouldBuilder::Build(desc.cols, desc.rows, desc.seed);
    EXPECT_EQ(first, MouldBuilder::Build(desc.cols, desc.rows, desc.seed));
    EXPECT_NE(first, MouldBuilder::Build(desc.cols, desc.rows, desc.seed + 1)) << "the seed chooses nothing";
}

TEST(MouldBuilderRules, ImpossibleGridsAreRefused)
{
    // No columns, no rows, a negative count, then cells only 15 pixels wide (300 / 20) or 14 high
    // (280 / 20).
    const QPoint grids[] = { { 0, 4 }, { 3, 0 }, { -1, 2 }, { 20, 4 }, { 4, 20 } };
    for (const QPoint g : grids)
        EXPECT_THROW(MouldBuilder::Build(g.x(), g.y(), 1), ERangeError) << g.x() << "x" << g.y();
}

TEST(MouldBuilderRules, MouldsGoToTheMouldPuzzleArchiveAsBitmaps)
{
    QSet<QString> names;
    for (const BuiltEntry& entry : BitmapBuilder::BuildBitmaps(AssetsDir())) {
        if (!entry.name.startsWith("matrijs"))
            continue;
        names.insert(entry.name);
        EXPECT_EQ(entry.archive, "P1Scen6.KRF");
        const QImage decoded = QImage::fromData(entry.bytes, "BMP");
        // An image that failed to decode has size 0 x 0, so this catches unreadable bytes too.
        EXPECT_EQ(decoded.size(), QSize(300, 280)) << qPrintable(entry.name);
    }
    EXPECT_EQ(names, QSet<QString>({ "matrijs1bis.bmp", "matrijs2.bmp", "matrijs3.bmp", "matrijs4.bmp" }));
}

} // namespace
