// SPDX-License-Identifier: GPL-3.0-or-later
// The UI bitmaps: each manifest row renders at its size, the colours the
// program keys on come out exact, the bitmap files are valid and the build is
// repeatable. A few inline SVGs pin the edge rules on their own.
#include "tools/BitmapBuilder.h"

#include "BitmapTestSupport.h"
#include "platform/Exception.h"
#include "tools/MouldBuilder.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// qRgb sets the alpha byte to 255, so pixels go through Opaque before they are compared with
// these.
const QRgb Key = qRgb(255, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Black = qRgb(0, 0, 0);

// The twelve fixed colours of the paint pots.
const QList<QRgb> PotColours = { 0x003CFE, 0xFEFE00, 0xFE0000, 0x008E00, 0xFE9600, 0x925500, 0x38B2FE, 0x00E700,
    0xFEC7C7, 0xB6B6B6, 0x808080, 0xFFFFFF };

// Builds a spec for the inline SVG tests. Size, exact colours and avoided colours vary; the
// background is always the magenta key.
BitmapSpec Desc(int w, int h, QList<QRgb> exact = {}, QList<QRgb> avoid = {})
{
    BitmapSpec desc;
    desc.fileName = "t.bmp";
    desc.svgName = "t.svg";
    desc.archives = { "P1Scenall.KRF" };
    desc.width = w;
    desc.height = h;
    desc.transparency = BitmapSpec::Transparency::Key;
    desc.key = Key;
    desc.matte = qRgb(128, 128, 128);
    desc.exact = exact;
    desc.avoid = avoid;
    return desc;
}

// The view box equals the size, so one SVG unit is one pixel and coordinates in the body can be
// read as pixel positions. The body is joined on after arg() has run, so a percent sign in it is
// left alone.
QByteArray Svg(int w, int h, const QByteArray& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2' viewBox='0 0 %1 %2'>")
               .arg(w)
               .arg(h)
               .toUtf8()
        + body + "</svg>";
}

// Collects each colour once, with alpha evened out by Opaque, so entries can be matched against
// qRgb values.
QSet<QRgb> Colours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(Opaque(image.pixel(x, y)));
    return colours;
}

// Every pixel touching an exact colour must be that colour, the key or one of
// the source's own colours: a blend there would survive a recolouring.
void ExpectCrispAround(const QImage& image, const BitmapSpec& desc, const QList<QRgb>& palette)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!desc.exact.contains(Opaque(image.pixel(x, y))))
                continue;
            // The three by three block includes the pixel itself, so an exact colour must also
            // occur in the source's palette. At the image border the missing neighbours are
            // skipped.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint n(x + dx, y + dy);
                    if (!image.rect().contains(n))
                        continue;
                    const QRgb c = Opaque(image.pixel(n));
                    // A failed ASSERT leaves only this helper, so one bad image reports its first
                    // blended pixel and the calling test goes on to the next image.
                    ASSERT_TRUE(c == desc.key || palette.contains(c))
                        << "blended pixel " << std::hex << c << " at " << std::dec << n.x() << "," << n.y();
                }
        }
}

class BitmapBuilderTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, because each test needs the same rendered images. The three
    // lists grow in step: index i stands for the same manifest row in all of them.
    static void SetUpTestSuite()
    {
        const QString dir = AssetsDir() + "/bitmaps";
        descs = BitmapManifest::Load(dir + "/manifest.tsv");
        for (const BitmapSpec& desc : descs) {
            QFile file(dir + "/" + desc.svgName);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(desc.svgName);
            sources.push_back(file.readAll());
            images.push_back(BitmapBuilder::Render(desc, sources.back()));
        }
    }
    static void TearDownTestSuite()
    {
        descs.clear();
        sources.clear();
        images.clear();
    }
    // Returns -1 after recording a failure that does not stop the test. Callers must check for it
    // before casting to size_t, where -1 would become a huge index.
    static int Index(const QString& fileName)
    {
        for (size_t i = 0; i < descs.size(); ++i)
            if (descs[i].fileName == fileName)
                return int(i);
        ADD_FAILURE() << "no " << qPrintable(fileName);
        return -1;
    }

    static inline std::vector<BitmapSpec> descs;
    static inline std::vector<QByteArray> sources;
    static inline std::vector<QImage> images;
};

