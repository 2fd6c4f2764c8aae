// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureRules.h"

#include "data/TRegionMap.h"
#include "platform/Exception.h"
#include "tools/PictureBuilder.h"
#include "tools/PictureRenderer.h"
#include "tools/PictureSource.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// Exercises the picture rules by building small SVG drawings and checking what is accepted and
// what is refused. Drawing wraps shapes in a 300 by 280 root with one inherited line, and leaves
// the kind attribute out when kind is null. The two fixtures first have to build, after which each
// rule case spoils one thing and must raise an error naming that rule. Later tests call the point
// check and the stroke width collection directly, and finally build the picture folder of the
// project itself.
QByteArray Drawing(const char* kind, const QByteArray& shapes)
{
    QByteArray root = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 280\" stroke=\"#000\" "
                      "stroke-width=\"2.8\"";
    if (kind)
        root += QByteArray(" data-kind=\"") + kind + "\"";
    return root + ">" + shapes + "</svg>";
}

// Four well-sized regions in four colours, apart from each other.
const QByteArray FourRegions = R"(
    <rect x="20" y="20" width="80" height="80" fill="#FE0000"/>
    <rect x="200" y="20" width="80" height="80" fill="#003CFE"/>
    <rect x="20" y="180" width="80" height="80" fill="#008E00"/>
    <rect x="200" y="180" width="80" height="80" fill="#FEFE00"/>)";

// Ten regions: a sky and a ground across the whole picture, and a subject.
const QByteArray RichScene = R"(
    <rect x="0" y="0" width="300" height="200" fill="#38B2FE"/>
    <rect x="0" y="200" width="300" height="80" fill="#00E700"/>
    <circle cx="40" cy="40" r="24" fill="#FEFE00"/>
    <rect x="100" y="100" width="100" height="80" fill="#FEC7C7"/>
    <path d="M90 100 L150 50 L210 100 Z" fill="#FE0000"/>
    <rect x="110" y="120" width="24" height="24" fill="#FFFFFF"/>
    <rect x="166" y="120" width="24" height="24" fill="#FEFE00"/>
    <rect x="140" y="140" width="20" height="40" fill="#925500"/>
    <circle cx="240" cy="240" r="20" fill="#FE9600"/>
    <circle cx="60" cy="240" r="20" fill="#FE0000"/>
    <circle cx="250" cy="60" r="20" fill="#B6B6B6"/>)";

// Title becomes the suffix of the test's name, so it may hold only letters and digits and must
// differ between cases.
struct RuleCase {
    const char* Title;
    QByteArray Svg;
    const char* Rule; // the rule the message names
};

class BrokenRule : public ::testing::TestWithParam<RuleCase> { };

}

TEST(PictureRulesTest, FixturesThatKeepTheRulesBuild)
{
    // The rule cases are mostly these fixtures with one change, so this shows that the unchanged
    // drawing is accepted and a refusal there comes from the change.
    for (const QByteArray& svg : { Drawing("simple", FourRegions), Drawing("rich", RichScene) }) {
        const BuiltPicture picture = BuildPicture(PictureSource(QStringLiteral("fixture"), svg));
        EXPECT_FALSE(picture.Kind.isEmpty());
    }
}

TEST_P(BrokenRule, FailsNamingThePictureAndTheRule)
{
    // Only EInvalidFormat is caught; an exception of another type leaves the body and GoogleTest
    // reports the case as failed.
    try {
        BuildPicture(PictureSource(QStringLiteral("fixture"), GetParam().Svg));
        FAIL() << "the picture was accepted";
    } catch (const EInvalidFormat& e) {
        // The name given to PictureSource and the quoted rule must both appear; contains leaves
        // room for further detail in the message.
        const QString expected = QStringLiteral("Picture fixture breaks the rule \"%1\"").arg(GetParam().Rule);
        EXPECT_TRUE(e.Message().contains(expected)) << e.Message().toStdString();
    }
}

