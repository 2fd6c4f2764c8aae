// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/spot_differences/Tscen3.h"

#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TScenPicture.h"
#include "audio/TKVAudioClip.h"
#include "audio/TKVSoundLibrary.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TKVRandom.h"
#include "platform/TApplication.h"
#include "platform/TTimer.h"
#include "settings/TKVProgramSettings.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "tests/activities/common/KeyPlayer.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/common/EventLoopWait.h"

#include <QDir>
#include <QTimer>
#include <memory>
#include <set>
#include <vector>

namespace {

// Fixture that opens the two-picture form on a session, drives it with mouse messages and judges
// the outcome by the pixels of both pictures as well as by the form's own count. Open must come
// before any other helper, since they all read through form. Regions are named by their index in
// the form's ColorPoints; Point turns an index into drawing coordinates, and LeftPicturePoint or
// RightPicturePoint turns those into the place on the form to click. A click changes the pictures,
// so the tests take colours and lists of regions beforehand when they need the old state.
class Tscen3Test : public ScenFormTest {
protected:
    void SetUp() override
    {
        ScenFormTest::SetUp();
        Action().Scenario = Tscen3::ScenarioNumber;
        Options().Scenarios = TKVSessionParams::Bit(Tscen3::ScenarioNumber);
    }
    void TearDown() override
    {
        // The form was built on the session, so it is destroyed before the base class tears down.
        form.reset();
        ScenFormTest::TearDown();
    }

    // Starts a fresh exercise and returns once it accepts input; without a name no particular
    // picture is asked for. A failed ASSERT here leaves only Open, so the calling test still runs
    // on.
    void Open(const QString& picture = QString())
    {
        // reset(new ...) alone would build the new form while the old one still lives; this ends
        // the old one first.
        form.reset();
        Options().PendingPicture = picture;
        form.reset(new Tscen3(*session));
        form->Show();
        // The state alone does not show that the picture takes clicks, so both are awaited.
        ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->LeftPicture()->Enabled(); }));
    }
    TGameState State() const { return form->GameState(); }

    // Plays a whole click at one point in form coordinates. The tests read the result straight
    // afterwards, without waiting.
    void ClickAt(QPoint point)
    {
        SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONUP, 0, MakeLParam(point.x(), point.y()));
    }
    // What the child sees at a colour point: the left picture there and the
    // right picture at the same place of the drawing.
    TColor LeftAt(const TQuiloPoint& p) const { return TScenPicture::PixelAt(*form->LeftPicture(), p.X, p.Y); }
    TColor RightAt(const TQuiloPoint& p) const
    {
        // Mirroring may put the point elsewhere in the right picture, so the form is asked for the
        // place. It answers in form coordinates, and the image's origin is taken off to reach the
        // pixel: a place of (500, 200) with the origin at (400, 60) reads pixel (100, 140).
        const QPoint at = form->RightPicturePoint(p.X, p.Y) - TScenPicture::ImageOrigin(*form->RightPicture());
        return TScenPicture::PixelAt(*form->RightPicture(), at.x(), at.y());
    }
    // The reference points into the form, so tests that open again or keep the point for longer
    // take a copy.
    const TQuiloPoint& Point(int i) const { return form->ColorPoints[size_t(i)]; }

    // The colour points that lie in regions where the pictures differ, one
    // for each such region, found by looking at the two pictures.
    std::vector<int> DifferingRegions() const
    {
        std::vector<int> found;
        std::vector<TFloodRegion> seen;
        for (int i = 0; i < form->ColorPointCount; ++i) {
            const TQuiloPoint& p = Point(i);
            // A point on black is passed over, even where the other picture shows another colour
            // there.
            if (LeftAt(p) == RightAt(p) || LeftAt(p) == clBlack)
                continue;
            // Several points can share a region, and only the first is reported: with points 0 and
            // 3 in one differing region the result holds 0 alone. Without this the size could not
            // be compared with Differences().
            if (std::any_of(seen.begin(), seen.end(), [&](const TFloodRegion& r) { return r.Contains(p.X, p.Y); }))
                continue;
            seen.push_back(TScenPicture::RegionAt(*form->LeftPicture(), p.X, p.Y));
            found.push_back(i);
        }
        return found;
    }
    // A colour point in a region where both pictures agree.
    int AgreeingPoint() const
    {
        for (int i = 0; i < form->ColorPointCount; ++i)
            if (LeftAt(Point(i)) == RightAt(Point(i)) && LeftAt(Point(i)) != clBlack)
                return i;
        return -1;
    }
    void FindEveryDifference()
    {
        // The list is made once, before the first click, so the clicks do not disturb the loop
        // while they change the pictures. All of them go to the left picture.
        for (int i : DifferingRegions())
            ClickAt(form->LeftPicturePoint(Point(i).X, Point(i).Y));
    }
    int VisibleMarkers() const
    {
        int shown = 0;
        for (const TKVSprite* marker : form->Markers())
            shown += marker->Visible() ? 1 : 0;
        return shown;
    }
    void Confirm() { ClickAt(form->antwoordknop->BoundsRect().center()); }

    // Null until Open has run.
    std::unique_ptr<Tscen3> form;
};

