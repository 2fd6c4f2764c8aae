// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TPicturePrinter.h"

#include "tests/platform/PdfPageSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A line drawing as the editor prints it: one-pixel black lines on white, a
// red region and a one-pixel checker, the pattern a blur shows first.
QImage LinePicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < size.width(); x += 9)
        for (int y = 0; y < size.height(); ++y)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 0; y < size.height(); y += 13)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 40; y < 80; ++y)
        for (int x = 40; x < 80; ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(0xFF, 0, 0) : qRgb(0, 0, 0));
    return picture;
}

}

// The picture stands centred inside the margin, each pixel a whole square of
// printer pixels, as large as that allows; a picture too large for the page
// shrinks to fit; no room gives nothing.
TEST(TPicturePrinterTest, PlacementCentresTheLargestWholeEnlargementInsideTheMargin)
{
    struct Case {
        QSize picture;
        QSize printable;
        int resolution;
        QRect expected;
    };
    // At 1200 dots to the inch the margin is 236 printer pixels; at 100, 20.
    const Case cases[] = {
        { { 300, 280 }, { 9583, 13699 }, 1200, { 291, 2649, 9000, 8400 } }, // A4 upright: 30 times
        { { 300, 280 }, { 13699, 9583 }, 1200, { 2049, 311, 9600, 8960 } }, // A4 turned: 32 times
        { { 300, 280 }, { 1000, 800 }, 100, { 200, 120, 600, 560 } },
        { { 3000, 2800 }, { 1000, 800 }, 100, { 93, 20, 814, 760 } },
        { { 0, 280 }, { 9583, 13699 }, 1200, {} },
        { { 300, 280 }, { 0, 0 }, 1200, {} },
        { { 300, 280 }, { 400, 300 }, 1200, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " on "
                                        << c.printable.width() << "x" << c.printable.height());
        const QRect placed = TPicturePrinter::Placement(c.picture, c.printable, c.resolution);
        EXPECT_EQ(placed, c.expected);
        if (placed.isEmpty())
            continue;
        const int margin = int(std::lround(TPicturePrinter::MarginMm / 25.4 * c.resolution));
        EXPECT_TRUE(QRect(QPoint(0, 0), c.printable).adjusted(margin, margin, -margin, -margin).contains(placed));
        EXPECT_LE(std::abs(placed.left() - (c.printable.width() - placed.right() - 1)), 1);
        EXPECT_LE(std::abs(placed.top() - (c.printable.height() - placed.bottom() - 1)), 1);
        EXPECT_NEAR(double(placed.width()) / placed.height(), double(c.picture.width()) / c.picture.height(), 0.01);
    }
}

// A wide picture turns an upright page, a tall one turns a turned page back,
// and a square one, as large either way, leaves the page as it was.
TEST(TPicturePrinterTest, TheOrientationIsTheOneThatPrintsThePictureLargest)
{
    struct Case {
        QSize picture;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation from;
        QPageLayout::Orientation expected;
    };
    const Case cases[] = {
        { { 300, 280 }, QPageSize::A4, QPageLayout::Portrait, QPageLayout::Landscape },
        { { 300, 280 }, QPageSize::Letter, QPageLayout::Portrait, QPageLayout::Landscape },
        { { 200, 300 }, QPageSize::A4, QPageLayout::Landscape, QPageLayout::Portrait },
        { { 200, 300 }, QPageSize::Letter, QPageLayout::Portrait, QPageLayout::Portrait },
        { { 300, 300 }, QPageSize::A4, QPageLayout::Portrait, QPageLayout::Portrait },
        { { 300, 300 }, QPageSize::A4, QPageLayout::Landscape, QPageLayout::Landscape },
    };
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(c.paper));
        printer.setPageOrientation(c.from);
        TPicturePrinter::ChooseOrientation(printer, c.picture);
        EXPECT_EQ(printer.pageLayout().orientation(), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " on " << int(c.paper);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.paper);
    }
}

