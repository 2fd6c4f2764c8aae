// SPDX-License-Identifier: GPL-3.0-or-later
// Speed buttons: groups and all-up groups, clicks that need press and release
// inside, the LED that follows Down, the bevel and border rules, the layout of
// glyph and caption, glyphs whose background takes the face colour, greyed and
// faded disabled glyphs, glyphs fetched by name from the form's resource
// helper, and flat hot-tracking.
#include "controls/TKVSpeedButton.h"

#include "ControlTestSupport.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLed.h"
#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "platform/TForm.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"
#include "tests/common/EventLoopWait.h"
#include "tests/common/TouchScreen.h"
#include "tests/platform/FormTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 4 x 4 glyph: white background with a blue and a red pixel.
TBitmap TestGlyph()
{
    // White is the ground that the paint tests expect to give way to the face colour; the blue
    // pixel at (1, 1) and the red one at (2, 2) are there to show what becomes of the picture
    // itself.
    TBitmap glyph(4, 4);
    glyph.Image().fill(qRgb(255, 255, 255));
    glyph.Image().setPixel(1, 1, qRgb(0, 0, 255));
    glyph.Image().setPixel(2, 2, qRgb(255, 0, 0));
    return glyph;
}

// A shown form with three 40 x 30 buttons side by side; the first two form group 1.
class SpeedButtonFormTest : public ::testing::Test {
protected:
    SpeedButtonFormTest()
    {
        // The buttons take columns 0-39, 50-89 and 100-139 and rows 0-29, which leaves the right
        // side and the rows from 30 down as free room for points outside any button.
        form.SetClientSize(200, 60);
        first = AddButton(0);
        second = AddButton(50);
        plain = AddButton(100);
        // Both must carry the same index before a test clicks, since pressing one releases the
        // other only within a group; the third keeps index 0 and so belongs to none.
        first->SetGroupIndex(1);
        second->SetGroupIndex(1);
        form.Show();
    }

    TKVSpeedButton* AddButton(int left)
    {
        auto* button = new TKVSpeedButton(&form);
        button->SetBounds(left, 0, 40, 30);
        // The handler captures the fixture and records the sender, so a test can check how many
        // clicks came, from which button and in what order.
        button->OnClick = [this](TGraphicControl* sender) { clicked.push_back(sender); };
        return button;
    }

    void ClickAt(int x, int y) { Click(form, QPoint(x, y)); }

    TForm form;
    TKVSpeedButton* first;
    TKVSpeedButton* second;
    TKVSpeedButton* plain;
    std::vector<TGraphicControl*> clicked;
};

// Clicks at x = 10 and x = 60 land on the first and second button. The rule is that a group
// without all-up keeps a button down once one is down, and it holds for clicks and for code alike.
TEST_F(SpeedButtonFormTest, GroupKeepsOneButtonDown)
{
    ClickAt(10, 10);
    EXPECT_TRUE(first->Down());
    EXPECT_EQ(first->State(), TButtonState::bsExclusive);

    ClickAt(60, 10);
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down()) << "pressing the second releases the first";
    EXPECT_EQ(first->State(), TButtonState::bsUp);

    // Without all-up, clicking the down button keeps it down (and still clicks).
    ClickAt(60, 10);
    EXPECT_TRUE(second->Down());
    // SetDown(false) is refused too, because it would leave the group with no button down.
    second->SetDown(false);
    EXPECT_TRUE(second->Down());
    // Three clicks were made: one on the first button and two on the second. The one that changed
    // nothing counts, and SetDown adds none.
    EXPECT_EQ(clicked.size(), 3u);

    // All-up spreads to the group and lets the down button come up.
    first->SetAllowAllUp(true);
    // Set on the first and read from the second, which shows that the setting is kept equal across
    // the group.
    EXPECT_TRUE(second->AllowAllUp());
    ClickAt(60, 10);
    EXPECT_FALSE(second->Down());
    EXPECT_FALSE(first->Down());
}

