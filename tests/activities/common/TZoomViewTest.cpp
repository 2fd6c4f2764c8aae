// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TZoomView.h"

#include "activities/common/TScenFormQuilo.h"
#include "activities/common/TScenPicture.h"
#include "controls/TKVFrame.h"
#include "platform/TTimer.h"
#include "sprites/TKVRect.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/common/EventLoopWait.h"
#include "tests/platform/FormTestSupport.h"

#include <memory>

namespace {

// An activity with one plain square picture in the magnified upper part of
// the form and the view below it; it counts the areas the form shows.
class TZoomActivity : public TScenFormQuilo {
public:
    static constexpr int MagnifiedBottom = 300;
    static constexpr QRect PictureRect { 100, 100, 120, 120 };

    explicit TZoomActivity(TSession& session)
        : TScenFormQuilo(session, 1)
    {
        OnPresented = [this](const TKVRect&) { ++Presented; };
        Picture = new TKVSpriteCreator(this);
        Picture->SetBounds(PictureRect.left(), PictureRect.top(), 0, 0);
        PaintPicture(clYellow);
        Zoom = std::make_unique<TZoomView>(*this, 523, 351, 9);
        Zoom->SetMagnifyWhere([](QPoint pointer) { return pointer.y() < MagnifiedBottom; });
        StartFirstExercise();
    }

    void PaintPicture(TColor color)
    {
        auto image = std::make_unique<TKVSpriteBitmap>();
        image->SetSize(PictureRect.width(), PictureRect.height(), color);
        TScenPicture::SetImage(*Picture->Sprite(), std::move(image));
    }
    // The view's middle (the pointer's pixel, just off the cross).
    TColor ViewCentre() const
    {
        const TKVSpriteBitmap* image = TScenPicture::Image(*Zoom->View()->Sprite());
        return image ? image->GetPixel(TZoomView::Width / 2 + 1, TZoomView::Height / 2 + 1) : clNone;
    }

    TKVSpriteCreator* Picture = nullptr;
    std::unique_ptr<TZoomView> Zoom;
    int Presented = 0;

protected:
    bool GenerateExercise() override
    {
        ChooseExercisePicture();
        Zoom->Show(true);
        return true;
    }
    void JudgeExercise() override { ShowJudgement(true); }
    void SetInputEnabled(bool) override { }
};

class TZoomViewTest : public ScenFormTest {
protected:
    void SetUp() override
    {
        ScenFormTest::SetUp();
        form = std::make_unique<TZoomActivity>(*session);
        form->Show();
        ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput; }));
    }
    void TearDown() override
    {
        form.reset();
        ScenFormTest::TearDown();
    }

    // The pointer's motion as the window system reports it; the virtual
    // pointer stays where it is, so only a view that follows the motion
    // events sees it.
    void MoveTo(QPoint client) { Move(*form, form->Presentation().LogicalToDevice(client)); }
    bool Settled() { return !form->DelayTimer->Enabled(); }
    bool Magnifying() { return form->Zoom->Frame()->Visible() && form->Zoom->View()->SpriteVisible(); }
    QImage ViewArea() const { return form->Surface().copy(form->Zoom->Frame()->BoundsRect()); }

    std::unique_ptr<TZoomActivity> form;
};

TEST_F(TZoomViewTest, AtRestNothingIsAskedBuiltOrShown)
{
    const QPoint overPicture = TZoomActivity::PictureRect.center();
    TMouse::SetCursorPos(*form, overPicture);
    ASSERT_TRUE(WaitUntil([&] { return Magnifying() && form->ViewCentre() == clYellow; }));
    ASSERT_TRUE(WaitUntil([&] { return Settled(); })) << "the timer stops once the view is current";

    const TKVSpriteBitmap* image = TScenPicture::Image(*form->Zoom->View()->Sprite());
    const int presented = form->Presented;
    RunLoopFor(10 * TZoomView::Interval);
    EXPECT_TRUE(Settled());
    EXPECT_EQ(form->Presented, presented) << "the form shows nothing anew";
    EXPECT_EQ(TScenPicture::Image(*form->Zoom->View()->Sprite()), image);

    // Motion within the plain picture keeps the view: the same pixels are not shown again.
    TMouse::SetCursorPos(*form, overPicture + QPoint(3, 0));
    RunLoopFor(4 * TZoomView::Interval);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_EQ(TScenPicture::Image(*form->Zoom->View()->Sprite()), image);
}

TEST_F(TZoomViewTest, FollowsTheMotionEventsAlone)
{
    MoveTo(TZoomActivity::PictureRect.center());
    EXPECT_TRUE(WaitUntil([&] { return Magnifying() && form->ViewCentre() == clYellow; }));
    // Off the picture, still in the magnified part, it shows the form there.
    MoveTo(QPoint(40, 40));
    EXPECT_TRUE(WaitUntil([&] { return form->ViewCentre() == QRgbToColor(form->Surface().pixel(40, 40)); }));
    EXPECT_NE(form->ViewCentre(), clYellow);
}

TEST_F(TZoomViewTest, AChangeUnderTheRestingPointerIsShownOnce)
{
    MoveTo(TZoomActivity::PictureRect.center());
    ASSERT_TRUE(WaitUntil([&] { return form->ViewCentre() == clYellow && Settled(); }));

    form->PaintPicture(clRed);
    EXPECT_TRUE(WaitUntil([&] { return form->ViewCentre() == clRed; }));
    EXPECT_TRUE(WaitUntil([&] { return Settled(); }));

    // While a click paints, the view waits, and catches up after.
    form->Zoom->Pause();
    form->PaintPicture(clBlue);
    RunLoopFor(4 * TZoomView::Interval);
    EXPECT_EQ(form->ViewCentre(), clRed);
    form->Zoom->Resume();
    EXPECT_TRUE(WaitUntil([&] { return form->ViewCentre() == clBlue; }));
}

// Where there is nothing to magnify, the place shows what lies under it, so
// no empty box stands there like a button.
TEST_F(TZoomViewTest, ShowsNothingWhereNothingIsMagnified)
{
    struct Case {
        const char* Where;
        std::function<void()> Go;
    };
    const Case cases[] = {
        { "below the magnified part", [this] { MoveTo(QPoint(320, 400)); } },
        { "off the form",
            [this] {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(form->Widget(), &leave);
            } },
    };
    form->Zoom->Hide();
    form->Update();
    const QImage nothing = ViewArea();
    form->Zoom->Show(true);
    for (const Case& c : cases) {
        MoveTo(TZoomActivity::PictureRect.center());
        ASSERT_TRUE(WaitUntil([&] { return Magnifying() && Settled(); })) << c.Where;
        form->Update();
        ASSERT_NE(ViewArea(), nothing) << c.Where;

        c.Go();
        EXPECT_TRUE(WaitUntil([&] { return !Magnifying(); })) << c.Where;
        form->Update();
        EXPECT_EQ(ViewArea(), nothing) << c.Where;
        EXPECT_TRUE(WaitUntil([&] { return Settled(); })) << c.Where;
    }
}

TEST_F(TZoomViewTest, OutOfPlayItShowsNothingAndNoMotionWakesIt)
{
    form->Zoom->Hide();
    MoveTo(TZoomActivity::PictureRect.center());
    form->PaintPicture(clRed);
    RunLoopFor(4 * TZoomView::Interval);
    EXPECT_FALSE(Magnifying());
    EXPECT_TRUE(Settled());
}

} // namespace