// ScaledLine draws the same circle as ThickerLine, centre (150,140) and radius 30, but its line
// becomes 2.8 * 2 = 5.6. SmallRegion loses 1.4 on each side to the line, which leaves 13.2 by 9.2,
// about 121 square units. ThinRegion keeps 77.2 by 6.2, about 479, so it fails on its width and
// not on its area. The second red rectangle starts at x = 100, where the first one ends.
// SimpleWithTooMany has 4 + 5 = 9 regions, while RichWithTooFew has 4.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenRule,
    ::testing::Values(
        RuleCase { "ThickerLine",
            Drawing("simple", FourRegions + R"(<circle cx="150" cy="140" r="30" fill="#FE9600" stroke-width="4"/>)"),
            "one line weight" },
        // A transform scales the line with the shape.
        RuleCase { "ScaledLine",
            Drawing("simple",
                FourRegions + R"svg(<g transform="scale(2)"><circle cx="75" cy="70" r="15" fill="#FE9600"/></g>)svg"),
            "one line weight" },
        // Hittable by the old measure (over 100 pixels) but under 150.
        RuleCase { "SmallRegion",
            Drawing("simple", FourRegions + R"(<rect x="140" y="130" width="16" height="12" fill="#FE9600"/>)"),
            "regions big enough to colour" },
        RuleCase { "ThinRegion",
            Drawing("simple", FourRegions + R"(<rect x="110" y="130" width="80" height="9" fill="#FE9600"/>)"),
            "regions big enough to colour" },
        RuleCase { "SameColouredNeighbours",
            Drawing("simple", FourRegions + R"(<rect x="100" y="20" width="60" height="80" fill="#FE0000"/>)"),
            "neighbours in different colours" },
        RuleCase { "NoKind", Drawing(nullptr, FourRegions), "regions fit the kind" },
        RuleCase { "UnknownKind", Drawing("fancy", FourRegions), "regions fit the kind" },
        RuleCase { "SimpleWithTooMany",
            Drawing("simple", FourRegions + R"(<circle cx="150" cy="40" r="20" fill="#FE9600"/>
                    <circle cx="150" cy="100" r="20" fill="#925500"/>
                    <circle cx="150" cy="160" r="20" fill="#FEC7C7"/>
                    <circle cx="150" cy="220" r="20" fill="#B6B6B6"/>
                    <circle cx="60" cy="140" r="20" fill="#00E700"/>)"),
            "regions fit the kind" },
        RuleCase { "RichWithTooFew", Drawing("rich", FourRegions), "regions fit the kind" },
        // Ten regions crowded into the top left leave most puzzle pieces white.
        RuleCase { "RichWithBlankPieces", Drawing("rich", R"(
                <rect x="10" y="10" width="20" height="20" fill="#FE0000"/>
                <rect x="40" y="10" width="20" height="20" fill="#003CFE"/>
                <rect x="70" y="10" width="20" height="20" fill="#FEFE00"/>
                <rect x="100" y="10" width="20" height="20" fill="#008E00"/>
                <rect x="130" y="10" width="20" height="20" fill="#FE9600"/>
                <rect x="10" y="40" width="20" height="20" fill="#925500"/>
                <rect x="40" y="40" width="20" height="20" fill="#38B2FE"/>
                <rect x="70" y="40" width="20" height="20" fill="#00E700"/>
                <rect x="100" y="40" width="20" height="20" fill="#FEC7C7"/>
                <rect x="130" y="40" width="20" height="20" fill="#B6B6B6"/>)"),
            "few blank pieces" }),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.Title); });

// The analyzer gives one point per region, so these faults only show on
// points that came from elsewhere.
TEST(PictureRulesTest, PointsMustEachSitInsideARegionOfTheirOwn)
{
    const PictureSource source(QStringLiteral("fixture"), Drawing("simple", FourRegions));
    // The points below are looked up in a map made from the rendered outline, so their coordinates
    // must match where the squares of FourRegions are drawn.
    const TRegionMap map(PictureRenderer::RenderOutline(source));
    const QString rule = QStringLiteral("\"each point inside its own region\"");

    // These are the centres of the red and the blue square. Two squares get no point and still no
    // message is expected: the check is about the points given, not about regions without one.
    EXPECT_TRUE(PictureRules::CheckPoints(source.Name(), map, { { 60, 60, 3 }, { 240, 60, 1 } }).isEmpty());
    // Both points lie in the red square, which spans 20 to 100 each way. The pair gives one
    // message, not one for each point.
    const QStringList twoInOne = PictureRules::CheckPoints(source.Name(), map, { { 50, 50, 3 }, { 70, 70, 3 } });
    ASSERT_EQ(twoInOne.size(), 1);
    EXPECT_TRUE(twoInOne.front().contains(rule)) << twoInOne.front().toStdString();
    // (20,20) is the red square's corner, on its line.
    const QStringList onLine = PictureRules::CheckPoints(source.Name(), map, { { 20, 20, 3 } });
    // This has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(onLine.size(), 1);
    EXPECT_TRUE(onLine.front().contains(rule)) << onLine.front().toStdString();
}

TEST(PictureRulesTest, StrokeWidthsFollowInheritanceAndTransforms)
{
    const PictureSource source(QStringLiteral("fixture"), Drawing("simple", R"svg(
        <rect x="0" y="0" width="10" height="10" fill="#FE0000"/>
        <g transform="translate(5 5) rotate(30)"><rect x="0" y="0" width="10" height="10" fill="#FE0000"/></g>
        <g transform="matrix(2 0 0 2 0 0)" stroke-width="1.4"><circle r="5" fill="#FE0000"/></g>
        <g stroke-width="9"><rect x="0" y="0" width="10" height="10" fill="#FE0000" stroke="none"/></g>
        <path d="M0 0 L9 9" stroke-width="2"/>)svg"));
    // The first three shapes all come to 2.8: by inheritance, through a translation and rotation
    // that keep lengths, and as 1.4 * 2. Equal widths are listed once, the 9 is left out because
    // its shape has stroke "none", and the path adds its own 2. The comparison is exact, so
    // rounding in the transforms must not leave a second value close to 2.8.
    EXPECT_EQ(source.StrokeWidths(), (std::vector<double> { 2.8, 2.0 }));
    // A transform function that SVG attributes do not define must raise an error; ignoring it
    // would give a wrong line width without notice.
    EXPECT_THROW(PictureSource(QStringLiteral("fixture"),
                     Drawing("simple", R"svg(<rect width="9" height="9" transform="perspective(2)"/>)svg"))
                     .StrokeWidths(),
        EInvalidFormat);
}

TEST(PictureRulesTest, EveryShippedPictureHasAKindAndKeepsTheRules)
{
    // No exception is caught here, so one thrown while building fails the test.
    const std::vector<BuiltPicture> pictures
        = BuildPictures(QDir::cleanPath(QStringLiteral(QUILO_TEST_DATA_DIR "/../../../assets/pictures")));
    for (const BuiltPicture& picture : pictures)
        EXPECT_TRUE(picture.Kind == QLatin1String(PictureRules::Simple.Name)
            || picture.Kind == QLatin1String(PictureRules::Rich.Name))
            << picture.Name.toStdString();
}
