// SPDX-License-Identifier: GPL-3.0-or-later
// Frames and labels: the edge recipe drawn line by line, the Border property
// that follows the recipe, copying one frame to another, and the caption of a
// label placed inside the edge.
#include "controls/TKVFrame.h"

#include "ControlTestSupport.h"
#include "controls/TKVLabel.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr TColor Light = clWhite;
constexpr TColor Shadow = clNavy;
constexpr TColor Flat = clRed;
constexpr TColor Inside = clYellow;

// A 10 x 8 frame with colours that are easy to tell apart.
void UseTestColours(TKVFrame& frame)
{
    frame.SetBounds(0, 0, 10, 8);
    frame.SetColorLight(Light);
    frame.SetColorShadow(Shadow);
    frame.SetColorBorder(Flat);
    frame.SetColorFrame(Inside);
}

struct RecipeCase {
    const char* Recipe;
    std::vector<std::pair<QPoint, TColor>> Pixels;
};

TEST(TKVFrameTest, EdgeLinesFollowTheRecipeFromTheOutsideIn)
{
    const RecipeCase cases[] = {
        // Two raised lines: light top and left, shadow bottom and right; the
        // top-right corner belongs to the bottom-right line, the bottom-left
        // corner to the top-left line.
        { "++",
            { { { 0, 4 }, Light }, { { 5, 0 }, Light }, { { 9, 4 }, Shadow }, { { 5, 7 }, Shadow },
                { { 9, 0 }, Shadow }, { { 0, 7 }, Light }, { { 1, 3 }, Light }, { { 8, 3 }, Shadow },
                { { 2, 2 }, Inside }, { { 7, 5 }, Inside } } },
        // No edge: the whole control is the inside colour.
        { "", { { { 0, 0 }, Inside }, { { 9, 7 }, Inside }, { { 9, 0 }, Inside }, { { 5, 4 }, Inside } } },
        // An unknown first character draws black; the minus after it is sunken.
        { "x-",
            { { { 0, 4 }, clBlack }, { { 9, 4 }, clBlack }, { { 1, 4 }, Shadow }, { { 4, 1 }, Shadow },
                { { 8, 4 }, Light }, { { 4, 6 }, Light }, { { 2, 2 }, Inside } } },
        // The default: raised, flat, sunken.
        { "+.-",
            { { { 0, 0 }, Light }, { { 1, 4 }, Flat }, { { 8, 4 }, Flat }, { { 2, 4 }, Shadow }, { { 7, 4 }, Light },
                { { 3, 3 }, Inside }, { { 6, 4 }, Inside } } },
        // A character after a sign repeats that sign's line.
        { "-?", { { { 0, 4 }, Shadow }, { { 1, 4 }, Shadow }, { { 8, 4 }, Light }, { { 2, 3 }, Inside } } },
    };
    for (const RecipeCase& c : cases) {
        TKVFrame frame;
        UseTestColours(frame);
        frame.SetControlString(QString::fromLatin1(c.Recipe));
        const QImage image = PaintAlone(frame);
        for (const auto& [point, colour] : c.Pixels)
            EXPECT_EQ(ColourAt(image, point.x(), point.y()), colour)
                << "recipe \"" << c.Recipe << "\" at " << point.x() << "," << point.y();
    }
}

TEST(TKVFrameTest, DefaultGreysUseOnlyTheirColourBytes)
{
    TKVFrame frame;
    frame.SetBounds(0, 0, 10, 8);
    const QImage image = PaintAlone(frame);
    EXPECT_EQ(ColourAt(image, 0, 4), RGBColor(183, 183, 183));
    EXPECT_EQ(ColourAt(image, 1, 4), RGBColor(143, 143, 143));
    EXPECT_EQ(ColourAt(image, 2, 4), RGBColor(103, 103, 103));
    EXPECT_EQ(ColourAt(image, 5, 4), RGBColor(143, 143, 143));
}

TEST(TKVFrameTest, BorderFollowsTheRecipe)
{
    TKVFrame frame;
    EXPECT_TRUE(frame.Border());
    frame.SetControlString(QString());
    EXPECT_FALSE(frame.Border());
    frame.SetControlString(QStringLiteral("-"));
    EXPECT_TRUE(frame.Border());
    // Switching on a frame that already has an edge keeps its recipe.
    frame.SetBorder(true);
    EXPECT_EQ(frame.ControlString(), QStringLiteral("-"));
    frame.SetBorder(false);
    EXPECT_EQ(frame.ControlString(), QString());
    frame.SetBorder(true);
    EXPECT_EQ(frame.ControlString(), QStringLiteral("+.-"));
}