// Draws 400 counts for each number of points, from a fixed seed so that runs repeat. The set is
// ordered, so its ends are the lowest and highest count drawn. Its size shows that none between is
// missing: for 5 points { 1, 2, 3 } has 3 - 1 + 1 = 3 members. The pairs 4 and 5, and 10 and 11,
// stand on either side of a change in the highest count.
TEST(Tscen3Count, DifferenceCountFollowsThePointCount)
{
    struct Case {
        int points, lowest, highest;
    };
    const Case cases[] = { { 0, 0, 0 }, { 1, 1, 1 }, { 4, 1, 1 }, { 5, 1, 3 }, { 10, 1, 3 }, { 11, 1, 5 }, { 30, 1, 5 },
        { 256, 1, 5 } };
    TKVRandom random(11);
    for (const Case& c : cases) {
        std::set<int> drawn;
        for (int draw = 0; draw < 400; ++draw)
            drawn.insert(Tscen3::DifferenceCount(c.points, random));
        EXPECT_EQ(*drawn.begin(), c.lowest) << c.points << " points";
        EXPECT_EQ(*drawn.rbegin(), c.highest) << c.points << " points";
        EXPECT_EQ(int(drawn.size()), c.highest - c.lowest + 1) << "every count can come, " << c.points << " points";
    }
}

// Every difference counted must be one the child can see and remove: on
// every picture, mirrored or not, the regions that differ are exactly as many
// as the count, and finding each of them leaves nothing to find.
TEST_F(Tscen3Test, EveryPictureShowsAsManyDifferencesAsItCounts)
{
    for (bool mirror : { false, true }) {
        Options().opt_mirror = mirror;
        for (int item = 0; item < Files().ItemCount(); ++item) {
            const QString name = Files().ItemName(item);
            Open(name);
            // Makes sure that the picture asked for was not exchanged for another, or the checks
            // would speak of the wrong one.
            ASSERT_EQ(Action().CurrPictureName, name);
            EXPECT_GE(form->Differences(), 1) << name.toStdString();
            EXPECT_LE(form->Differences(), Tscen3::MaxDifferences);
            ASSERT_EQ(int(DifferingRegions().size()), form->Differences())
                << name.toStdString() << " mirror " << mirror;
            FindEveryDifference();
            EXPECT_EQ(form->Differences(), 0) << name.toStdString();
            // Looks at the pixels again, since the count could reach zero while a difference still
            // shows.
            EXPECT_TRUE(DifferingRegions().empty());
        }
    }
}

