// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/PersistentClasses.h"
#include "data/TQuiloFiles.h"
#include "data/TRegionMap.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"
#include "tools/PictureArchive.h"
#include "tools/PictureBuilder.h"
#include "tools/PictureCommands.h"
#include "tools/PicturePalette.h"
#include "tools/PictureRenderer.h"
#include "tools/PictureSheet.h"
#include "tools/PictureSource.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Builds the shipped drawings and checks the results the way the program will use them: as
// bitmaps, as fill points, as loose files and as an archive read back. The fixture builds them
// once and the tests only read that shared list, so none of them depends on another having run.
// Where a test needs the drawing itself or a second build, it reads the source folder again. The
// remaining tests need no pictures and cover the exit codes of the commands and the flood fill
// that the point check relies on.
QString PictureFolder() { return QDir::cleanPath(QStringLiteral(QUILO_TEST_DATA_DIR "/../../../assets/pictures")); }

// The shipped pictures, built once for all the checks below.
class ShippedPictures : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so Pictures() may be called only from the
    // tests of this fixture; outside them the pointer is null.
    static void SetUpTestSuite() { s_pictures = new std::vector<BuiltPicture>(BuildPictures(PictureFolder())); }
    static void TearDownTestSuite()
    {
        delete s_pictures;
        s_pictures = nullptr;
    }
    static const std::vector<BuiltPicture>& Pictures() { return *s_pictures; }

private:
    static std::vector<BuiltPicture>* s_pictures;
};

std::vector<BuiltPicture>* ShippedPictures::s_pictures = nullptr;

// Reads the built bytes through the program's own bitmap class. The conversion to RGB32 gives
// every pixel an alpha of 0xFF, which lets callers compare with full values such as 0xFFFFFFFF.
QImage Decode(const BuiltPicture& picture)
{
    TMemoryStream stream(picture.Bitmap);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

}

TEST_F(ShippedPictures, EveryPictureIsAWellFormedBitmapWithItsChecksum)
{
    ASSERT_FALSE(Pictures().empty());
    for (const BuiltPicture& picture : Pictures()) {
        SCOPED_TRACE(picture.Name.toStdString());
        EXPECT_TRUE(PictureSource::IsValidName(picture.Name));
        // Calculated with zlib, so the stored checksum is not just compared with the code that
        // made it. The inner call with a null buffer returns zlib's starting value.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(picture.Bitmap.constData()),
            uInt(picture.Bitmap.size()));
        // uLong is 64 bits wide on some platforms, hence the cast.
        EXPECT_EQ(picture.Crc32, uint32_t(crc));
        const QImage decoded = Decode(picture);
        ASSERT_EQ(decoded.size(), QSize(PictureRenderer::Width, PictureRenderer::Height));
        // QImage treats images of different formats as unequal, so the outline is brought to the
        // format Decode returns.
        EXPECT_EQ(decoded, picture.Outline.convertToFormat(QImage::Format_RGB32));
    }
}