// A key that stands for a grouped toggle holds it down for a moment; when it
// comes up it is back in its own group and has toggled, as a mouse click does.
TEST_F(SpeedButtonFormTest, HeldPressKeepsTheButtonsOwnGroup)
{
    // All-up is needed for the second hold below, which must be able to bring the first button up
    // and leave the group with none down.
    first->SetAllowAllUp(true);
    // Put down from code, so that the list of clicks further on holds just the first button.
    second->SetDown(true);

    first->HoldDown(100);
    EXPECT_TRUE(first->Down());
    EXPECT_TRUE(second->Down()) << "the held look does not release the group";
    // The test ends the hold itself instead of waiting for it to run out. The toggle, the release
    // of the other button and the click are checked after this call; before it both buttons look
    // down at once.
    first->ReleaseHeld();
    EXPECT_EQ(first->GroupIndex(), 1);
    EXPECT_TRUE(first->AllowAllUp());
    EXPECT_TRUE(first->Down()) << "the toggle went down";
    EXPECT_FALSE(second->Down()) << "and released the other button of its group";
    EXPECT_EQ(clicked, std::vector<TGraphicControl*>({ first }));

    first->HoldDown(100);
    first->ReleaseHeld();
    EXPECT_EQ(first->GroupIndex(), 1);
    EXPECT_FALSE(first->Down()) << "pressed again it comes up";
    EXPECT_EQ(first->State(), TButtonState::bsUp);

    // A button in no group comes up after the hold but still clicks, which makes three: two from
    // the first button and one from this one.
    plain->HoldDown(100);
    plain->ReleaseHeld();
    EXPECT_EQ(plain->GroupIndex(), 0);
    EXPECT_FALSE(plain->Down());
    EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(SpeedButtonFormTest, DownNeedsAGroup)
{
    // With group index 0 the request is ignored, so a lone button can be pressed but can't stay
    // down.
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down());
    ClickAt(110, 10);
    EXPECT_FALSE(plain->Down());
    EXPECT_EQ(plain->State(), TButtonState::bsUp);
    // An assertion and not an expectation, since the next line reads the first entry and must not
    // run on an empty list.
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], plain);
}

TEST_F(SpeedButtonFormTest, ReleasingOutsideDoesNotClick)
{
    // The pointer goes down inside the third button, and the moves below keep the left button
    // held. The pressed look follows the pointer in and out, while the click is decided at the
    // release.
    Press(form, QPoint(110, 10));
    EXPECT_EQ(plain->State(), TButtonState::bsDown);
    Move(form, QPoint(180, 10), Qt::LeftButton);
    EXPECT_EQ(plain->State(), TButtonState::bsUp) << "the pressed look goes when the pointer leaves";
    Move(form, QPoint(110, 10), Qt::LeftButton);
    EXPECT_EQ(plain->State(), TButtonState::bsDown) << "and comes back when it returns";
    Move(form, QPoint(180, 10), Qt::LeftButton);
    Release(form, QPoint(180, 10));
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(plain->State(), TButtonState::bsUp);

    // The same for a group button: it does not go down.
    Press(form, QPoint(10, 10));
    // Row 45 lies clear of the button. Row 30 would not do here, as a release there still counts
    // as inside.
    Release(form, QPoint(10, 45));
    EXPECT_FALSE(first->Down());
    EXPECT_TRUE(clicked.empty());
}