// Pictures may hold several colour points in one region, the last painted
// deciding its colour: a change to an earlier one would be invisible, and two
// changes in one region would count one difference twice.
TEST_F(Tscen3Test, SeveralPointsInOneRegionStillGiveVisibleDifferences)
{
    const QString name = Files().ItemName(0);
    TQuiloFile* file = Files().FileByName(name);
    // Taken before the loop, because each twin added makes the file longer.
    const int count = file->ItemCount();
    for (int i = 0; i < count; ++i) {
        const auto* point = dynamic_cast<const TQuiloXmlElement*>(file->Item(i));
        ASSERT_NE(point, nullptr);
        auto twin = TKVPersistent::Create<TQuiloXmlElement>();
        twin->X = point->X;
        twin->Y = point->Y;
        twin->Color = point->Color;
        // The twins come after all the original points, and the file takes over ownership of each.
        file->AddItem(QStringLiteral("twin%1").arg(i), std::move(twin));
    }
    // A single exercise might pass by luck, so the same picture is opened twelve times.
    for (int exercise = 0; exercise < 12; ++exercise) {
        Open(name);
        ASSERT_EQ(form->ColorPointCount, 2 * count);
        ASSERT_GE(form->Differences(), 1);
        ASSERT_EQ(int(DifferingRegions().size()), form->Differences()) << "exercise " << exercise;
    }
}

TEST_F(Tscen3Test, ClickingADifferenceRecoloursTheClickedPicture)
{
    struct Case {
        bool mirror, onLeft;
    };
    for (const Case c : { Case { false, true }, Case { false, false }, Case { true, true }, Case { true, false } }) {
        Options().opt_mirror = c.mirror;
        Open();
        const std::vector<int> differing = DifferingRegions();
        ASSERT_FALSE(differing.empty());
        // The point and both colours are kept from before the click, as the click changes what
        // LeftAt and RightAt return.
        const TQuiloPoint p = Point(differing.front());
        const TColor left = LeftAt(p);
        const TColor right = RightAt(p);
        const int before = form->Differences();
        ClickAt(c.onLeft ? form->LeftPicturePoint(p.X, p.Y) : form->RightPicturePoint(p.X, p.Y));
        EXPECT_EQ(form->Differences(), before - 1) << "mirror " << c.mirror << " left " << c.onLeft;
        // The clicked picture takes the colour of the other. With red on the left and blue on the
        // right, a click on the left makes both blue, and a click on the right makes both red.
        EXPECT_EQ(LeftAt(p), c.onLeft ? right : left) << "mirror " << c.mirror << " left " << c.onLeft;
        EXPECT_EQ(RightAt(p), c.onLeft ? right : left) << "the other picture keeps its colour";
        EXPECT_EQ(form->aantalkleurpunten_label->Caption(), QString::number(before - 1));
    }
}

TEST_F(Tscen3Test, StrictClicksOnAgreeingRegionsAddDifferencesUpToFive)
{
    Options().opt3_strict = true;
    Open();
    int differences = form->Differences();
    // Each pass adds one penalty: starting from 3 differences there are two, giving 4 and 5. An
    // exercise that already starts at five skips the loop and goes straight to the check of the
    // limit.
    while (differences < Tscen3::MaxDifferences) {
        const int agreeing = AgreeingPoint();
        ASSERT_GE(agreeing, 0);
        const TQuiloPoint p = Point(agreeing);
        ClickAt(form->RightPicturePoint(p.X, p.Y));
        ++differences;
        ASSERT_EQ(form->Differences(), differences);
        EXPECT_NE(LeftAt(p), RightAt(p)) << "the penalty is a difference the child can see";
        // After a penalty the current pot holds the new colour of the clicked picture.
        EXPECT_EQ(form->Pots().Color(form->Pots().Current()), RightAt(p));
        ASSERT_EQ(int(DifferingRegions().size()), differences);
    }
    // At five, a click on an agreeing region changes nothing.
    const int agreeing = AgreeingPoint();
    ASSERT_GE(agreeing, 0);
    const TQuiloPoint p = Point(agreeing);
    const TColor colour = LeftAt(p);
    ClickAt(form->LeftPicturePoint(p.X, p.Y));
    EXPECT_EQ(form->Differences(), Tscen3::MaxDifferences);
    EXPECT_EQ(LeftAt(p), colour);
}