// Printed into a PDF on A4 and on Letter, a wide and a tall line picture
// come back from the file centred on the page, filling it up to the margin,
// on a page turned their way, and with every pixel a sharp block of its own
// colour: no grey between the lines.
TEST(TPicturePrinterTest, APrintedPageShowsThePictureCentredLargeAndSharp)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        << "pdftoppm (poppler-utils) is installed by scripts/setup.sh";
    QTemporaryDir dir;
    struct Case {
        QPageSize::PageSizeId paper;
        QSize picture;
        bool landscape;
    };
    const Case cases[] = {
        { QPageSize::A4, { 300, 280 }, true },
        { QPageSize::Letter, { 300, 280 }, true },
        { QPageSize::A4, { 200, 300 }, false },
        { QPageSize::Letter, { 200, 300 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.paper) << " " << c.picture.width() << "x" << c.picture.height());
        const QImage picture = LinePicture(c.picture);
        const QString pdf = dir.filePath(QStringLiteral("page%1-%2.pdf").arg(int(c.paper)).arg(c.picture.width()));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(c.paper));
        TPicturePrinter::ChooseOrientation(printer, picture.size());
        ASSERT_TRUE(TPicturePrinter::Print(picture, printer));

        // Read back where one picture pixel is four page pixels: poppler then
        // copies pixels without blending, so any grey comes from the file.
        const int resolution = printer.resolution();
        const QRect printable = printer.pageLayout().paintRectPixels(resolution);
        const QRect full = printer.pageLayout().fullRectPixels(resolution);
        const QRect placed = TPicturePrinter::Placement(picture.size(), printable.size(), resolution);
        const int factor = placed.width() / picture.width();
        ASSERT_GE(factor, 20) << "a colouring sheet, not a stamp";
        const double dpi = 4.0 * resolution / factor;
        const QImage page = PdfPage(pdf, dpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.width() > page.height(), c.landscape);
        const double scale = dpi / resolution;
        EXPECT_NEAR(page.width(), full.width() * scale, 1.0);

        // Centred on the paper, filling the room inside the margin up to less
        // than one more enlargement step.
        const QRect ink = InkBounds(page);
        EXPECT_NEAR(ink.center().x(), page.width() / 2.0, 2.0);
        EXPECT_NEAR(ink.center().y(), page.height() / 2.0, 2.0);
        const double margin = TPicturePrinter::MarginMm / 25.4 * dpi;
        const double roomWidth = printable.width() * scale - 2 * margin;
        const double roomHeight = printable.height() * scale - 2 * margin;
        EXPECT_LE(ink.width(), roomWidth + 1);
        EXPECT_LE(ink.height(), roomHeight + 1);
        // One step more adds a picture's width (or height) of printer pixels.
        EXPECT_TRUE(roomWidth - ink.width() < picture.width() * scale + 1
            || roomHeight - ink.height() < picture.height() * scale + 1)
            << "one more step would still fit";
        EXPECT_NEAR(ink.width(), 4.0 * picture.width(), 2.0);
        EXPECT_NEAR(ink.height(), 4.0 * picture.height(), 2.0);

        // Each picture pixel comes back as its own colour at its own place,
        // and inside the edge no pixel has a colour the picture lacks.
        const QSet<QRgb> colours { qRgb(0, 0, 0), qRgb(0xFF, 0xFF, 0xFF), qRgb(0xFF, 0, 0) };
        int foreign = 0;
        for (int y = ink.top() + 2; y < ink.bottom() - 1; ++y)
            for (int x = ink.left() + 2; x < ink.right() - 1; ++x)
                foreign += colours.contains(page.pixel(x, y) | 0xFF000000) ? 0 : 1;
        EXPECT_EQ(foreign, 0) << "blended or compressed pixels";
        const QPointF corner = QPointF(printable.topLeft() - full.topLeft() + placed.topLeft()) * scale;
        int wrong = 0;
        for (int y = 1; y < picture.height() - 1; ++y)
            for (int x = 1; x < picture.width() - 1; ++x) {
                const QPoint at = (corner + QPointF(4 * x + 2, 4 * y + 2)).toPoint();
                wrong += page.pixel(at) == picture.pixel(x, y) ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0);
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

// The dialog opens with Print focused, so Return and Space print, and it
// proposes a file that does not exist yet, so a second print of the same
// picture asks no question that hides behind the form or has no focus.
TEST(TPicturePrinterTest, TheDialogFocusesPrintAndProposesANewFile)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QString oldCurrent = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(home.path());
    for (const QString& taken : { QStringLiteral("duck.pdf"), QStringLiteral("duck 2.pdf") }) {
        QFile file(home.filePath(taken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString focused;
    QString proposed;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        if (auto* button = qobject_cast<QPushButton*>(dialog->focusWidget()))
            focused = button->text().remove(QLatin1Char('&'));
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            proposed = edit->text();
        dialog->close();
    });
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("duck"));
    EXPECT_FALSE(TPicturePrinter::ExecuteDialog(printer, nullptr));
    QDir::setCurrent(oldCurrent);
    qputenv("HOME", oldHome);
    EXPECT_EQ(focused, QStringLiteral("Print"));
    EXPECT_EQ(printer.docName(), QStringLiteral("duck 3"));
    // On X the dialog adds "<document name>.pdf" to the folder it proposes.
    if (proposed.endsWith(QLatin1Char('/')))
        proposed += printer.docName() + QStringLiteral(".pdf");
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), QFileInfo(home.path()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(proposed)) << proposed.toStdString();
}
