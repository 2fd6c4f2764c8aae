// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TPaintPots.h"

#include "activities/common/TScenPicture.h"
#include "data/TColorTable.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/activities/common/SharedLayerForm.h"

#include <memory>
#include <vector>

namespace {

// Checks which paint pots a session offers, where they stand and how choosing one recolours the
// rims and the brush. The fixture leaves three colours switched on and draws a small master pot
// and a brush on a form. The pots are built in two stages: constructing them takes the colours
// from the session, and Create then makes one sprite per colour from the master. Results are read
// back as single pixels of those sprites, one on the rim and one in the paint.
class TPaintPotsTest : public ScenFormTest {
protected:
    void SetUp() override
    {
        ScenFormTest::SetUp();
        Options().opt_picturecolors = false;
        Options().color1 = Options().color2 = Options().color4 = Options().color5 = Options().color6 = false;
        Options().color8 = Options().color10 = false;
        Options().color3 = Options().color7 = Options().color9 = true;
        form = std::make_unique<SharedLayerForm>(*session);
        // A master pot: its rim on the left column, its paint on the rest.
        auto image = SharedLayerForm::Image(4, 2, TPaintPots::Paint);
        // The master is drawn in the two marker colours Rim and Paint. In the finished pots the
        // tests find the selected or unselected rim colour and the pot's own table colour in those
        // places.
        for (int y = 0; y < 2; ++y)
            image->ScanLine(y)[0] = TKVSpriteBitmap::ColorToPixel(TPaintPots::Rim);
        master = form->NewSprite(std::move(image));
        brush = form->NewSprite(2, 2, TPaintPots::Paint);
    }
    void TearDown() override
    {
        form.reset();
        ScenFormTest::TearDown();
    }

    static TColor Rim(const TKVSprite* pot) { return TScenPicture::PixelAt(*pot, 0, 0); }
    // Pixel (1, 1) is right of the rim column in a pot and inside the 2 x 2 brush, so one reader
    // serves both.
    static TColor PaintOf(const TKVSprite* sprite) { return TScenPicture::PixelAt(*sprite, 1, 1); }

    std::unique_ptr<SharedLayerForm> form;
    TKVSprite* master = nullptr;
    TKVSprite* brush = nullptr;
};

}

TEST_F(TPaintPotsTest, TheSessionsSwitchesChooseThePotsAndOutsideThemIsWhite)
{
    // Without a session there are no switches to ask, and all ten colours are offered.
    EXPECT_EQ(TPaintPots::SessionColours(nullptr), std::vector<int>({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(TPaintPots::SessionColours(&Options()), std::vector<int>({ 3, 7, 9 }));
    Options().opt_picturecolors = true;
    EXPECT_EQ(TPaintPots::SessionColours(&Options()).size(), 10u) << "the pictures' own colours offer every pot";
    // Switched back before the pots below are built, because they take their colours from the
    // session and the test counts on 3, 7 and 9.
    Options().opt_picturecolors = false;

    TPaintPots pots(*form);
    ASSERT_EQ(pots.Count(), 3);
    EXPECT_EQ(pots.ColourNumber(2), 7);
    EXPECT_EQ(pots.Color(2), TableColor(7));
    const TColor white = TableColor(0);
    // Pots are numbered from 1, so with three pots 0 and 4 are the nearest numbers outside. There
    // the colour number is 0, whose table colour is white.
    for (int outside : { -1, 0, 4, TPaintPots::MaxPots + 1 }) {
        EXPECT_EQ(pots.ColourNumber(outside), 0) << outside;
        EXPECT_EQ(pots.Color(outside), white) << outside;
    }
    // Twenty times the same colour: repeats are not merged, so the limit alone decides the count.
    pots.SetColours(std::vector<int>(20, 1));
    EXPECT_EQ(pots.Count(), TPaintPots::MaxPots) << "never more pots than the form has room for";
}

TEST_F(TPaintPotsTest, PotsStandInTheirRowsAndTheChoiceMovesRimAndBrush)
{
    TPaintPots pots(*form);
    pots.SetColours({ 1, 2, 3, 4, 5, 6, 7 });
    const TPotLayout layout { 3, 70, 10, 300, 380 };
    pots.Create(*master, *brush, layout);
    ASSERT_EQ(pots.Sprites().size(), 7u);
    for (int i = 1; i <= 7; ++i) {
        const TKVSprite* pot = pots.Pot(i);
        // The column runs 1, 2, 3 and starts over: pot 5 has (5 - 1) % 3 + 1 = 2, so X is 70 * 2 +
        // 10 = 150. The layout has two row heights, so from pot 4 on Y is 380, and pot 7 gets the
        // same place as pot 4.
        EXPECT_EQ(pot->X(), 70 * ((i - 1) % 3 + 1) + 10) << i;
        EXPECT_EQ(pot->Y(), i <= 3 ? 300 : 380) << i;
        EXPECT_EQ(PaintOf(pot), TableColor(i)) << "each pot shows its own paint";
        EXPECT_EQ(pot->Tag, i);
    }
    EXPECT_EQ(pots.Pot(0), nullptr);
    EXPECT_EQ(pots.Pot(8), nullptr);
    // Create already chooses the first pot: rim and brush are set before Choose is called.
    EXPECT_EQ(pots.Current(), 1);
    EXPECT_EQ(Rim(pots.Pot(1)), TPaintPots::RimSelected);
    EXPECT_EQ(Rim(pots.Pot(2)), TPaintPots::RimUnselected);
    EXPECT_EQ(PaintOf(brush), TableColor(1));

    // Choosing twice: the brush follows each choice, and one pot alone has the light rim.
    for (int chosen : { 5, 2 }) {
        pots.Choose(chosen);
        EXPECT_EQ(pots.Current(), chosen);
        EXPECT_EQ(PaintOf(brush), TableColor(chosen));
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(Rim(pots.Pot(i)), i == chosen ? TPaintPots::RimSelected : TPaintPots::RimUnselected) << i;
    }
    // The search goes by paint colour among the pots present. Colour 9 is not one of the seven,
    // and the answer is 0, which is no pot's number.
    EXPECT_EQ(pots.PotOfColor(TableColor(4)), 4);
    EXPECT_EQ(pots.PotOfColor(TableColor(9)), 0);

    pots.SetEnabled(false);
    for (const TKVSprite* pot : pots.Sprites())
        EXPECT_FALSE(pot->Enabled());
}