TEST_F(BitmapBuilderTest, EveryBitmapHasItsSizeAndKeyRules)
{
    ASSERT_FALSE(descs.empty());
    for (size_t i = 0; i < descs.size(); ++i) {
        const BitmapSpec& desc = descs[i];
        const QImage& image = images[i];
        SCOPED_TRACE(qPrintable(desc.fileName));
        EXPECT_EQ(image.size(), QSize(desc.width, desc.height));
        const QSet<QRgb> colours = Colours(image);
        // Avoided colours may not occur at all, while each exact colour must be present; a colour
        // that was lost in rendering would otherwise go unnoticed.
        for (QRgb avoided : desc.avoid)
            EXPECT_FALSE(colours.contains(avoided)) << std::hex << avoided;
        for (QRgb exact : desc.exact)
            EXPECT_TRUE(colours.contains(exact)) << "no area of " << std::hex << exact;
        switch (desc.transparency) {
        case BitmapSpec::Transparency::Key:
            EXPECT_EQ(Opaque(image.pixel(0, 0)), desc.key);
            break;
        // The corner pixel alone may have the key colour. One more pixel of it elsewhere in the
        // drawing would bring the count to 2, and that spot would count as transparent too.
        case BitmapSpec::Transparency::UniqueCorner: {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += Opaque(image.pixel(x, y)) == desc.key;
            EXPECT_EQ(Opaque(image.pixel(0, 0)), desc.key);
            EXPECT_EQ(count, 1);
            break;
        }
        case BitmapSpec::Transparency::None:
            break;
        }
        // The palette comes from the SVG source and not from the image, so a blend made in
        // rendering cannot pass as one of the drawing's own colours.
        if (!desc.exact.isEmpty())
            ExpectCrispAround(image, desc, BitmapBuilder::SvgPalette(sources[i]));
    }
}

TEST_F(BitmapBuilderTest, PaintPotHasTwoClosedPaintRegions)
{
    const int i = Index("verfpot.bmp");
    ASSERT_GE(i, 0);
    const QImage& pot = images[size_t(i)];
    // The editor fills these two regions with a hatch (border black); each must
    // be paint and must not leak out of the pot.
    for (const QPoint start : { QPoint(26, 7), QPoint(26, 19) }) {
        SCOPED_TRACE(start.y());
        EXPECT_EQ(Opaque(pot.pixel(start)), Red);
        // The region spreads over everything that is not black, the key colour included. A gap in
        // the black outline therefore lets it run into the background, where the key check below
        // catches it.
        const std::vector<QPoint> region = RegionAt(pot, start, [](QRgb c) { return Opaque(c) != Black; });
        ASSERT_FALSE(region.empty());
        for (const QPoint p : region) {
            ASSERT_NE(Opaque(pot.pixel(p)), Key) << p.x() << "," << p.y();
            ASSERT_TRUE(p.x() > 0 && p.y() > 0 && p.x() < pot.width() - 1 && p.y() < pot.height() - 1);
        }
    }
    // Both regions could pass the checks above and still be joined. If the black line between them
    // had a gap, the region from (26, 7) would also contain (26, 19).
    const std::vector<QPoint> top = RegionAt(pot, { 26, 7 }, [](QRgb c) { return Opaque(c) != Black; });
    EXPECT_EQ(std::count(top.begin(), top.end(), QPoint(26, 19)), 0) << "the two paint regions are one";
}

TEST_F(BitmapBuilderTest, BrushCarriesNoPotColour)
{
    // The brush swaps one pot colour for the next, so any other pixel that
    // happened to have a pot colour would change with it.
    const int i = Index("borstelplus.bmp");
    ASSERT_GE(i, 0);
    const QSet<QRgb> colours = Colours(images[size_t(i)]);
    EXPECT_TRUE(colours.contains(Red));
    // The list has no alpha byte, so it is added to match the collected colours. The brush's red
    // is 0xFF0000 and the pot's is 0xFE0000, one step apart, which is why red can be required and
    // the pot colours forbidden together.
    for (QRgb colour : PotColours)
        EXPECT_FALSE(colours.contains(0xFF000000u | colour)) << std::hex << colour;
}

