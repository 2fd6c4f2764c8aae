// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TDrawingImport.h"

#include "data/TPictureBitmap.h"
#include "data/TRegionMap.h"
#include "data/TUserPictures.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <zlib.h>

namespace {

using TError = TDrawingImport::TError;

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage Decode(const QByteArray& bitmap)
{
    TMemoryStream stream(bitmap);
    TBitmap decoded;
    decoded.LoadFromStream(stream);
    return decoded.Image();
}

bool IsLine(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) == 0; }

// Distance in pixels from P to the nearest line pixel of Image, searched up
// to Limit (Limit + 1 when there is none that close).
double DistanceToLine(const QImage& image, QPoint p, int limit)
{
    double nearest = limit + 1;
    for (int dy = -limit; dy <= limit; ++dy)
        for (int dx = -limit; dx <= limit; ++dx) {
            const int x = p.x() + dx;
            const int y = p.y() + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && IsLine(image, x, y))
                nearest = std::min(nearest, std::hypot(dx, dy));
        }
    return nearest;
}

// What every imported picture promises: a two-tone bitmap of the picture
// size in the shipped format, and exactly one point per white region, deep
// enough for a child to hit, with a colour code a picture may carry.
void ExpectWellFormed(const TDrawingImport::TResult& result)
{
    ASSERT_EQ(result.Error, TError::None);
    const QImage image = Decode(result.Bitmap);
    ASSERT_EQ(image.size(), QSize(TPictureBitmap::Width, TPictureBitmap::Height));
    EXPECT_EQ(TPictureBitmap::Encode(image), result.Bitmap) << "not the format of the program's pictures";
    const TRegionMap map(image);
    EXPECT_EQ(map.Regions().size(), result.Points.size()) << "a white region without a point";
    std::set<int> labels;
    for (const TQuiloPoint& p : result.Points) {
        const int label = map.LabelAt(p.X, p.Y);
        ASSERT_NE(label, 0) << "point " << p.X << "," << p.Y << " lies on a line";
        EXPECT_TRUE(labels.insert(label).second) << "two points in one region at " << p.X << "," << p.Y;
        EXPECT_TRUE(TRegionMap::IsHittable(map.RegionOf(label))) << p.X << "," << p.Y;
        EXPECT_GE(map.DepthAt(p.X, p.Y), TRegionMap::MinRegionDepth);
        EXPECT_TRUE((p.Color >= 1 && p.Color <= 10) || p.Color == 12) << p.Color;
    }
}

// Index of the point in Region (given as a test on the picture's pixels), or -1.
template <typename Inside> int PointIn(const TDrawingImport::TResult& result, Inside inside)
{
    int found = -1;
    for (size_t i = 0; i < result.Points.size(); ++i)
        if (inside(QPointF(result.Points[i].X + 0.5, result.Points[i].Y + 0.5))) {
            EXPECT_EQ(found, -1) << "two points in one shape";
            found = int(i);
        }
    return found;
}

// A drawing 600 x 400 wide, so it is halved and sits in a band of 300 x 200
// starting 40 pixels down the picture.
constexpr double SvgScale = 0.5;
constexpr double SvgTop = 40;

const char* const ThreeShapes = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400" viewBox="0 0 600 400">
  <rect x="30" y="60" width="160" height="260" fill="none" stroke="#000" stroke-width="5"/>
  <circle cx="330" cy="200" r="100" fill="#fff" stroke="#222" stroke-width="5"/>
  <path d="M460 320 L520 80 L580 320 Z" fill="none" stroke="#000" stroke-width="5"/>
</svg>)";

// A box split by a wall with a gap of Gap pixels, drawn anti-aliased in
// dark grey on greyish paper with noise and black specks: a scan of a pencil
// drawing, at the picture's own size so that the gap keeps its width.
QImage ScannedBox(int gap)
{
    QImage image(TPictureBitmap::Width, TPictureBitmap::Height, QImage::Format_RGB32);
    image.fill(QColor(232, 230, 225));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2.5));
    painter.drawRect(QRectF(40.5, 40.5, 220, 200));
    // The wall at x = 150 leaves an opening of Gap pixels from y = 140.
    painter.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(150.5, 40), QPointF(150.5, 140));
    painter.drawLine(QPointF(150.5, 140 + gap), QPointF(150.5, 241));
    painter.end();
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int n = random.bounded(-18, 19);
            image.setPixelColor(x, y,
                QColor(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n, 0, 255),
                    std::clamp(c.blue() + n, 0, 255)));
        }
    // Dirt: single dark pixels and two-pixel specks inside both rooms.
    for (int i = 0; i < 40; ++i) {
        const int x = 60 + random.bounded(70) + (i % 2) * 110;
        const int y = 60 + random.bounded(160);
        image.setPixel(x, y, 0xFF101010u);
        if (i % 3 == 0)
            image.setPixel(x + 1, y, 0xFF101010u);
    }
    return image;
}

}

