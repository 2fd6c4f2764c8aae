// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureAnalyzer.h"

#include "data/TRegionMap.h"
#include "platform/Exception.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"
#include "tools/PictureBuilder.h"
#include "tools/PicturePalette.h"
#include "tools/PictureRenderer.h"
#include "tools/PictureSource.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Wraps shape elements in the drawing frame every picture uses.
QByteArray Drawing(const char* shapes, const char* viewBox = "0 0 300 280")
{
    // The shapes inherit the stroke settings from the root element, so a shape has a black outline
    // unless it overrides them, as the Leak case does. The view box is a parameter only so that a
    // wrong one can be tried.
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"") + viewBox
        + "\" stroke=\"#000\" stroke-width=\"2.8\" data-kind=\"simple\">" + shapes + "</svg>";
}

// Four well-sized regions besides the background: red, blue, "any colour" and
// a white eye, plus a white glint too small to hit.
const char* const GoodShapes = R"(
    <rect x="20" y="20" width="120" height="100" fill="#FE0000"/>
    <rect x="160" y="20" width="120" height="100" fill="#003CFE"/>
    <circle cx="80" cy="200" r="50" fill="#808080"/>
    <circle cx="220" cy="200" r="40" fill="#FFFFFF"/>
    <circle cx="220" cy="200" r="3" fill="#FFFFFF"/>
)";

// The same with a fourth coloured region, as a simple picture needs.
const QByteArray BuildableShapes
    = QByteArray(GoodShapes) + R"(<rect x="140" y="245" width="30" height="25" fill="#00E700"/>)";

// Runs the whole path from SVG text to points: the source is parsed, then rendered once as lines
// and once as fills, and the analyzer gets both images. Exceptions pass through to the caller,
// which the refusal tests rely on. The name given here is the one they look for in the message.
std::vector<PicturePoint> AnalyzeSvg(const QByteArray& svg)
{
    const PictureSource source(QStringLiteral("fixture"), svg);
    return PictureAnalyzer::Analyze(
        source.Name(), PictureRenderer::RenderOutline(source), PictureRenderer::RenderFills(source));
}

// One drawing that must be refused. Title becomes part of the test's name, so it may hold only
// letters and digits and must differ from the other titles.
struct RefusalCase {
    const char* Title;
    QByteArray Svg;
    const char* Message; // a part of the expected message
};

// Adds nothing of its own; it only ties the parameter type to the suite name that TEST_P and the
// instantiation below share.
class PictureRefusal : public ::testing::TestWithParam<RefusalCase> { };

}

TEST(PictureAnalyzerTest, GivesOnePointDeepInsideEachRegionWithItsCode)
{
    const QByteArray svg = Drawing(GoodShapes);
    const PictureSource source(QStringLiteral("fixture"), svg);
    const QImage outline = PictureRenderer::RenderOutline(source);
    const std::vector<PicturePoint> points = AnalyzeSvg(svg);

    // Which code lands in the region holding each probe place.
    const struct {
        // A probe is any place inside the wanted region, not the point the analyzer is expected to
        // choose. The eye is probed at 200,200 because the glint sits on its centre at 220,200.
        QPoint Probe;
        int Code;
    } expected[] = {
        { { 80, 70 }, 3 }, // red
        { { 220, 70 }, 1 }, // blue
        { { 80, 200 }, 11 }, // any colour
        { { 200, 200 }, 12 }, // the white eye
        { { 5, 5 }, 12 }, // the background
    };
    // Points and probes are compared by region label in the same line bitmap, so the analyzer may
    // move a point within its region without breaking this test.
    const TRegionMap map(outline);
    // Five points for six white areas: the glint of radius 3 gets none and raises no error.
    ASSERT_EQ(points.size(), std::size(expected));
    for (const auto& e : expected) {
        const int label = map.LabelAt(e.Probe.x(), e.Probe.y());
        int found = 0;
        for (const PicturePoint& p : points)
            if (map.LabelAt(p.X, p.Y) == label) {
                ++found;
                EXPECT_EQ(p.Code, e.Code) << "region at " << e.Probe.x() << "," << e.Probe.y();
                // The point must lie well away from the lines, not merely inside the right region.
                EXPECT_GE(map.DepthAt(p.X, p.Y), TRegionMap::MinRegionDepth);
            }
        // Zero means the region was missed, two that it got a second point.
        EXPECT_EQ(found, 1) << "region at " << e.Probe.x() << "," << e.Probe.y();
    }
    for (const PicturePoint& p : points)
        EXPECT_EQ(outline.pixel(p.X, p.Y), 0xFFFFFFFFu) << "point " << p.X << "," << p.Y << " lies on a line";
}

// The message is examined as well as the type, hence a try block instead of EXPECT_THROW. An
// exception of another type leaves the body and is reported by the test framework as a failure.
TEST_P(PictureRefusal, NamesThePictureAndTheFault)
{
    try {
        AnalyzeSvg(GetParam().Svg);
        FAIL() << "the drawing was accepted";
    } catch (const EInvalidFormat& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("fixture"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().Message))) << e.Message().toStdString();
    }
}