TEST_F(Tscen3Test, TolerantClicksOnAgreeingRegionsChangeNothing)
{
    Options().opt3_strict = false;
    Open();
    const int differences = form->Differences();
    int clicked = 0;
    for (int i = 0; i < form->ColorPointCount; ++i) {
        const TQuiloPoint p = Point(i);
        // Only differing points are skipped; points on black count as agreeing here, unlike in
        // AgreeingPoint.
        if (LeftAt(p) != RightAt(p))
            continue;
        const TColor colour = LeftAt(p);
        ClickAt(form->LeftPicturePoint(p.X, p.Y));
        ClickAt(form->RightPicturePoint(p.X, p.Y));
        ASSERT_EQ(LeftAt(p), colour);
        ASSERT_EQ(RightAt(p), colour);
        ++clicked;
    }
    // Without this the test would also pass if no point had been clicked at all.
    EXPECT_GT(clicked, 0);
    EXPECT_EQ(form->Differences(), differences);
}

TEST_F(Tscen3Test, ConfirmingWithDifferencesLeftShowsThemAndCountsAHelp)
{
    Open();
    const int differences = form->Differences();
    Confirm();
    // The result is 2 for a confirmation with differences left and 1, further down, for one with
    // none.
    ASSERT_TRUE(WaitUntil([&] { return form->ExerciseResult == 2; }));
    EXPECT_EQ(form->HelpCount, 1);
    EXPECT_EQ(VisibleMarkers(), differences);
    // The wrong answer is shown for a while first; only when input is accepted again can the child
    // go on searching.
    ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->antwoordknop->Enabled(); }, 5000));
    EXPECT_EQ(form->Differences(), differences) << "the pictures stay as they were";

    // The markers stand in one row under the left picture, without overlap.
    for (size_t i = 1; i < form->Markers().size(); ++i) {
        const TKVSprite* before = form->Markers()[i - 1];
        const TKVSprite* marker = form->Markers()[i];
        EXPECT_EQ(marker->Y(), form->KVFrame1->Top() + form->KVFrame1->Height() + 5);
        // Each marker starts 3 pixels after the end of the one before: a marker at X 100 that is
        // 20 wide puts the next at 123. With a single marker the loop has nothing to compare.
        EXPECT_EQ(marker->X(), before->X() + before->Width() + 3);
    }

    // Found all: the same button now gives a right answer.
    FindEveryDifference();
    SendMessage(form.get(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse; }));
    EXPECT_EQ(form->ExerciseResult, 1);
    // The right answer adds no help to the one already counted.
    EXPECT_EQ(form->HelpCount, 1);
}

// The markers stay for five ticks of the help timer (shortened here), or
// until the next click on a picture.
TEST_F(Tscen3Test, HelpMarkersGoAfterTheirTimeOrAtTheNextClick)
{
    Open();
    // Set before the help starts, so that its first tick is already a short one.
    form->hulpknoptimer->SetInterval(20);
    form->hulpknopClick();
    EXPECT_EQ(VisibleMarkers(), form->Differences());
    EXPECT_FALSE(form->hulpknop->Enabled()) << "no second help while the markers show";
    EXPECT_EQ(form->HelpCountdown(), Tscen3::HelpFull);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMarkers() == 0; }));
    EXPECT_LE(form->HelpCountdown(), 0);
    EXPECT_TRUE(form->hulpknop->Enabled());
    EXPECT_FALSE(form->hulpknoptimer->Enabled());

    // A longer interval than before, so that the click arrives while the markers still show and
    // not after they have gone by themselves.
    form->hulpknoptimer->SetInterval(200);
    form->hulpknopClick();
    EXPECT_EQ(form->HelpCount, 2);
    const int agreeing = AgreeingPoint();
    ASSERT_GE(agreeing, 0);
    ClickAt(form->LeftPicturePoint(Point(agreeing).X, Point(agreeing).Y));
    // The click ends the countdown at once, but the markers themselves are taken away by the
    // timer, hence the wait that follows.
    EXPECT_EQ(form->HelpCountdown(), 0);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMarkers() == 0; }, 1000)) << "gone at the next tick";
}