TEST(TKVFrameTest, AssignCopiesFromFramesOnly)
{
    TKVFrame source;
    UseTestColours(source);
    source.SetBounds(5, 6, 30, 20);
    source.SetControlString(QStringLiteral("--"));
    TKVFrame target;
    target.SetBounds(1, 2, 3, 4);
    target.Assign(&source);
    EXPECT_EQ(target.ColorLight(), Light);
    EXPECT_EQ(target.ColorShadow(), Shadow);
    EXPECT_EQ(target.ColorBorder(), Flat);
    EXPECT_EQ(target.ColorFrame(), Inside);
    EXPECT_EQ(target.ControlString(), QStringLiteral("--"));
    // Size is copied, position is not.
    EXPECT_EQ(target.BoundsRect(), QRect(1, 2, 30, 20));

    TGraphicControl other;
    target.Assign(&other);
    target.Assign(&target);
    EXPECT_EQ(target.ControlString(), QStringLiteral("--"));
}

// A label with a large caption on a plain inside colour.
class TKVLabelTest : public ::testing::Test {
protected:
    TKVLabelTest()
    {
        UseTestColours(label);
        label.SetBounds(0, 0, 60, 40);
        TFont font;
        font.Size = 12;
        font.Color = clGreen;
        label.SetFont(font);
        label.SetCaption(QStringLiteral("4"));
    }

    QRect Ink(const QImage& image) const { return InkBounds(image, QRect(3, 3, 54, 34), Inside); }

    TKVLabel label;
};

TEST_F(TKVLabelTest, CaptionIsPlacedWithinTheEdge)
{
    label.SetAlignment(TAlignment::taCenter);
    label.SetVerticalAlignment(TVerticalAlignment::taVerticalCenter);
    const QImage centred = PaintAlone(label);
    const QRect ink = Ink(centred);
    ASSERT_FALSE(ink.isEmpty()) << "the caption was not drawn";
    EXPECT_GT(CountColour(centred, clGreen), 0);
    // Centred in the area three pixels inside the edge (glyph side bearings allow a little play).
    EXPECT_NEAR(ink.center().x(), 30, 3);
    EXPECT_NEAR(ink.center().y(), 20, 4);
    // The edge is untouched.
    EXPECT_EQ(ColourAt(centred, 0, 20), Light);
    EXPECT_EQ(ColourAt(centred, 2, 20), Shadow);

    label.SetAlignment(TAlignment::taLeftJustify);
    label.SetVerticalAlignment(TVerticalAlignment::taAlignTop);
    const QRect left = Ink(PaintAlone(label));
    EXPECT_LT(left.left(), ink.left());
    EXPECT_LE(left.left(), 6);
    EXPECT_LT(left.top(), ink.top());

    label.SetAlignment(TAlignment::taRightJustify);
    label.SetVerticalAlignment(TVerticalAlignment::taAlignBottom);
    const QRect right = Ink(PaintAlone(label));
    EXPECT_GT(right.right(), ink.right());
    EXPECT_GE(right.right(), 52);
    EXPECT_GT(right.bottom(), ink.bottom());
}

TEST_F(TKVLabelTest, DisabledCaptionIsEmbossed)
{
    label.SetEnabled(false);
    const QImage image = PaintAlone(label);
    EXPECT_EQ(CountColour(image, clGreen), 0);
    EXPECT_GT(CountColour(image, ColorToRGB(clBtnShadow)), 0);
    // The highlight copy sits one pixel right and down of the shadow copy.
    const QRect ink = Ink(image);
    EXPECT_GT(ink.width(), 0);
    int highlightBelowRight = 0;
    for (int y = 3; y < 37; ++y)
        for (int x = 3; x < 57; ++x)
            if (ColourAt(image, x, y) == ColorToRGB(clBtnShadow) && ColourAt(image, x + 1, y + 1) == clWhite)
                ++highlightBelowRight;
    EXPECT_GT(highlightBelowRight, 0);
}

TEST_F(TKVLabelTest, AssignCopiesCaptionAlignmentAndFont)
{
    label.SetAlignment(TAlignment::taRightJustify);
    TKVLabel copy;
    copy.Assign(&label);
    EXPECT_EQ(copy.Caption(), QStringLiteral("4"));
    EXPECT_EQ(copy.Alignment(), TAlignment::taRightJustify);
    EXPECT_EQ(copy.Font(), label.Font());
    EXPECT_EQ(copy.ColorFrame(), Inside);
    // A plain frame as source copies only the frame part.
    TKVFrame frame;
    frame.SetColorFrame(clBlue);
    copy.Assign(&frame);
    EXPECT_EQ(copy.ColorFrame(), Inside);
}

}