TEST_F(BitmapBuilderTest, KangarooCoatIsOneBrown)
{
    // Recolouring the brown coat to green or red must recolour the whole coat:
    // it is one exact brown that covers much of the animal, with no blend of
    // it left at its edges, and a face drawn in black and white.
    const int i = Index("kangoeroe2.bmp");
    ASSERT_GE(i, 0);
    const QImage& kangaroo = images[size_t(i)];
    const QRgb coat = qRgb(0x92, 0x55, 0x00);
    int coatPixels = 0, animalPixels = 0;
    for (int y = 0; y < kangaroo.height(); ++y)
        for (int x = 0; x < kangaroo.width(); ++x) {
            const QRgb pixel = Opaque(kangaroo.pixel(x, y));
            animalPixels += pixel != Key ? 1 : 0;
            coatPixels += pixel == coat ? 1 : 0;
        }
    EXPECT_GT(coatPixels * 5, animalPixels * 2);
    const QSet<QRgb> colours = Colours(kangaroo);
    EXPECT_TRUE(colours.contains(Black));
    EXPECT_TRUE(colours.contains(qRgb(255, 255, 255))) << "the eye";
    for (QRgb colour : colours) {
        if (colour != coat) {
            EXPECT_GT(std::abs(qRed(colour) - 0x92) + std::abs(qGreen(colour) - 0x55) + std::abs(qBlue(colour)), 24)
                << "a blend of the coat: " << std::hex << colour;
        }
    }
}

TEST_F(BitmapBuilderTest, TimeBadgeBoardLiesOnTheBear)
{
    // The program paints the time on (31,95)-(111,131); the bear must be
    // opaque there and around it so the board never shows a hole.
    const int i = Index("beertje.bmp");
    ASSERT_GE(i, 0);
    const QImage& bear = images[size_t(i)];
    // Starts three pixels outside the board at (28, 92) and ends at (113, 133), both included.
    for (int y = 92; y < 134; ++y)
        for (int x = 28; x < 114; ++x)
            ASSERT_NE(Opaque(bear.pixel(x, y)), Key) << x << "," << y;
}

TEST(BitmapBuilderRules, ExactColourGetsNoBlendedEdge)
{
    const BitmapSpec desc = Desc(40, 40, { Red });
    // The stroke is centred on the radius, so red reaches to 12.5 and black from there to 15.5.
    // That leaves the centre red and the corners of the square empty.
    const QByteArray svg
        = Svg(40, 40, "<circle cx='20' cy='20' r='14' fill='#ff0000' stroke='#000000' stroke-width='3'/>");
    const QImage image = BitmapBuilder::Render(desc, svg);
    const QSet<QRgb> colours = Colours(image);
    // Without any red the neighbour check below would have nothing to look at and would pass.
    EXPECT_TRUE(colours.contains(Red));
    // The soft rendering has dark reds along the outline; none may remain
    // next to the paint.
    ExpectCrispAround(image, desc, BitmapBuilder::SvgPalette(svg));
    EXPECT_EQ(Opaque(image.pixel(0, 0)), Key);
    EXPECT_EQ(Opaque(image.pixel(20, 20)), Red);
}

