// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor pictures: the table gives each program cursor number its
// resource name and hot spot, and every encoded PNG carries that hot spot on
// a visible part of the picture.
#include "BitmapTestSupport.h"
#include "platform/Exception.h"
#include "tools/CursorBuilder.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

TEST(BitmapCursorTest, TableNamesTheProgramsCursors)
{
    const std::vector<CursorSpec> descs = CursorBuilder::LoadTable(AssetsDir() + "/cursors/cursors.tsv");
    QMap<int, QString> names;
    for (const CursorSpec& desc : descs)
        names.insert(desc.number, desc.resource);
    const QMap<int, QString> expected { { 1, "kescursor2" }, { 2, "kescursor3" }, { 3, "kescursor1" }, { 100, "hand" },
        { 101, "handneen" }, { 102, "wachtmuis" }, { 103, "hamer" }, { 104, "borstel2" } };
    EXPECT_EQ(names, expected);
}

TEST(BitmapCursorTest, EveryCursorKeepsItsHotSpotOnThePicture)
{
    const std::vector<CursorSpec> descs = CursorBuilder::LoadTable(AssetsDir() + "/cursors/cursors.tsv");
    const std::vector<BuiltEntry> entries = CursorBuilder::BuildCursors(AssetsDir());
    ASSERT_EQ(entries.size(), descs.size());
    for (size_t i = 0; i < descs.size(); ++i) {
        SCOPED_TRACE(qPrintable(descs[i].resource));
        EXPECT_EQ(entries[i].archive, "P1Scenall.KRF");
        EXPECT_EQ(entries[i].name, descs[i].resource + ".png");
        const QImage image = QImage::fromData(entries[i].bytes, "PNG");
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(CursorBuilder::HotSpot(image), descs[i].hotSpot);
        // The point that clicks must be on the drawing, not in thin air.
        int visible = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p = descs[i].hotSpot + QPoint(dx, dy);
                if (image.rect().contains(p) && qAlpha(image.pixel(p)) > 128)
                    ++visible;
            }
        EXPECT_GT(visible, 0);
    }
}

TEST(BitmapCursorTest, RefusesMalformedTableRows)
{
    const QByteArray rows[] = {
        "1\thand\thand.svg\t2", // missing column
        "x\thand\thand.svg\t2\t2", // number not a number
        "1\thand\thand.svg\t32\t2", // hot spot outside 32 x 32
        "1\thand\thand.svg\t-1\t2", // negative hot spot
        "1\t\thand.svg\t2\t2", // no resource name
        "1\thand\tsub/hand.svg\t2\t2", // folder in the source name
        "1\ta\ta.svg\t2\t2\n1\tb\tb.svg\t2\t2", // number twice
    };
    for (const QByteArray& row : rows)
        EXPECT_THROW(CursorBuilder::ParseTable(row), EInvalidFormat) << row.constData();
}

TEST(BitmapCursorTest, HotSpotSurvivesEncoding)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const QPoint hot : { QPoint(0, 0), QPoint(31, 31), QPoint(7, 19) }) {
        const QImage back = QImage::fromData(CursorBuilder::EncodePng(image, hot), "PNG");
        EXPECT_EQ(CursorBuilder::HotSpot(back), hot);
    }
}

} // namespace