// The program fills from every point with a border fill on the shipped
// bitmap. Each point must start such a fill in its own region, every region
// a child can hit must hold exactly one point, and the code must be the colour
// the drawing gives that place.
TEST_F(ShippedPictures, PointsCoverEveryRegionOnceWithItsDrawnColour)
{
    const std::vector<PictureSource> sources = PictureSource::LoadFolder(PictureFolder());
    // Sources and pictures are paired by index below, which needs equal counts and the same order;
    // the name check in the loop guards the order.
    ASSERT_EQ(sources.size(), Pictures().size());
    for (size_t i = 0; i < Pictures().size(); ++i) {
        const BuiltPicture& picture = Pictures()[i];
        SCOPED_TRACE(picture.Name.toStdString());
        ASSERT_EQ(sources[i].Name(), picture.Name);
        EXPECT_GE(int(picture.Points.size()), PictureAnalyzer::MinPoints);
        EXPECT_LE(int(picture.Points.size()), PictureAnalyzer::MaxPoints);

        const QImage decoded = Decode(picture);
        const QImage fills = PictureRenderer::RenderFills(sources[i]);
        // Collects the marks of all points, while decoded stays untouched for the colour checks
        // and for the region map.
        QImage marked = decoded;
        for (size_t k = 0; k < picture.Points.size(); ++k) {
            const PicturePoint& p = picture.Points[k];
            ASSERT_TRUE(decoded.rect().contains(p.X, p.Y)) << "point " << k;
            // White is required because the fill starts here and has to find paper, not a line.
            EXPECT_EQ(decoded.pixel(p.X, p.Y), 0xFFFFFFFFu) << "point " << k << " is not on white paper";
            EXPECT_GE(p.Code, PicturePalette::FirstCode);
            EXPECT_LE(p.Code, PicturePalette::LastCode);
            // Looks the colour up again in the fill rendering, so a point that slid into a
            // neighbouring region shows up as a wrong code.
            EXPECT_EQ(p.Code, PicturePalette::NearestCode(fills.pixel(p.X, p.Y))) << "point " << k;
            // Marking with a colour of its own shows whether an earlier point took this region.
            const QRgb mark = 0xFF000000u | QRgb(0x100 + k);
            // The marks run 0xFF000100, 0xFF000101 and so on, so none of them equals the black
            // 0xFF000000 that stops a fill. The returned pixel count must reach the minimum region
            // size.
            EXPECT_GE(FloodFillRegion(marked, QPoint(p.X, p.Y), mark), TRegionMap::MinRegionPixels)
                << "point " << k << " shares its region or sits in a tiny one";
        }
        // The map is made from the unmarked bitmap and its regions are then looked up in the
        // marked one. An interior that is still white was reached by no point.
        const TRegionMap unmarked(decoded);
        for (const TRegion& region : unmarked.Regions()) {
            // Regions too small to hit may stay without a point.
            if (TRegionMap::IsHittable(region)) {
                EXPECT_NE(marked.pixel(region.Interior), 0xFFFFFFFFu)
                    << "no point in the region around " << region.Interior.x() << "," << region.Interior.y();
            }
        }
    }
}

// Reads and renders the whole folder a second time; the same drawings must give identical bytes
// and the same points in the same order.
TEST_F(ShippedPictures, RebuildingGivesTheSameBytes)
{
    const std::vector<BuiltPicture> again = BuildPictures(PictureFolder());
    ASSERT_EQ(again.size(), Pictures().size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].Bitmap, Pictures()[i].Bitmap) << Pictures()[i].Name.toStdString();
        EXPECT_EQ(again[i].Points, Pictures()[i].Points) << Pictures()[i].Name.toStdString();
    }
}

TEST_F(ShippedPictures, FolderAndContactSheetsAreWritten)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    WritePictureFolder(Pictures(), out.path());
    // The sheets go to a subfolder that does not exist yet, so the writer has to create it.
    WriteContactSheets(Pictures(), out.filePath(QStringLiteral("sheets")));
    const BuiltPicture& first = Pictures().front();
    TMemoryStream bitmap;
    bitmap.LoadFromFile(out.filePath(first.Name + QStringLiteral(".bmp")));
    EXPECT_EQ(bitmap.Bytes(), first.Bitmap);
    TMemoryStream points;
    points.LoadFromFile(out.filePath(first.Name + QStringLiteral(".points")));
    const QList<QByteArray> lines = points.Bytes().trimmed().split('\n');
    // trimmed() removes a final line break, which would otherwise give an empty last entry. One
    // line holds the checksum, the others one point each.
    ASSERT_EQ(lines.size(), qsizetype(first.Points.size() + 1));
    // The checksum is written as a signed number: 0xCBF43926, for example, would appear as
    // -873187034.
    EXPECT_EQ(lines[0], "crc32 " + QByteArray::number(int32_t(first.Crc32)));
    EXPECT_EQ(lines[1],
        QByteArray::number(first.Points[0].X) + ' ' + QByteArray::number(first.Points[0].Y) + ' '
            + QByteArray::number(first.Points[0].Code));
    const QImage sheet(out.filePath(QStringLiteral("sheets/sheet.png")));
    // QImage is null when the file is missing or cannot be decoded, so this covers both.
    EXPECT_FALSE(sheet.isNull());
    EXPECT_FALSE(QImage(out.filePath(QStringLiteral("sheets/") + first.Name + QStringLiteral(".png"))).isNull());
}