TEST(BitmapBuilderRules, ReservedColoursAreNudgedAway)
{
    struct Case {
        const char* what;
        QByteArray fill;
        QList<QRgb> exact;
        QList<QRgb> avoid;
        QRgb reserved;
    };
    // The first case has no avoid list: the key colour is reserved by itself, since art drawn in
    // it would turn transparent.
    const Case cases[] = {
        { "art in the key colour", "#ff00ff", {}, {}, Key },
        { "avoided colour", "#a6a6a6", {}, { qRgb(0xA6, 0xA6, 0xA6) }, qRgb(0xA6, 0xA6, 0xA6) },
        { "white avoided", "#ffffff", {}, { qRgb(255, 255, 255) }, qRgb(255, 255, 255) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = BitmapBuilder::Render(Desc(20, 20, c.exact, c.avoid),
            Svg(20, 20, "<rect x='4' y='4' width='12' height='12' fill='" + c.fill + "'/>"));
        // The middle of the rectangle, which spans 4 to 16. The differences of the three channels
        // may add up to at most 1; white, for example, can only step down, as to (254, 255, 255).
        const QRgb inner = Opaque(image.pixel(10, 10));
        EXPECT_NE(inner, c.reserved);
        // Still looks the same: one step on one channel.
        EXPECT_LE(std::abs(qRed(inner) - qRed(c.reserved)) + std::abs(qGreen(inner) - qGreen(c.reserved))
                + std::abs(qBlue(inner) - qBlue(c.reserved)),
            1);
        // Only the art is moved off the reserved colour. The background must stay exactly on the
        // key, even when the art was drawn in that same magenta.
        EXPECT_EQ(Opaque(image.pixel(0, 0)), Key);
    }
}

TEST(BitmapBuilderRules, UnreadableSvgIsRefused)
{
    // Broken XML must raise an error instead of giving a blank image.
    EXPECT_THROW(BitmapBuilder::Render(Desc(10, 10), "<svg this is not xml"), EInvalidFormat);
}

TEST(BitmapBuilderRules, EncodesA24BitBitmapThatReadsBack)
{
    // Widths 1, 2, 3 and 4 cover every row padding.
    for (int w = 1; w <= 4; ++w) {
        SCOPED_TRACE(w);
        QImage image(w, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb(10 * x + 1, 20 * y + 2, 7 * x + 3 * y + 3));
        const QByteArray bytes = BitmapBuilder::EncodeBmp24(image);
        // Rounds a row up to a multiple of four bytes: widths 1 to 4 need 3, 6, 9 and 12 bytes and
        // take 4, 8, 12 and 12. The headers add 54, so width 1 gives 66 bytes in all.
        const int stride = (w * 3 + 3) & ~3;
        ASSERT_EQ(bytes.size(), 54 + stride * 3);
        EXPECT_EQ(bytes.left(2), "BM");
        EXPECT_EQ(quint8(bytes[28]), 24);
        // Qt's own reader decodes the bytes, so the encoder is not checked against itself. The
        // conversion gives both images the same format before their pixels are compared.
        const QImage back = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), image.size());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
    }
}

TEST(BitmapBuilderRules, BuildIsRepeatableAndFillsEveryArchive)
{
    const std::vector<BuiltEntry> first = BitmapBuilder::BuildBitmaps(AssetsDir());
    const std::vector<BuiltEntry> second = BitmapBuilder::BuildBitmaps(AssetsDir());
    // Has to stop the test on failure, because the loop uses the first list's size to index both.
    // Entries are compared by position, so the order must repeat as well as the contents.
    ASSERT_EQ(first.size(), second.size());
    QSet<QString> archives;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].archive, second[i].archive);
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << qPrintable(first[i].name);
        archives.insert(first[i].archive);
    }
    // Every archive the program opens for bitmaps receives some.
    QSet<QString> expected { "P1Scenall.KRF" };
    for (int n = 1; n <= 8; ++n)
        expected.insert(QStringLiteral("P1Scen%1.KRF").arg(n));
    // Equal sets mean that none of the nine archives is left empty and that no entry goes to an
    // unexpected one.
    EXPECT_EQ(archives, expected);
}

TEST(BitmapBuilderRules, BrokenAssetsAreReportedNotSkipped)
{
    // The folder does not exist. An empty result would look like a build with nothing to do, so
    // the missing assets must raise an error.
    EXPECT_THROW(BitmapBuilder::BuildBitmaps(QStringLiteral(QUILO_BUILD_DIR "/no-assets-here")), EFOpenError);
}

} // namespace