TEST(TDrawingImportTest, SvgShapesGiveOnePointDeepInsideEach)
{
    const TDrawingImport::TResult result = TDrawingImport::FromBytes(QByteArray(ThreeShapes));
    ExpectWellFormed(result);
    ASSERT_EQ(result.Points.size(), 4u) << "three shapes and the background";
    const QImage image = Decode(result.Bitmap);
    auto toSvg = [](QPointF p) { return QPointF(p.x() / SvgScale, (p.y() - SvgTop) / SvgScale); };
    const struct {
        const char* Shape;
        std::function<bool(QPointF)> Inside; // in the drawing's own units
        int MinDistance; // to the nearest line, in picture pixels
    } shapes[] = {
        { "rectangle", [](QPointF p) { return QRectF(30, 60, 160, 260).contains(p); }, 30 },
        { "circle", [](QPointF p) { return std::hypot(p.x() - 330, p.y() - 200) < 100; }, 40 },
        { "triangle",
            [](QPointF p) {
                QPainterPath path;
                path.addPolygon(QPolygonF({ QPointF(460, 320), QPointF(520, 80), QPointF(580, 320) }));
                return path.contains(p);
            },
            15 },
    };
    std::set<int> shapePoints;
    for (const auto& shape : shapes) {
        const int index = PointIn(result, [&](QPointF p) { return shape.Inside(toSvg(p)); });
        ASSERT_GE(index, 0) << shape.Shape << " has no point";
        shapePoints.insert(index);
        const TQuiloPoint& p = result.Points[size_t(index)];
        EXPECT_GE(DistanceToLine(image, QPoint(p.X, p.Y), shape.MinDistance), shape.MinDistance) << shape.Shape;
        EXPECT_NE(p.Color, 12) << shape.Shape << " should get a paint colour";
    }
    for (size_t i = 0; i < result.Points.size(); ++i)
        if (!shapePoints.count(int(i))) {
            EXPECT_EQ(result.Points[i].Color, 12) << "the background stays white";
        }
    // The margins above and below the fitted drawing are white paper.
    for (int x = 0; x < TPictureBitmap::Width; x += 7) {
        EXPECT_FALSE(IsLine(image, x, 10));
        EXPECT_FALSE(IsLine(image, x, TPictureBitmap::Height - 10));
    }
}

// Gaps of up to two pixels are closed, a door of six is an opening; the
// noise and the specks leave no trace in either room.
TEST(TDrawingImportTest, ScannedLinesCloseSmallGapsAndLoseTheirSpecks)
{
    const struct {
        int Gap;
        bool RoomsApart;
    } cases[] = { { 1, true }, { 2, true }, { 6, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Gap);
        const TDrawingImport::TResult result = TDrawingImport::FromBytes(Png(ScannedBox(c.Gap)));
        ExpectWellFormed(result);
        const QImage image = Decode(result.Bitmap);
        const int left = PointIn(result, [](QPointF p) { return QRectF(42, 42, 107, 197).contains(p); });
        const int right = PointIn(result, [](QPointF p) { return QRectF(152, 42, 107, 197).contains(p); });
        ASSERT_GE(left, 0);
        if (c.RoomsApart) {
            ASSERT_GE(right, 0);
            EXPECT_EQ(result.Points.size(), 3u);
            const TRegionMap map(image);
            const TQuiloPoint& l = result.Points[size_t(left)];
            const TQuiloPoint& r = result.Points[size_t(right)];
            EXPECT_NE(map.LabelAt(l.X, l.Y), map.LabelAt(r.X, r.Y));
            EXPECT_NE(l.Color, r.Color) << "rooms sharing a wall share a colour";
        } else {
            EXPECT_EQ(right, -1) << "one room, one point";
            EXPECT_EQ(result.Points.size(), 2u);
        }
        for (const QRect room : { QRect(46, 46, 100, 190), QRect(156, 46, 100, 190) })
            for (int y = room.top(); y <= room.bottom(); ++y)
                for (int x = room.left(); x <= room.right(); ++x)
                    ASSERT_FALSE(IsLine(image, x, y)) << "a speck at " << x << "," << y;
    }
}