// The region counts in the messages include the background. The single circle gives 2. The grid
// has 7 horizontal lines and 8 vertical ones, so 6 x 7 = 42 cells and the background make 43. The
// thin strip is 5 high, but its outline takes 1.4 from each side and leaves about 2 pixels of
// white. The two tiny regions are coloured, and that is why they are refused where the white glint
// of the good drawing is simply passed over. The lambda at the end names each test after its
// Title.
INSTANTIATE_TEST_SUITE_P(Drawings, PictureRefusal,
    ::testing::Values(
        // The blue square has no outline: in the line bitmap it lies in the
        // same region as the red one around it.
        RefusalCase { "Leak", Drawing(R"(<rect x="20" y="20" width="200" height="200" fill="#FE0000"/>
                       <rect x="60" y="60" width="80" height="80" fill="#003CFE" stroke="none"/>
                       <circle cx="260" cy="40" r="20" fill="#FEFE00"/>
                       <circle cx="260" cy="240" r="20" fill="#FEFE00"/>)"),
            "holds both red and blue" },
        // A gap in an outline joins the inside with the background.
        RefusalCase { "OpenOutline", Drawing(R"(<path d="M40 40 L200 40 L200 200 L40 200 L40 60" fill="#00E700"/>
                       <circle cx="260" cy="40" r="20" fill="#FEFE00"/>
                       <circle cx="260" cy="240" r="20" fill="#FEFE00"/>
                       <circle cx="120" cy="120" r="30" fill="#FE0000"/>)"),
            "holds both" },
        RefusalCase { "TinyColouredRegion", Drawing(R"(<rect x="20" y="20" width="120" height="100" fill="#FE0000"/>
                       <rect x="160" y="20" width="120" height="100" fill="#003CFE"/>
                       <circle cx="80" cy="200" r="50" fill="#00E700"/>
                       <circle cx="220" cy="200" r="5" fill="#FEFE00"/>)"),
            "too small for a child to hit" },
        // Long enough but too thin to hit.
        RefusalCase { "ThinColouredStrip", Drawing(R"(<rect x="20" y="20" width="120" height="100" fill="#FE0000"/>
                       <rect x="160" y="20" width="120" height="100" fill="#003CFE"/>
                       <circle cx="80" cy="200" r="50" fill="#00E700"/>
                       <rect x="160" y="200" width="120" height="5" fill="#FEFE00"/>)"),
            "too small for a child to hit" },
        RefusalCase { "TooFewRegions", Drawing(R"(<circle cx="150" cy="140" r="80" fill="#FE0000"/>)"),
            "has 2 regions to colour" },
        RefusalCase { "TooManyRegions",
            Drawing(R"(<path d="M10 10 H290 M10 40 H290 M10 70 H290 M10 100 H290 M10 130 H290 M10 160 H290 M10 190 H290
                               M10 10 V190 M50 10 V190 M90 10 V190 M130 10 V190 M170 10 V190 M210 10 V190 M250 10 V190 M290 10 V190" fill="none"/>)"),
            "has 43 regions to colour" },
        RefusalCase { "WrongViewBox", Drawing(GoodShapes, "0 0 600 560"), "viewBox" },
        RefusalCase {
            "StyleAttribute", Drawing(R"(<circle cx="150" cy="140" r="80" style="fill:#FE0000"/>)"), "style" },
        RefusalCase { "NotWellFormed",
            QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 280"><circle r="3">)"),
            "not well-formed" }),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.Title); });

TEST(PictureSourceTest, AcceptsOnlyShortLowerCaseNamesWithoutDots)
{
    // A hyphen is allowed inside a name but not at its start. The long name has 25 letters, one of
    // the lengths that are refused.
    const struct {
        const char* Name;
        bool Valid;
    } cases[] = {
        { "cat", true },
        { "teddy_2", true },
        { "fire-engine", true },
        { "", false },
        { "Cat", false },
        { "my.cat", false },
        { "-cat", false },
        { "a b", false },
        { "abcdefghijklmnopqrstuvwxy", false },
        { "k\xc3\xa4tzchen", false },
    };
    for (const auto& c : cases) {
        // The names are decoded as UTF-8 so that the umlaut arrives as one letter and is refused
        // as such, not as two stray bytes.
        EXPECT_EQ(PictureSource::IsValidName(QString::fromUtf8(c.Name)), c.Valid) << c.Name;
        if (!c.Valid) {
            // The drawing is a good one, so the name is the only reason left for the constructor
            // to throw.
            EXPECT_THROW(PictureSource(QString::fromUtf8(c.Name), Drawing(GoodShapes)), EInvalidFormat) << c.Name;
        }
    }
}