TEST_F(SpeedButtonFormTest, ReleaseOnTheRowBelowStillCounts)
{
    // The button is 30 high: row 30 is just below it and still counts as
    // inside; column 40 is just right of it and does not.
    Press(form, QPoint(110, 10));
    // The third button starts at row 0, so y = 30 equals its height and is accepted: the lower
    // bound is inclusive.
    Release(form, QPoint(110, 30));
    EXPECT_EQ(clicked.size(), 1u);
    Press(form, QPoint(110, 10));
    // Column 140 is 100 + 40, equal to the width but refused, so the count stays at 1. The two
    // bounds differ and must not be made alike without changing this test.
    Release(form, QPoint(140, 10));
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(SpeedButtonFormTest, DoubleClickEventOnlyWhileDown)
{
    int doubles = 0;
    first->OnDblClick = [&](TGraphicControl*) { ++doubles; };
    plain->OnDblClick = [&](TGraphicControl*) { ++doubles; };
    // Sends the events in the order Qt gives them for a double click: press, release, then a
    // double-click event in place of the second press, and a last release.
    auto doubleClick = [this](QPoint at) {
        Click(form, at);
        SendMouse(form, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Release(form, at);
    };
    // The first click leaves this button up, as it has no group, so the double-click event finds
    // Down false and the handler isn't called.
    doubleClick(QPoint(110, 10));
    EXPECT_EQ(doubles, 0);
    // Here the first click puts the button down before the double-click event arrives, and without
    // all-up the last release can't bring it up again.
    doubleClick(QPoint(10, 10));
    EXPECT_EQ(doubles, 1);
    EXPECT_TRUE(first->Down());
}

TEST_F(SpeedButtonFormTest, LedFollowsDown)
{
    auto* led = new TKVLed(&form);
    led->SetBounds(0, 40, 9, 9);
    first->SetLed(led);
    ClickAt(10, 10);
    // Polled with WaitUntil, so the test doesn't depend on the LED having switched by the time the
    // click returns.
    EXPECT_TRUE(WaitUntil([&] { return led->State(); }));
    ClickAt(60, 10);
    EXPECT_TRUE(WaitUntil([&] { return !led->State(); })) << "dark as soon as the button comes up";

    // A LED freed before its button is no longer switched.
    delete led;
    // The button has to forget the LED when it is destroyed. The click and the repaint that follow
    // would otherwise work through a dangling pointer.
    EXPECT_EQ(first->Led(), nullptr);
    ClickAt(10, 10);
    first->Repaint();
    EXPECT_TRUE(first->Down());
}

TEST_F(SpeedButtonFormTest, AcceleratorClicksOnlyAnEnabledButton)
{
    plain->SetCaption(QStringLiteral("&Go"));
    // The caption marks G, and the message carries a small g: the match ignores case. A Result of
    // 1 reports that a control took the key.
    TMessage message { CM_DIALOGCHAR, 'g', 0, 0 };
    form.Broadcast(message);
    EXPECT_EQ(message.Result, 1);
    EXPECT_EQ(clicked.size(), 1u);
    plain->SetEnabled(false);
    // The right letter on a disabled button is reported as not handled, so the key stays free for
    // others, and no click is added.
    EXPECT_FALSE(plain->DialogChar(QChar(u'G')));
    plain->SetEnabled(true);
    // The letter o is in the caption but doesn't follow the ampersand, so it is no accelerator.
    EXPECT_FALSE(plain->DialogChar(QChar(u'o')));
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(SpeedButtonFormTest, FlatButtonShowsItsFrameOnlyUnderThePointer)
{
    plain->SetFlat(true);
    plain->SetColorFace(clSilver);
    // Pixel (100, 0) is the top left corner of the third button. It shows the border colour when
    // the frame is drawn and the face colour when it isn't.
    auto corner = [this] { return QRgbToColor(form.Surface().pixel(100, 0)); };
    ASSERT_TRUE(WaitUntil([&] { return corner() == clSilver; })) << "no frame while the pointer is away";
    Move(form, QPoint(110, 10));
    EXPECT_TRUE(plain->MouseInControl());
    EXPECT_TRUE(WaitUntil([&] { return corner() == clBlack; })) << "border drawn under the pointer";
    // (190, 50) is outside the three buttons but still on the form, so the button must notice the
    // pointer leaving through a move elsewhere.
    Move(form, QPoint(190, 50));
    EXPECT_FALSE(plain->MouseInControl());
    EXPECT_TRUE(WaitUntil([&] { return corner() == clSilver; }));
}

// A finger presses a button as the mouse does, the flat one showing its
// frame while the finger is on it; once lifted, no frame stays behind.
TEST_F(SpeedButtonFormTest, ATapPressesAndLeavesNoHotFrame)
{
    plain->SetFlat(true);
    plain->SetColorFace(clSilver);
    auto corner = [this] { return QRgbToColor(form.Surface().pixel(100, 0)); };
    TFingers finger(form);
    finger.Press(0, { 110, 10 });
    EXPECT_EQ(plain->State(), TButtonState::bsDown);
    EXPECT_TRUE(WaitUntil([&] { return corner() == clBlack; })) << "framed under the finger";
    finger.Release(0, { 110, 10 });
    // Comparing the whole list proves that one tap gives exactly one click, not a second one from
    // a mouse event made out of the touch.
    EXPECT_EQ(clicked, std::vector<TGraphicControl*> { plain });
    EXPECT_EQ(plain->State(), TButtonState::bsUp);
    // A lifted finger sends no later move that could end the hot state, so the release itself has
    // to clear it.
    EXPECT_FALSE(plain->MouseInControl());
    EXPECT_TRUE(WaitUntil([&] { return corner() == clSilver; })) << "no frame once the finger is gone";

    TouchTap(form, { 60, 10 });
    EXPECT_TRUE(second->Down()) << "a tap puts a group's button down";
    EXPECT_EQ(clicked.size(), 2u);
}

// Frame and layout checks paint the button on its own.
TEST(TKVSpeedButtonPaintTest, BorderAndBevelFollowTheStateAndWidths)
{
    TKVSpeedButton button;
    // At 20 x 16 the border takes columns 0 and 19. The bevel is 2 pixels wide by default, so
    // columns 1 and 2 are light, column 18 and row 14 are shadow, and (10, 8) falls on the face.
    button.SetBounds(0, 0, 20, 16);
    button.SetColorFace(clSilver);
    button.SetColorFaceDown(clGray);
    button.SetColorLight(clWhite);
    button.SetColorShadow(clNavy);
    QImage image = PaintAlone(button);
    EXPECT_EQ(ColourAt(image, 0, 8), clBlack) << "border";
    EXPECT_EQ(ColourAt(image, 19, 8), clBlack);
    EXPECT_EQ(ColourAt(image, 1, 8), clWhite) << "light top-left while up";
    EXPECT_EQ(ColourAt(image, 2, 8), clWhite);
    EXPECT_EQ(ColourAt(image, 18, 8), clNavy);
    EXPECT_EQ(ColourAt(image, 10, 14), clNavy);
    EXPECT_EQ(ColourAt(image, 10, 8), clSilver) << "face";

    // The group comes first, because SetDown is ignored on a button without one.
    button.SetGroupIndex(1);
    button.SetDown(true);
    image = PaintAlone(button);
    EXPECT_EQ(ColourAt(image, 1, 8), clNavy) << "the bevel inverts while down";
    EXPECT_EQ(ColourAt(image, 18, 8), clWhite);
    EXPECT_EQ(ColourAt(image, 10, 8), clGray);

    button.SetBevelWidth(0);
    image = PaintAlone(button);
    // The down face fills the full 320 pixels although Border is still on: the border depends on
    // there being a bevel.
    EXPECT_EQ(CountColour(image, clGray), 20 * 16) << "bevel width 0 draws no border either";

    button.SetBevelWidth(1);
    button.SetBorder(false);
    image = PaintAlone(button);
    EXPECT_EQ(ColourAt(image, 0, 8), clNavy) << "without border the bevel starts at the edge";
    EXPECT_EQ(ColourAt(image, 1, 8), clGray);
}

TEST(TKVSpeedButtonPaintTest, GlyphIsCentredByMarginAndSpacing)
{
    TKVSpeedButton button;
    // A border of 1 and a bevel of 2 take 3 pixels from each side, so 60 x 40 leaves 54 x 34 for
    // the content.
    button.SetBounds(0, 0, 60, 40);
    TBitmap glyph(24, 24);
    glyph.Image().fill(qRgb(255, 255, 255));
    button.SetGlyph(glyph);
    // A margin of -1 centres the glyph: (54 - 24) / 2 = 15 across and (34 - 24) / 2 = 5 down.
    button.SetMargin(-1);
    button.SetSpacing(-1);
    // GlyphPos is read after a paint throughout this test, so a changed property needs a new
    // PaintAlone before its effect is checked.
    PaintAlone(button);
    // Paint rectangle 54 x 34 from (3, 3); no caption, so spacing is 0.
    EXPECT_EQ(button.GlyphPos(), QPoint(3 + 15, 3 + 5));

    button.SetMargin(2);
    PaintAlone(button);
    EXPECT_EQ(button.GlyphPos().x(), 3 + 2);
    button.SetLayout(TButtonLayout::blGlyphRight);
    PaintAlone(button);
    // The margin now counts from the right edge: 3 + 54 - 2 - 24 = 31.
    EXPECT_EQ(button.GlyphPos().x(), 3 + 54 - 2 - 24);
    button.SetBiDiMode(TBiDiMode::bdRightToLeft);
    PaintAlone(button);
    EXPECT_EQ(button.GlyphPos().x(), 3 + 2) << "right-to-left exchanges left and right";
    button.SetLayout(TButtonLayout::blGlyphBottom);
    PaintAlone(button);
    // The margin applies along the layout's own direction, here up from the bottom: 3 + 34 - 2 -
    // 24 = 11. Across, the glyph is centred again, and right-to-left has no effect on it.
    EXPECT_EQ(button.GlyphPos(), QPoint(3 + 15, 3 + 34 - 2 - 24));

    button.SetMargin(-5);
    EXPECT_EQ(button.Margin(), 2) << "margins below -1 are ignored";
    // Too many glyphs are cut to 4, whereas a margin out of range leaves the old value standing.
    button.SetNumGlyphs(9);
    EXPECT_EQ(button.NumGlyphs(), 4);
}

TEST(TKVSpeedButtonPaintTest, CaptionFollowsTheGlyph)
{
    TKVSpeedButton button;
    button.SetBounds(0, 0, 120, 40);
    button.SetGlyph(TestGlyph());
    button.SetCaption(QStringLiteral("Start"));
    button.SetSpacing(6);
    button.SetMargin(4);
    const QImage image = PaintAlone(button);
    EXPECT_EQ(button.GlyphPos().x(), 3 + 4);
    // The caption starts after the margin of 4, the glyph's 4 pixels and the spacing of 6, which
    // from the paint rectangle at 3 gives 17.
    EXPECT_EQ(button.CaptionPos().x(), 3 + 4 + 4 + 6);
    // The bound of 320 counts the four corners twice. The border itself has 316 black pixels and
    // the glyph none, so the letters must add at least five.
    EXPECT_GT(CountColour(image, clBlack), 120 * 2 + 40 * 2) << "caption ink besides the border";

    // Pressed content moves one pixel right and down.
    button.SetGroupIndex(1);
    button.SetDown(true);
    PaintAlone(button);
    EXPECT_EQ(button.GlyphPos().x(), 3 + 4 + 1);
}

TEST(TKVSpeedButtonPaintTest, GlyphBackgroundTakesTheFaceColour)
{
    TKVSpeedButton button;
    button.SetBounds(0, 0, 30, 30);
    // The face is as red as the glyph's pixel at (2, 2), so in the loop just the blue pixel stands
    // out from the ground.
    button.SetColorFace(clRed);
    button.SetGlyph(TestGlyph());
    const QImage image = PaintAlone(button);
    const QPoint at = button.GlyphPos();
    // The content area is 24 wide, and (24 - 4) / 2 + 3 gives 13 in both directions.
    EXPECT_EQ(at, QPoint(13, 13));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            TColor expected = clRed;
            if (x == 1 && y == 1)
                expected = RGBColor(0, 0, 255);
            EXPECT_EQ(ColourAt(image, at.x() + x, at.y() + y), expected) << x << "," << y;
        }
    ASSERT_NE(button.GlyphImage(TButtonState::bsUp), nullptr);
}

TEST(TKVSpeedButtonPaintTest, DisabledGlyphIsGreyAndFaded)
{
    TKVSpeedButton button;
    button.SetBounds(0, 0, 30, 30);
    button.SetGlyph(TestGlyph());
    button.SetOpacityDisabled(128);
    button.SetEnabled(false);
    const QImage image = PaintAlone(button);
    const QPoint at = button.GlyphPos();
    // No face colour is set here, so this is the grey level of the default face.
    const int face = 143;
    EXPECT_EQ(ColourAt(image, at.x(), at.y()), RGBColor(face, face, face)) << "background becomes the face";

    // The red pixel: its grey level, half blended into the face grey.
    TKVSpriteBitmap red(TKVRect(0, 0, 1, 1), clRed);
    // The expected grey comes from the sprite bitmap's own conversion, so the test holds no
    // weights for red, green and blue of its own.
    red.Greyscale();
    const int grey = GetRValue(red.GetPixel(0, 0));
    const TColor faded = ColourAt(image, at.x() + 2, at.y() + 2);
    EXPECT_EQ(GetRValue(faded), GetGValue(faded));
    EXPECT_EQ(GetGValue(faded), GetBValue(faded));
    // Opacity 128 is about half, hence the mean of both levels; the tolerance of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(GetRValue(faded), (grey + face) / 2, 2);

    // Without greying the colour stays, only faded.
    button.SetGreyDisabled(false);
    const TColor reddish = ColourAt(PaintAlone(button), at.x() + 2, at.y() + 2);
    // Half of red over the face gives about (255 + 143) / 2 = 199 in red and 143 / 2 = 71 in the
    // others, well over the 40 asked for.
    EXPECT_GT(GetRValue(reddish), GetGValue(reddish) + 40);

    // Enabled again, the glyph shows its own colours.
    button.SetEnabled(true);
    EXPECT_EQ(ColourAt(PaintAlone(button), at.x() + 2, at.y() + 2), clRed);
}

TEST(TKVSpeedButtonPaintTest, PressedLookMakesItsOwnImageOnTheDownFace)
{
    TKVSpeedButton button;
    button.SetBounds(0, 0, 30, 30);
    button.SetColorFace(clSilver);
    button.SetColorFaceDown(clYellow);
    button.SetGlyph(TestGlyph());
    button.SetGroupIndex(1);
    // Painting while up first makes an image on the silver face. The paint after SetDown must not
    // use that one again, or silver would show around the glyph.
    PaintAlone(button);
    button.SetDown(true);
    const QImage image = PaintAlone(button);
    // Read after the second paint, since pressed content sits one pixel further right and down.
    const QPoint at = button.GlyphPos();
    EXPECT_EQ(ColourAt(image, at.x(), at.y()), clYellow);
    EXPECT_EQ(ColourAt(image, at.x() + 1, at.y() + 1), RGBColor(0, 0, 255));
}

// Glyphs by name from the form's resource helper, in folder mode.
class SpeedButtonResourceTest : public ::testing::Test {
protected:
    SpeedButtonResourceTest()
    {
        // The start folder is static state shared by the whole test program, so the old value is
        // kept before it is pointed at the temporary folder.
        m_savedStartFolder = TKVProjectId::StartFolder();
        TKVProjectId::SetStartFolder(m_dir.path());
        TestGlyph().SaveToFile(m_dir.filePath(QStringLiteral("knop.bmp")));
        QFile broken(m_dir.filePath(QStringLiteral("broken.bmp")));
        if (broken.open(QIODevice::WriteOnly))
            broken.write("this is no bitmap");
    }
    // Puts the folder back before the members are destroyed, so the setting never names a
    // directory that is already deleted.
    ~SpeedButtonResourceTest() override { TKVProjectId::SetStartFolder(m_savedStartFolder); }

    QTemporaryDir m_dir;
    QString m_savedStartFolder;
};

TEST_F(SpeedButtonResourceTest, ButtonCreatesTheFormsHelperOnce)
{
    TForm form;
    auto* button = new TKVSpeedButton(&form);
    // The button's constructor is what adds the helper to the form; it is looked up by its
    // component name, which is also how a second button can come to share it.
    auto* helper = dynamic_cast<TKVResourceHelper*>(form.FindComponent(QStringLiteral("TheResourceHelper")));
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(button->ResourceHelper(), helper);
    auto* another = new TKVSpeedButton(&form);
    EXPECT_EQ(another->ResourceHelper(), helper) << "the second button shares the helper";
    EXPECT_EQ(button->Width(), 22);
    EXPECT_EQ(button->Height(), 23);

    TKVSpeedButton loose;
    EXPECT_EQ(loose.ResourceHelper(), nullptr) << "a button on no form has no helper";
}

TEST_F(SpeedButtonResourceTest, GlyphLoadsByFileNameAndSurvivesBadNames)
{
    TForm form;
    auto* button = new TKVSpeedButton(&form);
    // The directory part is dropped even with backslashes, and the bare name is then found in the
    // start folder, where the fixture saved the bitmap.
    button->SetResourceName(QStringLiteral("C:\\Program Files\\Quilo\\knop.bmp"));
    EXPECT_EQ(button->ResourceName(), QStringLiteral("knop.bmp"));
    ASSERT_FALSE(button->Glyph().Empty());
    EXPECT_EQ(button->Glyph().Width(), 4);

    // A missing or damaged bitmap keeps the glyph it had.
    button->SetResourceName(QStringLiteral("missing.bmp"));
    EXPECT_EQ(button->Glyph().Width(), 4);
    button->SetResourceName(QStringLiteral("broken.bmp"));
    EXPECT_EQ(button->Glyph().Width(), 4);

    // A helper set later is used from then on.
    TKVSpeedButton loose;
    // Without a helper nothing can load, but the name is remembered: setting the helper below
    // loads the glyph with no second SetResourceName. The name also works without its extension.
    loose.SetResourceName(QStringLiteral("knop"));
    EXPECT_TRUE(loose.Glyph().Empty());
    loose.SetResourceHelper(button->ResourceHelper());
    EXPECT_EQ(loose.Glyph().Width(), 4);
}

// On a sprite form the compositor paints the controls between the
// background sprites and the normal sprites.
TEST(TKVSpeedButtonSpriteFormTest, ControlsShowBetweenBackgroundAndSprites)
{
    TKVSpriteForm form;
    TKVSpriteControl* sprites = form.SpriteControl();
    // Surface 0 lies under the controls and surface 1 over them. The bitmap is made as a unique
    // pointer and handed to the element's reference-counted one.
    auto addSprite = [&](int surface, QRect bounds, TColor colour) {
        auto* sprite = new TKVSprite(sprites->Surface(surface));
        auto bitmap = std::make_unique<TKVSpriteBitmap>();
        bitmap->SetSize(bounds.width(), bounds.height(), colour);
        auto* element = new TKVSpriteElement(sprite);
        element->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
        sprite->MoveTo(bounds.left(), bounds.top());
    };
    addSprite(0, QRect(0, 0, 640, 480), clRed);
    auto* frame = new TKVFrame(&form);
    frame->SetBounds(10, 10, 50, 40);
    frame->SetColorFrame(clYellow);
    auto* button = new TKVSpeedButton(&form);
    button->SetBounds(100, 10, 40, 30);
    button->SetColorFace(clSilver);
    // The group lets the click at the end leave the button down, which the LED needs to stay lit.
    button->SetGroupIndex(1);
    auto* led = new TKVLed(&form);
    led->SetBounds(100, 45, 9, 9);
    led->SetOnColor(clLime);
    led->SetKaderDikte(0);
    button->SetLed(led);
    // This sprite covers 30-49 both ways, inside the frame's area, so (35, 35) tells which of the
    // two is drawn last.
    addSprite(1, QRect(30, 30, 20, 20), clBlue);
    form.Show();
    // The form is brought up to date before pixels are read, as the checks below read its surface
    // without waiting.
    form.Update();

    auto at = [&form](int x, int y) { return QRgbToColor(form.Surface().pixel(x, y)); };
    EXPECT_EQ(at(5, 5), clRed) << "background sprite";
    EXPECT_EQ(at(20, 20), clYellow) << "inside of the frame";
    EXPECT_EQ(at(10, 20), RGBColor(183, 183, 183)) << "raised outer edge";
    EXPECT_EQ(at(35, 35), clBlue) << "a normal sprite over the frame";
    EXPECT_EQ(at(120, 25), clSilver) << "button face";
    // (104, 49) is the middle of the 9 x 9 LED placed at (100, 45).
    EXPECT_EQ(at(104, 49), clBlack) << "LED off";

    Click(form, QPoint(120, 25));
    EXPECT_TRUE(button->Down());
    EXPECT_TRUE(WaitUntil([&] { return at(104, 49) == clLime; })) << "the LED lights on the composed surface";
}

}