// A child without a mouse, from the start to the next exercise: the focus
// starts on the pictures (there are no pots), Space on a differing region
// of either picture removes the difference, Enter confirms and continues.
TEST_F(Tscen3Test, KeysAloneFindEveryDifferenceAndGoOn)
{
    Options().opt_mirror = true;
    Open();
    KeyPlayer keys(*form);
    keys.Press(Qt::Key_Tab);
    EXPECT_EQ(form->Keys().Group(), TColouringForm::kgPictures);
    // Listed before any painting, because each region painted drops out of a new search.
    const std::vector<int> differing = DifferingRegions();
    ASSERT_FALSE(differing.empty());
    for (size_t n = 0; n < differing.size(); ++n) {
        const TQuiloPoint p = Point(differing[n]);
        // Alternately on the right and on the left picture.
        TKVSprite& picture = n % 2 ? *form->LeftPicture() : *form->RightPicture();
        // PaintAt wants a place within the picture, so the picture's origin is taken off the form
        // coordinates. Even steps use the right picture and odd ones the left; with a single
        // difference only the right is tried.
        const QPoint at = (n % 2 ? form->LeftPicturePoint(p.X, p.Y) : form->RightPicturePoint(p.X, p.Y))
            - TScenPicture::ImageOrigin(picture);
        ASSERT_TRUE(keys.PaintAt(picture, at));
        EXPECT_EQ(RightAt(p), LeftAt(p));
    }
    EXPECT_EQ(form->Differences(), 0);
    EXPECT_TRUE(DifferingRegions().empty());

    keys.Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return State() == gstShowWaiteMouse && form->PointerHidden(); }));
    EXPECT_EQ(form->ExerciseResult, 1);
    // The first Enter confirmed the answer; this one leaves the result and starts the next
    // exercise.
    keys.Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return State() == gstWaitOnInput && form->LeftPicture()->Enabled(); }));
    EXPECT_GE(form->Differences(), 1) << "a new exercise";
    EXPECT_TRUE(form->Keys().Shown());
    EXPECT_EQ(form->Keys().Group(), TColouringForm::kgPictures);
}

// Tab takes the focus on to the buttons, the confirm button first; Space on
// the help button shows the markers as its click does.
TEST_F(Tscen3Test, SpaceOnTheHelpButtonShowsTheMarkers)
{
    Open();
    KeyPlayer keys(*form);
    ASSERT_TRUE(keys.GoToGroup(TColouringForm::kgButtons));
    EXPECT_EQ(form->Keys().Around(), form->antwoordknop->BoundsRect());
    // From the confirm button, Left moves the focus to the help button.
    keys.Press(Qt::Key_Left);
    EXPECT_EQ(form->Keys().Around(), form->hulpknop->BoundsRect());
    keys.Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMarkers() == form->Differences(); }));
    EXPECT_EQ(form->HelpCount, 1);
}

// A picture without colour points has nothing to find: the child is given
// the next picture that has.
TEST_F(Tscen3Test, APictureWithoutColourPointsGivesWayToOneWithDifferences)
{
    const QString empty = Files().ItemName(0);
    // Emptied before opening, so that the form meets a picture it cannot use.
    Files().FileByName(empty)->ClearItems();
    Open(empty);
    EXPECT_NE(Action().CurrPictureName, empty);
    EXPECT_GE(form->Differences(), 1);
    EXPECT_EQ(int(DifferingRegions().size()), form->Differences());
    // The window's caption must name the picture really shown, not the one asked for.
    EXPECT_TRUE(host->Caption().endsWith(Action().CurrPictureName));
}

