// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TRegionPainter.h"

#include "activities/common/TScenPicture.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/activities/common/SharedLayerForm.h"

#include <memory>

namespace {

// Clicks on a small picture of two regions and checks the result reported, the change in the
// number of coloured regions and the pixels left behind. The fixture paints the picture afresh,
// and the table test calls SetUp and TearDown itself to get a new one for each case. Further tests
// click on the line and outside the picture, and paint with a repeating pattern. Pixels are read
// from the sprite itself, so a result that does not match the painting is noticed.
constexpr TColor Red = TColor(0x0000FF);
// A TColor keeps red in its lowest byte and blue in the third, the reverse of the RRGGBB order of
// web colours.
constexpr TColor Blue = TColor(0xFF0000);
constexpr TColor White = TRegionPainter::White;

// A 20 x 10 picture cut in two by a black line at x = 10: the left region
// white, the right one red.
class TRegionPainterTest : public ScenFormTest {
protected:
    void SetUp() override
    {
        ScenFormTest::SetUp();
        form = std::make_unique<SharedLayerForm>(*session);
        auto image = SharedLayerForm::Image(20, 10, White);
        // The loop starts at the line, so columns 0 to 9 keep the white the image was made with.
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                image->ScanLine(y)[x] = TKVSpriteBitmap::ColorToPixel(x == 10 ? TScenPicture::BorderColor : Red);
        picture = form->NewSprite(std::move(image));
    }
    void TearDown() override
    {
        form.reset();
        ScenFormTest::TearDown();
    }
    TColor At(int x, int y) const { return TScenPicture::PixelAt(*picture, x, y); }

    std::unique_ptr<SharedLayerForm> form;
    TKVSprite* picture = nullptr;
};

// X picks the region: 2 is in the white left one, 15 in the red right one. CountChange is what the
// click adds to the number of coloured regions: 1, 0 or -1.
struct PaintCase {
    const char* What;
    int X;
    TColor Color;
    TRegionPainter::TResult Result;
    int CountChange;
    // The colour of the clicked region after the click.
    TColor After;
};

}

TEST_F(TRegionPainterTest, EachClickColoursUncoloursOrLeavesTheRegion)
{
    const PaintCase cases[] = {
        { "white takes the colour", 2, Blue, TRegionPainter::prColoured, 1, Blue },
        { "another colour is replaced", 15, Blue, TRegionPainter::prRecoloured, 0, Blue },
        { "the same colour makes it white", 15, Red, TRegionPainter::prUncoloured, -1, White },
        { "white on white changes nothing", 2, White, TRegionPainter::prNothing, 0, White },
        { "white paint on a colour makes it white", 15, White, TRegionPainter::prRecoloured, 0, White },
    };
    for (const PaintCase& c : cases) {
        // Painting changes the picture, so a case must not start from what the one before it left.
        SetUp();
        EXPECT_EQ(TRegionPainter::Paint(*picture, c.X, 5, c.Color), c.Result) << c.What;
        EXPECT_EQ(TRegionPainter::CountChange(c.Result), c.CountChange) << c.What;
        // The click is at row 5, so the checks look at the far side of the region, in its first
        // and last row. A fill that stopped early would show there.
        for (int y : { 0, 9 })
            EXPECT_EQ(At(c.X < 10 ? 0 : 19, y), c.After) << c.What << ": the whole region, corner to corner";
        EXPECT_EQ(At(c.X < 10 ? 15 : 2, 5), c.X < 10 ? Red : White) << c.What << ": the other region stays";
        EXPECT_EQ(At(10, 5), TScenPicture::BorderColor);
        TearDown();
    }
    // The last case tore the fixture down, and the test framework calls TearDown once more after
    // this body, so there has to be one standing.
    SetUp();
}

TEST_F(TRegionPainterTest, LinesAndPointsOutsideAreNeverPainted)
{
    // One point on the black line, one left of the picture, and two just past its end: a width of
    // 20 ends at x = 19 and a height of 10 at y = 9.
    for (const QPoint at : { QPoint(10, 5), QPoint(-1, 5), QPoint(20, 5), QPoint(3, 10) })
        EXPECT_EQ(TRegionPainter::Paint(*picture, at.x(), at.y(), Blue), TRegionPainter::prNothing) << at.x();
    EXPECT_EQ(At(2, 5), White);
    EXPECT_EQ(At(15, 5), Red);
    EXPECT_EQ(At(10, 5), TScenPicture::BorderColor);
}

TEST_F(TRegionPainterTest, APatternedRegionIsPatternedAgainNotMadeWhite)
{
    // The tile is blue except for its top left pixel. Repeated from the corner, it shows red where
    // x and y are both even: (0, 0) and (2, 2) are red, (1, 0) is blue.
    auto pattern = SharedLayerForm::Image(2, 2, Blue);
    pattern->ScanLine(0)[0] = TKVSpriteBitmap::ColorToPixel(Red);
    EXPECT_EQ(TRegionPainter::Paint(*picture, 2, 5, Blue, pattern.get()), TRegionPainter::prColoured);
    EXPECT_EQ(At(0, 0), Red) << "the pattern repeats from the picture's corner";
    EXPECT_EQ(At(1, 0), Blue);
    EXPECT_EQ(At(2, 2), Red);
    // Where the pattern's colour under the point is not the paint colour, the
    // click paints the pattern again rather than making the region white.
    EXPECT_EQ(TRegionPainter::Paint(*picture, 2, 2, Blue, pattern.get()), TRegionPainter::prRecoloured);
    EXPECT_EQ(At(0, 0), Red);
}