// Fills hide the lines they cover, exactly as the coloured drawing shows
// them; black fills stay black in the line bitmap.
TEST(PictureRendererTest, OutlineKeepsHiddenLinesHiddenAndBlackFillsBlack)
{
    // The circles have radius 60 and centres 60 apart, so the blue one covers the red one's right
    // edge. Were that hidden arc drawn, it would cut the blue circle in two and the map would hold
    // four regions instead of three. The black disc adds none.
    const PictureSource source(QStringLiteral("fixture"), Drawing(R"(
        <circle cx="100" cy="140" r="60" fill="#FE0000"/>
        <circle cx="160" cy="140" r="60" fill="#003CFE"/>
        <circle cx="230" cy="60" r="15" fill="#000"/>)"));
    const QImage outline = PictureRenderer::RenderOutline(source);
    const TRegionMap map(outline);
    // Background, the visible part of the red circle, the blue circle.
    EXPECT_EQ(map.Regions().size(), 3u);
    EXPECT_EQ(outline.pixel(230, 60), 0xFF000000u);
    // Inside the red circle: a coloured fill must come out as white paper in the line bitmap.
    EXPECT_EQ(outline.pixel(70, 140), 0xFFFFFFFFu);
    for (int y = 0; y < outline.height(); ++y)
        for (int x = 0; x < outline.width(); ++x) {
            // Only the two pure colours may occur; a smoothed edge would leave greys that are
            // neither line nor paper.
            const QRgb p = outline.pixel(x, y);
            ASSERT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << x << "," << y;
        }
    // The fill rendering shows no lines: the red circle's edge under the blue one is blue.
    const QImage fills = PictureRenderer::RenderFills(source);
    // 160,140 is both the rightmost point of the red circle's edge (100 + 60) and the centre of
    // the blue one.
    EXPECT_EQ(PicturePalette::NearestCode(fills.pixel(160, 140)), 1);
    // The red circle's top is at y = 80, so this place lies just inside it and outside the blue
    // circle.
    EXPECT_EQ(PicturePalette::NearestCode(fills.pixel(100, 82)), 3);
}

TEST(PictureRendererTest, LinesAreTwoToThreePixelsWide)
{
    const PictureSource source(QStringLiteral("fixture"), Drawing(R"(
        <rect x="40" y="40" width="220" height="200" fill="#FE0000"/>)"));
    const QImage outline = PictureRenderer::RenderOutline(source);
    // The left edge is centred on x = 40 and 2.8 wide, so it runs from 38.6 to 41.4. The scan from
    // 30 to 49 meets that edge alone, and the three rows keep clear of the corners at y = 40 and
    // 240.
    for (int y : { 80, 140, 200 }) {
        int width = 0;
        for (int x = 30; x < 50; ++x)
            width += outline.pixel(x, y) == 0xFF000000u;
        EXPECT_GE(width, 2) << "row " << y;
        EXPECT_LE(width, 3) << "row " << y;
    }
}

// Uses the drawing with the extra green region, because BuildPicture needs enough coloured regions
// for a simple picture.
TEST(PictureRendererTest, BitmapBytesAreStableAndDecodeToTheSamePixels)
{
    const PictureSource source(QStringLiteral("fixture"), Drawing(BuildableShapes.constData()));
    const BuiltPicture first = BuildPicture(source);
    // The second build starts from a new source object, so nothing kept in the first one can make
    // the results agree.
    const BuiltPicture second
        = BuildPicture(PictureSource(QStringLiteral("fixture"), Drawing(BuildableShapes.constData())));
    EXPECT_EQ(first.Bitmap, second.Bitmap);
    EXPECT_EQ(first.Crc32, second.Crc32);
    EXPECT_EQ(first.Points, second.Points);

    // 54 bytes are the two BMP headers, 14 for the file and 40 for the image; a real picture must
    // have pixel data after them.
    ASSERT_GT(first.Bitmap.size(), 54);
    EXPECT_EQ(first.Bitmap.left(2), QByteArray("BM"));
    TMemoryStream stream(first.Bitmap);
    TBitmap decoded;
    decoded.LoadFromStream(stream);
    ASSERT_EQ(decoded.Width(), PictureRenderer::Width);
    ASSERT_EQ(decoded.Height(), PictureRenderer::Height);
    // The masks drop the alpha byte, so only red, green and blue have to agree.
    for (int y = 0; y < decoded.Height(); ++y)
        for (int x = 0; x < decoded.Width(); ++x)
            ASSERT_EQ(decoded.Image().pixel(x, y) & 0xFFFFFFu, first.Outline.pixel(x, y) & 0xFFFFFFu) << x << "," << y;
}

TEST(PictureRendererTest, Crc32IsTheZipChecksum)
{
    // The standard check values of the ZIP CRC-32.
    EXPECT_EQ(PictureRenderer::Crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(PictureRenderer::Crc32(QByteArray()), 0u);
}