TEST_F(Tscen3Test, EscOrClosingDuringTheHelpStopsItAndFreesThePointer)
{
    Open();
    form->hulpknoptimer->SetInterval(20);
    form->hulpknopClick();
    SendMessage(form.get(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(form->hulpknoptimer->Enabled());
    EXPECT_EQ(VisibleMarkers(), 0);
    // The timer and markers stop within the key press itself, while the message that closes the
    // activity is waited for.
    ASSERT_TRUE(WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == 1; }));
    EXPECT_TRUE(PointerFree());

    Open();
    form->hulpknoptimer->SetInterval(20);
    form->hulpknopClick();
    form.reset();
    // Over seven intervals of 20 ms pass here, so a tick left over from the destroyed form would
    // have time to arrive.
    RunLoopFor(150);
    EXPECT_TRUE(PointerFree());
}

// Adds sound to the fixture: the session gets settings with action sounds on and is told that a
// sound card is present. Where the sound library cannot start, the tests are skipped; settings is
// then still null, which TearDown allows.
class Tscen3SoundTest : public Tscen3Test {
protected:
    void SetUp() override
    {
        Tscen3Test::SetUp();
        if (!TKVSoundLibrary::Instance().Startup())
            GTEST_SKIP() << "no audio output device";
        settings = std::make_unique<TKVProgramSettings>();
        settings->SetActionSoundsEnabled(true);
        session->ProgramSettings = settings.get();
        session->SoundCardFound = true;
    }
    void TearDown() override
    {
        // The session holds only a plain pointer to the settings, so the form and the base fixture
        // are finished before the settings are freed.
        Tscen3Test::TearDown();
        settings.reset();
    }
    std::unique_ptr<TKVProgramSettings> settings;
};

TEST_F(Tscen3SoundTest, HelpWithNothingLeftToFindSaysSoAndShowsNoMarker)
{
    Open();
    ASSERT_TRUE(form->PlayActionSound(QStringLiteral("ahem1.wav")));
    // The length serves to recognise the sound later, which works only because the other sound's
    // length differs.
    const int ahem = form->GameSoundPlayer->Length();
    ASSERT_TRUE(form->PlayActionSound(QStringLiteral("keyclik.wav")));
    ASSERT_NE(form->GameSoundPlayer->Length(), ahem) << "the two sounds can be told apart";

    FindEveryDifference();
    ASSERT_EQ(form->Differences(), 0);
    // Closes whatever the clicks left in the player, so that a sound playing afterwards must come
    // from the help.
    form->GameSoundPlayer->Close();
    form->hulpknopClick();
    EXPECT_EQ(form->GameSoundPlayer->State(), TKVAudioClipState::acsPlaying);
    EXPECT_EQ(form->GameSoundPlayer->Length(), ahem);
    EXPECT_EQ(VisibleMarkers(), 0);
    // Asking for help counts even when nothing is left to show.
    EXPECT_EQ(form->HelpCount, 1);
}

TEST_F(Tscen3Test, Screenshot)
{
    Options().opt_zoom = true;
    // Strict play makes clicks on agreeing regions add differences, on which the loop below
    // depends.
    Options().opt3_strict = true;
    Open();
    // A few penalties, so that the help shows a row of markers.
    while (form->Differences() < 3 && AgreeingPoint() >= 0)
        ClickAt(form->LeftPicturePoint(Point(AgreeingPoint()).X, Point(AgreeingPoint()).Y));
    form->hulpknopClick();
    EXPECT_EQ(VisibleMarkers(), form->Differences());
    TMouse::SetCursorPos(*form, form->RightPicturePoint(150, 140));
    RunLoopFor(200);
    form->Update();
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    // Saving does not create missing folders, so the folder is made first; one that already exists
    // does no harm.
    QDir().mkpath(folder);
    EXPECT_TRUE(form->Surface().save(folder + QStringLiteral("/activity3.png")));
}

} // namespace
