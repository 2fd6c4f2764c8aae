/*
 * Checks where a picture lands on a printed page and whether printing reports success. Placement
 * is tested as plain arithmetic on sizes, without a printer; Print is then run against a PDF file
 * in a temporary folder, with a bad path, a null picture and finally a good pair.
 */
#include "platform/TPicturePrinter.h"

#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The enlarged picture goes at the origin when it fits; otherwise the
// largest copy of its shape that fits, below the origin when that leaves a
// fair size and over the whole page when not.
TEST(TPicturePrinterTest, PlacementFitsThePageAndKeepsTheShape)
{
    struct Case {
        QSize picture;
        QSize page;
        QRect expected;
    };
    // Full size is ten times the picture, 3000 by 2800 at (900, 500), which a page of 3900 by 3300
    // holds exactly. A width of 2400 leaves 1500 beside the origin, hence 1500 by 1400. A width of
    // 1000 would leave only 100, so the whole page is used: 800 * 300 / 280 gives 857.
    const Case cases[] = {
        { { 300, 280 }, { 9000, 13000 }, { 900, 500, 3000, 2800 } },
        { { 300, 280 }, { 3900, 3300 }, { 900, 500, 3000, 2800 } },
        { { 300, 280 }, { 2400, 3300 }, { 900, 500, 1500, 1400 } },
        { { 300, 280 }, { 1000, 800 }, { 0, 0, 857, 800 } },
        { { 300, 280 }, { 800, 400 }, { 0, 0, 428, 400 } },
        { { 0, 280 }, { 9000, 13000 }, {} },
        { { 300, 280 }, { 0, 0 }, {} },
    };
    for (const Case& c : cases) {
        const QRect placed = TPicturePrinter::Placement(c.picture, c.page);
        EXPECT_EQ(placed, c.expected) << c.page.width() << "x" << c.page.height();
        // An empty placement has no shape to compare, and its height could make the division below
        // one by zero.
        if (placed.isEmpty())
            continue;
        EXPECT_TRUE(QRect(QPoint(0, 0), c.page).contains(placed));
        EXPECT_NEAR(double(placed.width()) / placed.height(), double(c.picture.width()) / c.picture.height(), 0.01);
    }
}

TEST(TPicturePrinterTest, PrintingIntoAFileThatCannotBeWrittenFails)
{
    QTemporaryDir dir;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    EXPECT_FALSE(TPicturePrinter::Print(picture, printer));
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    EXPECT_FALSE(TPicturePrinter::Print(QImage(), printer)) << "no picture, no page";
    EXPECT_TRUE(TPicturePrinter::Print(picture, printer));
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("out.pdf"))).size(), 0);
}
