// SPDX-License-Identifier: GPL-3.0-or-later
// Bit buttons: the disabled caption in its own colour without embossing, the
// caption's vertical placement, and the modal result, default and cancel keys
// of dialog buttons.
#include "controls/TKVRzBitBtn.h"

#include "ControlTestSupport.h"
#include "platform/TForm.h"
#include "tests/common/TouchScreen.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The fixture's button has no form: the tests draw it with PaintAlone onto clFuchsia, which is
// neither the caption's blue nor the yellow and lime set later, so counting one of those colours
// never counts background.
class TKVRzBitBtnTest : public ::testing::Test {
protected:
    TKVRzBitBtnTest()
    {
        button.SetBounds(0, 0, 121, 41);
        TFont font;
        font.Size = 12;
        font.Color = clBlue;
        button.SetFont(font);
        button.SetCaption(QStringLiteral("OK"));
    }

    TKVRzBitBtn button;
};

TEST_F(TKVRzBitBtnTest, DisabledCaptionUsesTheDisabledColourOnly)
{
    // Read before the test sets a colour of its own further down, so this is the default.
    EXPECT_EQ(button.TextDisabledColor(), TColor(0xFF000014));
    button.SetTextStyle(TTextStyle::tsRaised);
    button.SetTextHighlightColor(clYellow);
    QImage image = PaintAlone(button);
    EXPECT_GT(CountColour(image, clBlue), 0);
    EXPECT_GT(CountColour(image, clYellow), 0) << "raised text while enabled";

    button.SetEnabled(false);
    // Lime differs from the font's blue and the highlight's yellow, so the three counts below tell
    // the disabled caption from leftovers of the enabled one.
    button.SetTextDisabledColor(clLime);
    image = PaintAlone(button);
    EXPECT_GT(CountColour(image, clLime), 0);
    EXPECT_EQ(CountColour(image, clBlue), 0);
    EXPECT_EQ(CountColour(image, clYellow), 0) << "no embossing when disabled";
}

TEST_F(TKVRzBitBtnTest, CaptionPlacedByVerticalAlignment)
{
    // The image is dropped here. A paint follows each change of alignment, so the CaptionRect read
    // next belongs to a caption drawn with that alignment.
    PaintAlone(button);
    const QRect centred = button.CaptionRect();
    ASSERT_FALSE(centred.isEmpty());
    button.SetAlignmentVertical(TAlignmentVertical::avTop);
    PaintAlone(button);
    const QRect top = button.CaptionRect();
    button.SetAlignmentVertical(TAlignmentVertical::avBottom);
    PaintAlone(button);
    const QRect bottom = button.CaptionRect();
    EXPECT_LT(top.top(), centred.top());
    EXPECT_GT(bottom.top(), centred.top());
    EXPECT_EQ(centred.height(), top.height());
    // The button is 41 high, rows 0 to 40, so its middle row is 20; the one pixel of play covers
    // the rounding of QRect::center.
    EXPECT_NEAR(centred.center().y(), 20, 1);
}

TEST(TKVRzBitBtnDialogTest, ClickSetsModalResultAndKeysReachTheRightButton)
{
    TForm form;
    auto* ok = new TKVRzBitBtn(&form);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = new TKVRzBitBtn(&form);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    int clicks = 0;
    cancel->OnClick = [&](TGraphicControl*) { ++clicks; };

    // The key goes straight to Broadcast, so the form need not be shown. The message is a named
    // variable because its Result is read back afterwards.
    TMessage escape { CM_DIALOGKEY, VK_ESCAPE, 0, 0 };
    form.Broadcast(escape);
    EXPECT_EQ(escape.Result, 1);
    EXPECT_EQ(form.ModalResult(), mrCancel);
    EXPECT_EQ(clicks, 1);

    TMessage enter { CM_DIALOGKEY, VK_RETURN, 0, 0 };
    form.Broadcast(enter);
    // The form still held mrCancel from Escape, so mrOk can only come from this key.
    EXPECT_EQ(form.ModalResult(), mrOk);

    ok->SetEnabled(false);
    // Clears the mrOk left by the Enter above, which would otherwise hide whether the disabled
    // button answered.
    form.SetModalResult(mrNone);
    TMessage again { CM_DIALOGKEY, VK_RETURN, 0, 0 };
    form.Broadcast(again);
    EXPECT_EQ(again.Result, 0);
    EXPECT_EQ(form.ModalResult(), mrNone) << "a disabled button does not answer";
}

// A finger on a dialog button shows it pressed, as the mouse over it does,
// and its lifting clicks and leaves no hot wash behind.
TEST(TKVRzBitBtnDialogTest, ATapPressesTheButtonAndLeavesItCold)
{
    TForm form;
    form.SetClientSize(200, 100);
    auto* ok = new TKVRzBitBtn(&form);
    // Covers x 10 to 130 and y 10 to 50 of the form, so the touch at 50,30 lands inside.
    ok->SetBounds(10, 10, 121, 41);
    ok->SetModalResult(mrOk);
    form.Show();
    QCoreApplication::processEvents();
    // One TFingers serves both steps, since the press and the release must belong to the same
    // touch sequence and the state is checked between them.
    TFingers finger(form);
    finger.Press(0, { 50, 30 });
    EXPECT_TRUE(ok->MouseInside()) << "the pressed look needs the pointer on the button";
    finger.Release(0, { 50, 30 });
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_FALSE(ok->MouseInside()) << "no hot wash once the finger is gone";
}

}