// Every cell of a grid differs in colour from the cells it shares a wall
// with, even where the walls are thick.
TEST(TDrawingImportTest, NeighbouringRegionsGetDifferentColours)
{
    // Ten columns: a colouring that merely took the ten colours in turn
    // would give each cell the colour of the cell above it.
    constexpr int Columns = 10;
    constexpr int Rows = 6;
    constexpr int Cell = 55;
    QImage image(600, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 8));
    for (int c = 0; c <= Columns; ++c)
        painter.drawLine(QPointF(20 + c * Cell, 20), QPointF(20 + c * Cell, 20 + Rows * Cell));
    for (int r = 0; r <= Rows; ++r)
        painter.drawLine(QPointF(20, 20 + r * Cell), QPointF(20 + Columns * Cell, 20 + r * Cell));
    painter.end();
    const TDrawingImport::TResult result = TDrawingImport::FromBytes(Png(image));
    ExpectWellFormed(result);
    // The picture shows the drawing at half size, 15 pixels down.
    std::map<std::pair<int, int>, int> colourOf;
    for (const TQuiloPoint& p : result.Points) {
        const double gx = p.X * 2.0 - 20;
        const double gy = (p.Y - 15) * 2.0 - 20;
        if (gx > 0 && gy > 0 && gx < Columns * Cell && gy < Rows * Cell)
            colourOf[{ int(gx / Cell), int(gy / Cell) }] = p.Color;
    }
    ASSERT_EQ(colourOf.size(), size_t(Columns * Rows));
    for (const auto& [cell, colour] : colourOf) {
        const auto [c, r] = cell;
        if (c + 1 < Columns) {
            EXPECT_NE(colour, (colourOf[{ c + 1, r }])) << c << "," << r;
        }
        if (r + 1 < Rows) {
            EXPECT_NE(colour, (colourOf[{ c, r + 1 }])) << c << "," << r;
        }
    }
}

// Transparent paper counts as white, whatever colour the hidden pixels carry.
TEST(TDrawingImportTest, TransparentPaperIsWhite)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(QPointF(100, 50), 40, 40);
    painter.end();
    const TDrawingImport::TResult result = TDrawingImport::FromBytes(Png(image));
    ExpectWellFormed(result);
    EXPECT_EQ(result.Points.size(), 2u);
    // Fitted to 300 x 150, centred: the circle's middle lands at (150, 140).
    EXPECT_GE(PointIn(result, [](QPointF p) { return std::hypot(p.x() - 150, p.y() - 140) < 55; }), 0);
}

// A PNG whose header claims 10000 x 10000 pixels, followed by a few bytes of
// pixel data: small to store, far too large to decode.
QByteArray HugeHeaderPng()
{
    auto chunk = [](const QByteArray& type, const QByteArray& data) {
        const QByteArray body = type + data;
        uchar length[4];
        uchar crc[4];
        qToBigEndian<quint32>(quint32(data.size()), length);
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc);
        return QByteArray(reinterpret_cast<const char*>(length), 4) + body
            + QByteArray(reinterpret_cast<const char*>(crc), 4);
    };
    uchar header[13] = {};
    qToBigEndian<quint32>(10000, header);
    qToBigEndian<quint32>(10000, header + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", QByteArray(reinterpret_cast<const char*>(header), 13))
        + chunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + chunk("IEND", QByteArray());
}

QImage PhotoLike()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int level = std::clamp(x * 255 / 400 + random.bounded(-30, 31), 0, 255);
            image.setPixel(x, y, qRgb(level, std::clamp(level + y / 4, 0, 255), 255 - level));
        }
    return image;
}

// A photo with a wide even sky over a landscape: the sky passes for paper.
QImage SkyPhoto()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int level = y < 170 ? 205 + random.bounded(-6, 7) : std::clamp((x + y) * 255 / 700, 0, 255);
            image.setPixel(x, y, qRgb(level, level, std::clamp(level + 30, 0, 255)));
        }
    return image;
}