// The archive is read back the way the program reads it: every picture must
// survive the checksum test and hand out exactly the points it was built with.
TEST_F(ShippedPictures, ArchiveLoadsBackWithEveryPictureAndItsPoints)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString archive = out.filePath(QStringLiteral("Pictures.zip"));
    const QByteArray password("Pw7!x");
    WritePictureArchive(Pictures(), archive, password);

    RegisterPersistentClasses();
    auto files = TKVPersistent::Create<TQuiloFiles>();
    files->LoadFromArchive(TQuiloFiles::lfPictures, archive, password);
    EXPECT_TRUE(files->LoadErrors().isEmpty()) << files->LoadErrors().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(files->ItemCount(), int(Pictures().size()));
    for (const BuiltPicture& picture : Pictures()) {
        SCOPED_TRACE(picture.Name.toStdString());
        int count = 0;
        TQuiloFile::TPoints points {};
        files->GetPicturePoints(picture.Name, count, points);
        // This has to stop the test on a mismatch, since count bounds the indexing of both lists
        // below.
        ASSERT_EQ(count, int(picture.Points.size()));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ((PicturePoint { points[size_t(i)].X, points[size_t(i)].Y, points[size_t(i)].Color }),
                picture.Points[size_t(i)]);
        // Compares the bytes as stored, not just the decoded pixels, so nothing may be rewritten
        // on the way through the archive.
        EXPECT_EQ(files->GetPictureStream(picture.Name)->ReadAll(), picture.Bitmap);
        EXPECT_EQ(files->FileByName(picture.Name)->Kind, picture.Kind);
    }

    // A fresh object, since the first one already holds the pictures. A wrong password must leave
    // it empty and must not throw.
    auto wrongPassword = TKVPersistent::Create<TQuiloFiles>();
    wrongPassword->LoadFromArchive(TQuiloFiles::lfPictures, archive, "other");
    EXPECT_EQ(wrongPassword->ItemCount(), 0);
}

TEST(PictureCommandsTest, RefusesBadArgumentsWithUsageCode)
{
    const struct {
        // A function pointer, so that one table can drive both commands.
        int (*Run)(const QStringList&);
        QStringList Args;
    } cases[] = {
        { RunPicturesCommand, {} },
        { RunPicturesCommand, { QStringLiteral("only-one") } },
        { RunPicturesCommand, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } },
        { RunPicturesCommand, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--pass") } },
        { RunPicturesCommand,
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--colour"), QStringLiteral("x") } },
        { RunSheetCommand, { QStringLiteral("a") } },
        { RunSheetCommand, { QStringLiteral("a"), QStringLiteral("--pass") } },
    };
    // 2 stands for bad arguments: too few or too many names, an option without its value, an
    // unknown option. A failure during the work itself gives 1, as the next test shows.
    for (const auto& c : cases)
        EXPECT_EQ(c.Run(c.Args), 2) << c.Args.join(QLatin1Char(' ')).toStdString();
}

TEST(PictureCommandsTest, MissingSourceFolderFailsWithoutWritingAnArchive)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString archive = out.filePath(QStringLiteral("Pictures.zip"));
    EXPECT_EQ(RunPicturesCommand({ out.filePath(QStringLiteral("missing")), archive }), 1);
    // A failed run must not leave an empty or partial archive behind.
    EXPECT_FALSE(QFile::exists(archive));
}

TEST(FloodFillRegionTest, StopsAtBlackAndIgnoresLinesAndRepeats)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    for (int y = 0; y < 10; ++y)
        image.setPixel(10, y, 0xFF000000u);
    // The black column at x = 10 leaves columns 0 to 9 on the left: 10 x 10 = 100 pixels.
    EXPECT_EQ(FloodFillRegion(image, QPoint(2, 2), 0xFFFE0000u), 100);
    EXPECT_EQ(image.pixel(15, 5), 0xFFFFFFFFu);
    // Filling again with the same colour changes nothing and reports 0, as do a start on the line
    // and one outside the 20-pixel width.
    EXPECT_EQ(FloodFillRegion(image, QPoint(2, 2), 0xFFFE0000u), 0);
    EXPECT_EQ(FloodFillRegion(image, QPoint(10, 4), 0xFFFE0000u), 0);
    EXPECT_EQ(FloodFillRegion(image, QPoint(25, 4), 0xFFFE0000u), 0);
    // The right side has columns 11 to 19, so 9 x 10 = 90 pixels. The full count also shows that
    // the earlier calls left it untouched.
    EXPECT_EQ(FloodFillRegion(image, QPoint(15, 4), 0xFF003CFEu), 90);
}