// A dim, even photo (an overcast day) whose greys lie close together.
QImage DimPhoto()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int level = (x - 200) * (x - 200) + (y - 150) * (y - 150) < 60 * 60 ? 40 : 125;
            image.setPixel(x, y, qRgb(level + random.bounded(-15, 16), level, level + 10));
        }
    return image;
}

QImage Blank() // only paper: no lines at all
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 236));
    return image;
}

QImage LineAcross() // a line from edge to edge: two regions, both on the frame
{
    QImage image(300, 280, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(0, 0, 300, 280);
    painter.end();
    return image;
}

QImage FineGrid() // 17 x 17 cells, each large enough to colour
{
    QImage image(300, 280, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 0; i <= 17; ++i) {
        painter.drawLine(QPointF(1 + i * 17.5, 0), QPointF(1 + i * 17.5, 279));
        painter.drawLine(QPointF(0, 1 + i * 16.3), QPointF(299, 1 + i * 16.3));
    }
    painter.end();
    return image;
}

TEST(TDrawingImportTest, RefusesWhatIsNoDrawingWithItsReason)
{
    const struct {
        const char* Title;
        QByteArray Bytes;
        TError Error;
    } cases[] = {
        { "text", QByteArray("just some words, no picture"), TError::NotAnImage },
        { "empty", QByteArray(), TError::NotAnImage },
        { "broken svg", QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><circle"), TError::NotAnImage },
        { "huge png header", HugeHeaderPng(), TError::TooLarge },
        { "huge svg", QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="9000" height="9000">
                                 <circle cx="4500" cy="4500" r="3000" fill="none" stroke="#000"/></svg>)"),
            TError::TooLarge },
        // A photo has no paper to colour on.
        { "photo", Png(PhotoLike()), TError::LooksLikePhoto },
        { "photo with a wide sky", Png(SkyPhoto()), TError::LooksLikePhoto },
        { "dim photo", Png(DimPhoto()), TError::LooksLikePhoto },
        { "blank paper", Png(Blank()), TError::NoRegion },
        { "only background", Png(LineAcross()), TError::NoRegion },
        { "289 cells", Png(FineGrid()), TError::TooManyRegions },
    };
    for (const auto& c : cases) {
        const TDrawingImport::TResult result = TDrawingImport::FromBytes(c.Bytes);
        EXPECT_EQ(result.Error, c.Error) << c.Title;
        EXPECT_TRUE(result.Bitmap.isEmpty()) << c.Title;
        EXPECT_TRUE(result.Points.empty()) << c.Title;
    }
    EXPECT_EQ(TDrawingImport::FromFile(QStringLiteral("/nonexistent/drawing.png")).Error, TError::NotAnImage);
}

// An imported drawing saved as a user picture is read back by the picture
// list like any other, and its bitmap decodes to the picture size.
TEST(TDrawingImportTest, ResultIsReadByThePictureList)
{
    QTemporaryDir dir;
    const QString svgPath = dir.filePath(QStringLiteral("shapes.svg"));
    {
        QFile file(svgPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ThreeShapes);
    }
    const TDrawingImport::TResult result = TDrawingImport::FromFile(svgPath);
    ASSERT_EQ(result.Error, TError::None);
    const QString folder = dir.filePath(QStringLiteral("user"));
    ASSERT_EQ(TUserPictures(folder).Save(QStringLiteral("shapes"), result.Bitmap, result.Points), QString());

    auto files = TKVPersistent::Create<TQuiloFiles>();
    files->LoadUserPictures(folder);
    ASSERT_TRUE(files->LoadErrors().isEmpty()) << files->LoadErrors().join(u'\n').toStdString();
    int count = 0;
    TQuiloFile::TPoints points {};
    files->GetPicturePoints(QStringLiteral("shapes"), count, points);
    ASSERT_EQ(count, int(result.Points.size()));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(points[size_t(i)].X, result.Points[size_t(i)].X);
        EXPECT_EQ(points[size_t(i)].Y, result.Points[size_t(i)].Y);
        EXPECT_EQ(points[size_t(i)].Color, result.Points[size_t(i)].Color);
    }
    TBitmap bitmap;
    bitmap.LoadFromStream(*files->GetPictureStream(QStringLiteral("shapes")));
    EXPECT_EQ(bitmap.Width(), TPictureBitmap::Width);
    EXPECT_EQ(bitmap.Height(), TPictureBitmap::Height);
}
