// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/free_colouring/Tscen2.h"

#include "activities/ActivityForms.h"
#include "activities/colour_after_model/Tscen1.h"
#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TScenPicture.h"
#include "activities/free_colouring/TColourPointScan.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TColorTable.h"
#include "data/TUserPictures.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TDialogs.h"
#include "platform/TPicturePrinter.h"
#include "settings/TProgramDictionaries.h"
#include "settings/TProgramLanguages.h"
#include "shell/TFormFactories.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"
#include "tests/activities/common/KeyPlayer.h"
#include "tests/activities/common/ScenTestSupport.h"
#include "tests/common/EventLoopWait.h"
#include "tests/platform/FormTestSupport.h"
#include "tests/platform/PdfPageSupport.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Drives a real Tscen2 form as its user does and judges it by what can be read back: pixels, game
// state, dialog texts and files on disk. Open builds the form for a mode and has to come first,
// because the click and pixel helpers reach through the form, which is empty until then. Clicks
// use form coordinates while pixels and colour points use the picture's own, and PicturePoint
// leads from the second to the first. What a test saves lands in its own temporary folder, which
// SetUp names as the place for user pictures.
class Tscen2Test : public ScenFormTest {
protected:
    void SetUp() override
    {
        ScenFormTest::SetUp();
        // A failure here ends the set-up and the test body is skipped, so nothing is saved when
        // there is no temporary folder.
        ASSERT_TRUE(userFolder.isValid());
        Files().LoadUserPictures(userFolder.filePath(QStringLiteral("Pictures")));
    }
    void TearDown() override
    {
        // The form was built on the session, so it goes before the base class takes down its part.
        form.reset();
        // Both responders are set outside the fixture and would outlive it. The tests give them
        // lambdas that capture this or local variables, so one left behind would reach into a
        // finished test.
        TPicturePrinter::SetDialogResponder({});
        SetMessageDlgResponder({});
        ScenFormTest::TearDown();
    }

    // Opens the form in Mode (2 or 9) on Picture (or a drawn one) and waits
    // for the child's turn.
    void Open(int mode, const QString& picture = QString())
    {
        // The old form goes first; with only the reset below, the new form would be built while
        // the old one still lived.
        form.reset();
        // The form takes no mode argument. Its mode comes from this field, so the field is set
        // before the form is built.
        Action().Scenario = uint8_t(mode);
        if (!picture.isEmpty())
            Options().PendingPicture = picture;
        form.reset(new Tscen2(*session));
        form->Show();
        // The state alone is not enough: the picture must be enabled as well before clicks are
        // sent to it. A timeout ends this helper but not the test that called it.
        ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->Picture()->Enabled(); }));
    }

    void ClickAt(QPoint point)
    {
        // A whole click is sent, with the move first so that the pointer's place is known before
        // the press. The button flag is set on the press and clear on the release.
        SendMessage(form.get(), WM_MOUSEMOVE, 0, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(point.x(), point.y()));
        SendMessage(form.get(), WM_LBUTTONUP, 0, MakeLParam(point.x(), point.y()));
    }
    void ChoosePot(int pot)
    {
        // Pots are numbered from 1, and a number past the last gives null. The click goes to the
        // middle of the sprite, and the check on Current proves that it landed on this pot.
        const TKVSprite* sprite = form->Pot(pot);
        ASSERT_NE(sprite, nullptr);
        ClickAt(QPoint(sprite->X() + sprite->Width() / 2, sprite->Y() + sprite->Height() / 2));
        ASSERT_EQ(form->Pots().Current(), pot);
    }
    void ClickButton(TKVSpeedButton* button)
    {
        // A hidden button still has bounds, so without this check the click would go to its place
        // and the test would fail later for a less clear reason.
        ASSERT_TRUE(button->Visible());
        ClickAt(button->BoundsRect().center());
    }
    // The point is in picture coordinates, as the colour points are; a click on the same spot
    // needs PicturePoint first.
    TColor At(const TQuiloPoint& point) const { return TScenPicture::PixelAt(*form->Picture(), point.X, point.Y); }
    // The index counts from 0, unlike the pot numbers. The reference points into the form and ends
    // with it, so a point needed after another Open has to be copied.
    const TQuiloPoint& Point(int i) const { return form->ColorPoints[size_t(i)]; }
    QString PictureName() const { return Action().CurrPictureName; }
    QImage PictureImage() const
    {
        const TKVSpriteBitmap* image = TScenPicture::Image(*form->Picture());
        // The inner QImage only borrows the sprite's pixels. The copy makes the result a snapshot,
        // which can still be compared after the picture is repainted or the form is gone. Without
        // an image the result is a null QImage.
        return image ? QImage(reinterpret_cast<const uchar*>(image->Pixels()), image->Width(), image->Height(),
                   QImage::Format_RGB32)
                           .copy()
                     : QImage();
    }
    // Whether every pixel of the region at Point shows the hatch as it lies
    // from the picture's corner.
    bool RegionIsHatched(const TQuiloPoint& point) const
    {
        const TFloodRegion region = TScenPicture::RegionAt(*form->Picture(), point.X, point.Y);
        const TKVSpriteBitmap& hatch = form->HatchPattern();
        // An empty region would pass the loops below without one comparison, so it is refused
        // here.
        if (region.Empty())
            return false;
        // Right is exclusive. The hatch is looked up by picture position and not by the region's
        // own corner: with a hatch of 8 by 8, picture pixel (13, 10) must equal hatch pixel (5,
        // 2). Neighbouring hatched regions therefore join without a shift.
        for (const TFloodSpan& span : region.Spans)
            for (int x = span.Left; x < span.Right; ++x)
                if (TScenPicture::PixelAt(*form->Picture(), x, span.Y)
                    != hatch.GetPixel(x % Tscen2::HatchSize, span.Y % Tscen2::HatchSize))
                    return false;
        return true;
    }
    static bool ShowsColour(const TKVSprite& sprite, TColor color)
    {
        // A sprite without an image shows no colour: the null pointer ends the outer loop at once
        // and the answer is false. The match is exact, so a blended shade does not count.
        const TKVSpriteBitmap* image = TScenPicture::Image(sprite);
        for (int y = 0; image && y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x)
                if (image->GetPixel(x, y) == color)
                    return true;
        return false;
    }
    // Answers every question with Answer and records the texts.
    void AnswerDialogs(TModalResult answer)
    {
        // Texts are added to the list and never cleared here, so a later call changes the answer
        // but keeps the earlier texts.
        SetMessageDlgResponder([this, answer](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            shown.append(text);
            return answer;
        });
    }
    // Declared before the form and so destroyed after it; the folder and its contents are removed
    // at that point.
    QTemporaryDir userFolder;
    QStringList shown;
    std::unique_ptr<Tscen2> form;
};

// The pots of each mode: the editor's twelve in rows of six with white left
// of the hatched grey, activity 2's session pots in rows of five.
TEST_F(Tscen2Test, PotsStandInTheRowsOfTheirMode)
{
    struct Case {
        int mode;
        int pots;
        int perRow;
        int offset;
    };
    for (const Case& c : { Case { 9, 12, 6, 46 }, Case { 2, 10, 5, 83 } }) {
        SCOPED_TRACE(c.mode);
        Open(c.mode);
        ASSERT_EQ(form->Pots().Count(), c.pots);
        for (int pot = 1; pot <= c.pots; ++pot) {
            // Pot 1 of the editor is in column 1, at 70 + 46 = 116 across and 330 down. Pot 7 of
            // activity 2 is in column 2 of the second row, at 140 + 83 = 223 across and 410 down.
            int column = (pot - 1) % c.perRow + 1;
            // The last two pots stand in swapped order. By the plain rule pot 11 would be in
            // column 5 and pot 12 in column 6; here 11 is at 420 + 46 = 466 and 12 at 350 + 46 =
            // 396.
            if (c.mode == 9 && pot >= 11)
                column = pot == 11 ? 6 : 5;
            EXPECT_EQ(QPoint(form->Pot(pot)->X(), form->Pot(pot)->Y()),
                QPoint(70 * column + c.offset, pot <= c.perRow ? 330 : 410))
                << pot;
            EXPECT_EQ(form->Pots().Color(pot), TableColor(pot));
        }
        // One past the last pot gives null, which also shows that no extra pot was made.
        EXPECT_EQ(form->Pot(c.pots + 1), nullptr);
    }
    // The grey pot's paint shows the hatch; the white pot's is plain white.
    Open(9);
    const TKVSprite* grey = form->Pot(Tscen2::GreyNumber);
    for (const QPoint at : { QPoint(26, 7), QPoint(26, 19) }) {
        const TFloodRegion region = TScenPicture::RegionAt(*grey, at.x(), at.y());
        ASSERT_FALSE(region.Empty());
        // Every pixel must be one of the two hatch tones and both must occur; without the two
        // flags a region filled with a single tone would pass.
        bool dark = false;
        bool light = false;
        for (const TFloodSpan& span : region.Spans)
            for (int x = span.Left; x < span.Right; ++x) {
                const TColor pixel = TScenPicture::PixelAt(*grey, x, span.Y);
                EXPECT_TRUE(pixel == Tscen2::HatchDark || pixel == Tscen2::HatchLight) << x << "," << span.Y;
                dark |= pixel == Tscen2::HatchDark;
                light |= pixel == Tscen2::HatchLight;
            }
        EXPECT_TRUE(dark && light);
    }
    EXPECT_EQ(TScenPicture::PixelAt(*form->Pot(Tscen2::WhiteNumber), 26, 7), Tscen2::White);
}

TEST_F(Tscen2Test, TheHatchHasDarkAndNearWhiteQuarters)
{
    const auto hatch = Tscen2::MakeHatchPattern();
    ASSERT_EQ(hatch->Width(), 8);
    ASSERT_EQ(hatch->Height(), 8);
    // A pixel is dark when x and y are both below 4 or both not, so (1, 1) and (5, 5) are dark and
    // (5, 1) is light. The light tone is one step off 0xFFFFFF in a single channel, which keeps it
    // distinct from pure white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(hatch->GetPixel(x, y), (x < 4) == (y < 4) ? TColor(0x404040) : TColor(0xFEFFFF)) << x << "," << y;
}

// In the editor grey paints the hatch, and again on a hatched region; white
// paints white; the same colour twice makes a region white.
TEST_F(Tscen2Test, GreyPaintsTheHatchAndWhitePaintsWhite)
{
    Open(9);
    ASSERT_GT(form->ColorPointCount, 0);
    const TQuiloPoint point = Point(0);
    // The point lies in the picture; the click needs the same spot in form coordinates.
    const QPoint where = form->PicturePoint(point.X, point.Y);

    ChoosePot(Tscen2::GreyNumber);
    ClickAt(where);
    EXPECT_TRUE(RegionIsHatched(point));
    ClickAt(where);
    EXPECT_TRUE(RegionIsHatched(point)) << "a hatched region is hatched again, not made white";

    ChoosePot(Tscen2::WhiteNumber);
    ClickAt(where);
    EXPECT_EQ(At(point), Tscen2::White);

    ChoosePot(3);
    ClickAt(where);
    EXPECT_EQ(At(point), TableColor(3));
    ClickAt(where);
    EXPECT_EQ(At(point), Tscen2::White);
}

// The editor starts in the picture's own colours; Make white empties every
// region with a point and Keep colours brings the same picture back.
TEST_F(Tscen2Test, MakeWhiteThenKeepColoursRestoresTheOwnColours)
{
    Open(9);
    ASSERT_GT(form->ColorPointCount, 0);
    // Taken before any button is pressed, so that the last check can compare the whole picture and
    // not just its points.
    const QImage own = PictureImage();
    int coloured = 0;
    for (int i = 0; i < form->ColorPointCount; ++i) {
        const int code = Point(i).Color;
        // Grey has no single colour to compare with, so its regions are checked pixel by pixel
        // against the hatch. Codes outside 1 to 10, grey aside, are passed over.
        if (code == Tscen2::GreyNumber)
            EXPECT_TRUE(RegionIsHatched(Point(i))) << i;
        else if (code >= 1 && code <= 10)
            coloured += At(Point(i)) == TableColor(code) ? 1 : 0;
    }
    // Without this the loop could pass on a picture in which no point shows its table colour.
    EXPECT_GT(coloured, 0);
    const int counted = form->ColoredCount;
    // The editor opens with the picture already coloured, so each point counts as coloured from
    // the start.
    EXPECT_EQ(counted, form->ColorPointCount);

    ClickButton(form->Panel().kleurwit_knop);
    for (int i = 0; i < form->ColorPointCount; ++i)
        EXPECT_EQ(At(Point(i)), Tscen2::White) << i;
    EXPECT_EQ(form->ColoredCount, counted) << "the counters stay";

    ClickButton(form->Panel().ButtonApplyPci);
    EXPECT_EQ(PictureImage(), own);
}

// A picture without colour points: Keep colours leaves the child's colouring.
TEST_F(Tscen2Test, KeepColoursWithoutPointsChangesNothing)
{
    const QString name = Files().ItemName(0);
    // Saving with an empty list gives a picture that has no colour points. The returned text is an
    // error message, so no text means that it was saved.
    ASSERT_EQ(Files().SaveUserPicture(name, {}), QString());
    Open(9, name);
    ASSERT_EQ(PictureName(), name);
    ASSERT_EQ(form->ColorPointCount, 0);
    // With no colour point to aim at, a fixed spot in the picture is used.
    const QPoint middle = form->PicturePoint(150, 140);
    ChoosePot(4);
    ClickAt(middle);
    // Taken after the click, so the comparison below would notice if the button wiped the child's
    // paint.
    const QImage painted = PictureImage();
    ClickButton(form->Panel().ButtonApplyPci);
    EXPECT_EQ(PictureImage(), painted);
}

// Print and Save belong to the editor; Reset also needs a picture the user saved.
TEST_F(Tscen2Test, EditorButtonsShowByModeAndSource)
{
    const QString saved = Files().ItemName(1);
    ASSERT_EQ(Files().SaveUserPicture(saved, {}), QString());
    ASSERT_EQ(Files().FileByName(saved)->Tag, TUserPictures::Source);
    // Read after the other picture was saved, so the index is looked up in the list as it stands
    // now; the next line makes sure that it still names an archive picture.
    const QString archive = Files().ItemName(0);
    ASSERT_EQ(Files().FileByName(archive)->Tag, TQuiloFiles::ArchiveSource);
    struct Case {
        int mode;
        QString picture;
        bool editorButtons;
        bool reset;
    };
    // The four cases cross both modes with both sources. Reset shows in just one of them, the
    // editor on a saved picture; in activity 2 the source makes no difference.
    for (const Case& c : { Case { 9, archive, true, false }, Case { 9, saved, true, true },
             Case { 2, saved, false, false }, Case { 2, archive, false, false } }) {
        SCOPED_TRACE(QStringLiteral("mode %1, %2").arg(c.mode).arg(c.picture).toStdString());
        Open(c.mode, c.picture);
        ASSERT_EQ(PictureName(), c.picture);
        // Gives the event loop a moment to bring the buttons up to date before they are read.
        RunLoopFor(20);
        for (TKVSpeedButton* button : { form->Panel().ButtonPrint, form->Panel().ButtonSave,
                 form->Panel().ButtonApplyPci, form->Panel().kleurwit_knop })
            EXPECT_EQ(button->Visible(), c.editorButtons) << button->Name().toStdString();
        EXPECT_EQ(form->Panel().prentnummerlabel->Visible(), c.editorButtons);
        // The confirm button is the opposite of the editor's buttons: it shows in activity 2 and
        // not in the editor.
        EXPECT_EQ(form->antwoordknop->Visible(), !c.editorButtons);
        EXPECT_EQ(form->Panel().ButtonReset->Visible(), c.reset);
    }
}

// Activity 2 with the teacher's colours: the picture starts white, the pots
// are the chosen colours, and the confirm button always gives a right answer.
TEST_F(Tscen2Test, FreeColouringUsesTheTeachersColoursAndIsAlwaysRight)
{
    Options().opt_picturecolors = false;
    // Just colours 3 and 7 are switched on. The pots are numbered anew without gaps, so pot 1
    // holds colour 3 and pot 2 holds colour 7.
    for (int n = 1; n <= TSessionParams::PaintColourCount; ++n)
        Options().SetColorSwitch(n, n == 3 || n == 7);
    // With activity 2 as the only scenario, the next exercise stays in this form; the message
    // count at the end of the test checks that.
    Options().Scenarios = TKVSessionParams::Bit(2);
    Open(2);
    ASSERT_EQ(form->Pots().Count(), 2);
    EXPECT_EQ(form->Pots().Color(1), TableColor(3));
    EXPECT_EQ(form->Pots().Color(2), TableColor(7));
    for (int i = 0; i < form->ColorPointCount; ++i)
        EXPECT_EQ(At(Point(i)), Tscen2::White) << i;

    ChoosePot(2);
    EXPECT_TRUE(ShowsColour(*form->borstel->Sprite(), TableColor(7))) << "the brush shows the chosen pot";
    EXPECT_FALSE(ShowsColour(*form->borstel->Sprite(), TableColor(3)));
    const TQuiloPoint point = Point(0);
    ClickAt(form->PicturePoint(point.X, point.Y));
    EXPECT_EQ(At(point), TableColor(7));
    EXPECT_EQ(form->ColoredCount, 1);
    EXPECT_TRUE(SaveFormScreenshot(*form, QStringLiteral("activity2.png")));

    ClickButton(form->antwoordknop);
    // The form now waits for a click to go on. A click sent before this state is reached would not
    // test that step.
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstShowWaiteMouse && form->PointerHidden(); }));
    EXPECT_EQ(form->ExerciseResult, 1);
    ClickAt(QPoint(320, 200));
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->Picture()->Enabled(); }));
    // The count back at 0 tells the new exercise from the old one, which had one coloured region.
    EXPECT_EQ(form->ColoredCount, 0);
    EXPECT_EQ(host->Count(WM_KIESSCENARIO), 0);
}

// Free colouring with keys alone, from the start to the next exercise: a pot,
// a region, Tab to the confirm button; with no confirming key in this form,
// Enter acts on the focus as Space does.
TEST_F(Tscen2Test, KeysAloneColourConfirmAndGoOn)
{
    // As in the test above, a single scenario keeps the form in place for the next exercise.
    Options().Scenarios = TKVSessionParams::Bit(Tscen2::ScenarioNumber);
    Open(Tscen2::ScenarioNumber);
    // The player holds on to this form, so it is made after Open and used only while that form
    // lives.
    KeyPlayer keys(*form);
    const TQuiloPoint point = Point(0);
    ASSERT_TRUE(keys.ChoosePot(2));
    ASSERT_TRUE(keys.PaintAt(*form->Picture(), QPoint(point.X, point.Y)));
    EXPECT_EQ(At(point), form->Pots().Color(2));
    EXPECT_EQ(form->ColoredCount, 1);
    ASSERT_TRUE(keys.GoToGroup(TColouringForm::kgButtons));
    // The keyboard focus must surround the confirm button itself; being in the button group would
    // not prove that Enter acts on it.
    EXPECT_EQ(form->Keys().Around(), form->antwoordknop->BoundsRect());
    keys.Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstShowWaiteMouse && form->PointerHidden(); }));
    EXPECT_EQ(form->ExerciseResult, 1);
    // The first Enter confirmed the colouring, and this one leaves the waiting state, as a click
    // does for the pointer.
    keys.Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return form->GameState() == gstWaitOnInput && form->Picture()->Enabled(); }));
    EXPECT_EQ(form->ColoredCount, 0);
}

// The editor's keys go over its twelve pots and the picture; its own buttons
// are the adult's and stay with the pointer. Nothing confirms; Esc leaves.
TEST_F(Tscen2Test, TheEditorsKeysGoOverItsPotsAndThePicture)
{
    Open(Tscen2::EditorNumber);
    KeyPlayer keys(*form);
    const TQuiloPoint point = Point(0);
    ASSERT_TRUE(keys.ChoosePot(Tscen2::WhiteNumber));
    ASSERT_TRUE(keys.PaintAt(*form->Picture(), QPoint(point.X, point.Y)));
    EXPECT_EQ(At(point), Tscen2::White);
    // From the picture, Tab comes round to the pots again, because there is no third group to stop
    // at.
    keys.Press(Qt::Key_Tab);
    EXPECT_EQ(form->Keys().Group(), TColouringForm::kgPots) << "no button group in the editor";
    keys.Press(Qt::Key_Return);
    // Nothing is expected to happen, so there is no state to wait for; the pause gives a mistaken
    // confirmation time to show.
    RunLoopFor(300);
    EXPECT_EQ(form->GameState(), gstWaitOnInput) << "there is nothing to confirm in the editor";

    keys.Press(Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return host->Count(WM_SLUITSCENARIO) == 1; }));
    EXPECT_TRUE(PointerFree());
}

// The magnifier shows the picture only while the pointer is inside its frame.
TEST_F(Tscen2Test, TheZoomViewMagnifiesOnlyInsideThePictureFrame)
{
    Options().opt_zoom = true;
    Open(9);
    EXPECT_EQ(QPoint(form->zoom_frame->Left(), form->zoom_frame->Top()), QPoint(31, 120));
    // Elsewhere nothing shows there, not even an empty frame.
    auto magnifying = [&] { return form->zoom_frame->Visible() && form->zoom_sprite->SpriteVisible(); };
    // This is not the opposite of magnifying: a visible frame with a hidden sprite meets neither
    // condition, so both waits would fail on a frame left empty.
    auto resting = [&] { return !form->zoom_frame->Visible() && !form->zoom_sprite->SpriteVisible(); };
    // The two positions lie on either side of the frame's left edge: two pixels to its left is
    // outside, the edge column itself is inside.
    TMouse::SetCursorPos(*form, QPoint(form->KVFrame1->Left() - 2, 150));
    EXPECT_TRUE(WaitUntil(resting));
    TMouse::SetCursorPos(*form, QPoint(form->KVFrame1->Left(), 150));
    EXPECT_TRUE(WaitUntil(magnifying)) << "the frame's own edge is magnified";
    EXPECT_TRUE(SaveFormScreenshot(*form, QStringLiteral("editor.png")));
}

// Save keeps the colouring; a fresh load finds it as the user's picture whose
// points colour the plain drawing exactly as it was painted.
TEST_F(Tscen2Test, SavedColoursComeBackAfterAFreshLoad)
{
    Open(9);
    // Kept as a copy, since the form is destroyed before the files are read back.
    const QString name = PictureName();
    // One region gets the hatch and another a flat colour, so both kinds of paint make the trip to
    // disk and back.
    ChoosePot(Tscen2::GreyNumber);
    ClickAt(form->PicturePoint(Point(0).X, Point(0).Y));
    ChoosePot(5);
    ClickAt(form->PicturePoint(Point(form->ColorPointCount - 1).X, Point(form->ColorPointCount - 1).Y));
    const QImage painted = PictureImage();
    ClickButton(form->Panel().ButtonSave);
    EXPECT_TRUE(QFile::exists(userFolder.filePath(QStringLiteral("Pictures/")) + name + QStringLiteral(".bmp")));
    EXPECT_TRUE(QFile::exists(userFolder.filePath(QStringLiteral("Pictures/")) + name + QStringLiteral(".pci.xml")));
    RunLoopFor(20);
    EXPECT_TRUE(form->Panel().ButtonReset->Visible());
    EXPECT_EQ(PictureImage(), painted) << "saving does not change the picture";

    form.reset();
    // A second picture list that shares nothing with the one used for saving, so what it finds can
    // only come from the disk. The archive is loaded first and the user's folder over it.
    auto fresh = TKVPersistent::Create<TQuiloFiles>();
    fresh->LoadFromArchive(TQuiloFiles::lfPictures, ProgramFolder() + QStringLiteral("Data/Pictures.zip"),
        TDataSecrets::Current().PicturePassword());
    fresh->LoadUserPictures(userFolder.filePath(QStringLiteral("Pictures")));
    EXPECT_TRUE(fresh->LoadErrors().isEmpty()) << fresh->LoadErrors().join(u'\n').toStdString();
    ASSERT_EQ(fresh->FileByName(name)->Tag, TUserPictures::Source);
    // The saved picture takes the place of the archive's picture of the same name; if it were
    // added beside it, the count would be one higher.
    EXPECT_EQ(fresh->ItemCount(), Files().ItemCount());
    int count = 0;
    TQuiloFile::TPoints points {};
    fresh->GetPicturePoints(name, count, points);
    for (int i = 0; i < count; ++i) {
        const QRgb shown = painted.pixel(points[size_t(i)].X, points[size_t(i)].Y) & 0xFFFFFF;
        // QRgb keeps red in the high byte and TColor keeps it in the low byte, so the outer bytes
        // change places: 0x112233 becomes 0x332211. The mask above has already removed the alpha
        // byte.
        const int code = TColourPointScan::CodeOf(TColor(((shown & 0xFF) << 16) | (shown & 0xFF00) | (shown >> 16)));
        EXPECT_EQ(points[size_t(i)].Color, code) << i;
    }

    // The editor opened on the saved picture shows the same colouring.
    Files().LoadFromArchive(TQuiloFiles::lfPictures, ProgramFolder() + QStringLiteral("Data/Pictures.zip"),
        TDataSecrets::Current().PicturePassword());
    // The session's own list is reloaded as well, so the editor opens on what was written and not
    // on what saving left in memory.
    Files().LoadUserPictures(userFolder.filePath(QStringLiteral("Pictures")));
    Open(9, name);
    EXPECT_EQ(PictureImage(), painted);
}

// Reset asks first; Yes removes the user's files and the archive's picture
// comes back in its own colours.
TEST_F(Tscen2Test, ResetBringsTheArchivePictureBack)
{
    Open(9);
    const QString name = PictureName();
    const QImage own = PictureImage();
    ChoosePot(Tscen2::WhiteNumber);
    // Regions that are already white are left alone, which also covers a point that shares its
    // region with an earlier one.
    for (int i = 0; i < form->ColorPointCount; ++i)
        if (At(Point(i)) != Tscen2::White)
            ClickAt(form->PicturePoint(Point(i).X, Point(i).Y));
    ClickButton(form->Panel().ButtonSave);
    RunLoopFor(20);
    ASSERT_TRUE(form->Panel().ButtonReset->Visible());

    AnswerDialogs(mrNo);
    ClickButton(form->Panel().ButtonReset);
    // Exactly one question, and the answer No must leave the saved picture in place.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(Files().FileByName(name)->Tag, TUserPictures::Source) << "No keeps the user's colours";

    AnswerDialogs(mrYes);
    ClickButton(form->Panel().ButtonReset);
    EXPECT_EQ(Files().FileByName(name)->Tag, TQuiloFiles::ArchiveSource);
    EXPECT_FALSE(QFile::exists(userFolder.filePath(QStringLiteral("Pictures/")) + name + QStringLiteral(".bmp")));
    // The open form shows the archive's colours again without being reopened.
    EXPECT_EQ(PictureImage(), own);
    RunLoopFor(20);
    EXPECT_FALSE(form->Panel().ButtonReset->Visible());
}

// A folder that cannot be made: the message shows and nothing changes.
TEST_F(Tscen2Test, SaveIntoAnUnwritableFolderShowsWhyAndKeepsThePicture)
{
    // An ordinary file stands where the parent folder would have to be, so the folder below it
    // cannot be made, whatever rights the user running the test has.
    QFile blocker(userFolder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Files().LoadUserPictures(userFolder.filePath(QStringLiteral("file/Pictures")));
    Open(9);
    AnswerDialogs(mrOk);
    ClickButton(form->Panel().ButtonSave);
    ASSERT_EQ(shown.size(), 1);
    // The message has to name the folder that could not be used, not just say that saving failed.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Pictures"))) << shown[0].toStdString();
    EXPECT_EQ(Files().FileByName(PictureName())->Tag, TQuiloFiles::ArchiveSource);
}

// Printing into a PDF file: the page shows the enlarged picture at its place
// with its regions in their colours and a black edge. A cancelled dialog
// prints nothing; a file that cannot be written gives a message.
TEST_F(Tscen2Test, PrintingToAPdfShowsTheColouredPicture)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        << "pdftoppm (poppler-utils) is installed by scripts/setup.sh";
    Open(9);
    const QString pdf = userFolder.filePath(QStringLiteral("picture.pdf"));
    int dialogs = 0;
    // The printer is fully set up for the PDF before false is returned, so a missing file shows
    // that the answer was obeyed and not that the printer had nowhere to write.
    TPicturePrinter::SetDialogResponder([&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return false;
    });
    AnswerDialogs(mrOk);
    ClickButton(form->Panel().ButtonPrint);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled dialog prints nothing";

    TPicturePrinter::SetDialogResponder([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // Printing may change the caption while it runs, but the old one must be there afterwards.
    const QString title = host->Caption();
    ClickButton(form->Panel().ButtonPrint);
    // Covers both attempts so far: neither the cancelled one nor the successful one may show a
    // message.
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(host->Caption(), title);

    // Read back at four page pixels to a picture pixel, on the page turned
    // the way the picture fits best.
    QPrinter layout(QPrinter::HighResolution);
    // A second printer with the same format and orientation, used only to work out where the
    // picture was placed on the page.
    layout.setOutputFormat(QPrinter::PdfFormat);
    const QImage picture = PictureImage();
    TPicturePrinter::ChooseOrientation(layout, picture.size());
    const int resolution = layout.resolution();
    const QRect printable = layout.pageLayout().paintRectPixels(resolution);
    const QRect placed = TPicturePrinter::Placement(picture.size(), printable.size(), resolution);
    // Printer pixels to one picture pixel.
    const int factor = placed.width() / picture.width();
    ASSERT_GE(factor, 20);
    // The page is rendered so that a picture pixel becomes four page pixels wide. With a
    // resolution of 1200 and a factor of 30, for example, that is 4 * 1200 / 30 = 160 dots per
    // inch.
    const QImage page = PdfPage(pdf, 4.0 * resolution / factor);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "a wide picture on a turned page";
    // The picture's corner on the rendered page: the printable area's offset plus the placement
    // within it, scaled from printer pixels to page pixels.
    const QPointF corner = QPointF(printable.topLeft() + placed.topLeft()) * 4 / factor;
    int matched = 0;
    for (int i = 0; i < form->ColorPointCount; ++i) {
        const TQuiloPoint point = Point(i);
        const QRgb wanted = picture.pixel(point.X, point.Y) & 0xFFFFFF;
        // White proves nothing on white paper, and the other two values are the hatch's tones in
        // RGB order, which change from pixel to pixel. Only flat colours are compared.
        if (wanted == 0xFFFFFF || wanted == 0xFFFFFE || wanted == 0x404040)
            continue;
        // Adding 2 aims at the middle of the four-pixel cell, away from its blended borders:
        // picture column 10 covers page columns 40 to 43 from the corner, and 42 is read.
        const QRgb printed = page.pixel((corner + QPointF(4 * point.X + 2, 4 * point.Y + 2)).toPoint()) & 0xFFFFFF;
        EXPECT_EQ(printed, wanted) << i;
        ++matched;
    }
    // Without this the test would pass if every point had been skipped.
    EXPECT_GT(matched, 0);
    // The black edge is one printer pixel wide: seen at the printer's own
    // resolution, the rows just above the picture's top edge are white and
    // the edge row is black all along.
    const QPoint topEdge = printable.topLeft() + placed.topLeft();
    // The strip starts four rows above the edge, so row 4 is the edge itself and row 2 is still
    // blank paper.
    const QImage edge = PdfPage(pdf, resolution, QRect(topEdge - QPoint(0, 4), QSize(600, 8)));
    ASSERT_EQ(edge.size(), QSize(600, 8));
    for (int x = 10; x < edge.width(); x += 37) {
        EXPECT_GT(qGray(edge.pixel(x, 2)), 200) << x;
        EXPECT_LT(qGray(edge.pixel(x, 4)), 60) << x;
    }

    // The dialog is accepted this time, so the failure comes from the missing folder when the file
    // is written, and it must give exactly one message.
    TPicturePrinter::SetDialogResponder([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(userFolder.filePath(QStringLiteral("no/such/folder/picture.pdf")));
        return true;
    });
    ClickButton(form->Panel().ButtonPrint);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("printed")));
}

TEST_F(Tscen2Test, TheHostOpensFreeColouringAndTheEditorInThisForm)
{
    // Fills the session's factories, from which the host's way of opening a form is tried below.
    RegisterActivityForms(session->Forms);
    for (const int mode : { 2, 9 }) {
        Action().Scenario = uint8_t(mode);
        // Both modes ask for the same activity number; the scenario set above is what makes the
        // second form an editor.
        std::unique_ptr<TForm> opened(session->Forms.Create(TFormFactories::Activity(2), *session, nullptr));
        auto* free = dynamic_cast<Tscen2*>(opened.get());
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->EditorMode(), mode == 9);
    }
    Open(9);
    EXPECT_TRUE(host->Caption().startsWith(QStringLiteral("Quilo editor "))) << host->Caption().toStdString();
    EXPECT_TRUE(host->Caption().endsWith(PictureName()));
    EXPECT_TRUE(form->Panel().prentnummerlabel->Caption().contains(PictureName()));
}

// The contrast of two colours as readers of text see it: 1 for the same
// colour, 21 for black on white.
double ContrastRatio(TColor a, TColor b)
{
    const auto luminance = [](TColor color) {
        const QColor rgb = ColorToQColor(color);
        // Undoes the display curve of a channel, so that the weighted sum below is taken over
        // amounts of light.
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter and the
    // result is never below 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In each language the editor's texts are translated and fit their controls.
TEST_F(Tscen2Test, EveryLanguageIsTranslatedAndFits)
{
    auto& dictionaries = TProgramDictionaries::Instance();
    ASSERT_TRUE(dictionaries.Load(ProgramFolder())) << "build the target data_files first";
    // The dictionaries are one shared instance, so English is put back even when an assertion
    // leaves the test early; later tests would otherwise run in another language.
    const auto english = qScopeGuard([&] { dictionaries.SelectLanguage(QStringLiteral("English")); });
    const QString name = Files().ItemName(0);
    // The picture counts as the user's own from here on, which makes the Reset button visible in
    // the editor.
    ASSERT_EQ(Files().SaveUserPicture(name, {}), QString());
    const struct {
        const char* language;
        const char* reset;
        const char* picture;
    } rows[] = { { "Nederlands", "Terug", "Tekening: " }, { "français", "Retour", "Dessin : " },
        { "English", "Reset", "Picture: " }, { "Deutsch", "Zurück", "Bild: " }, { "español", "Volver", "Dibujo: " },
        { "italiano", "Torna", "Disegno: " }, { "português", "Voltar", "Desenho: " } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        // Chosen before Open, so that the form is built with its texts in this language.
        dictionaries.SelectLanguage(QString::fromUtf8(row.language));
        Open(9, name);
        RunLoopFor(20);
        ASSERT_TRUE(form->Panel().ButtonReset->Visible());
        EXPECT_EQ(form->Panel().ButtonReset->Caption(), QString::fromUtf8(row.reset));
        // The canvas needs an image to draw on, but only text is measured here, so its size does
        // not matter.
        TBitmap scratch(10, 10);
        TCanvas canvas(&scratch.Image());
        canvas.Font = form->Panel().ButtonReset->Font();
        // Leaves at least six pixels of the button's width free beside the text.
        EXPECT_LE(canvas.TextWidth(form->Panel().ButtonReset->Caption()) + 6, form->Panel().ButtonReset->Width());
        // The picture label's line, descenders included, fits inside its
        // bevel, follows the language's typography and reads dark on light;
        // a long name gives way to keep the count.
        const TKVLabel& label = *form->Panel().prentnummerlabel;
        // Each character of the control string counts as one pixel of bevel, taken off all four
        // sides.
        const int edge = int(label.ControlString().size());
        const QRect inside = label.ClientRect().adjusted(edge, edge, -edge, -edge);
        canvas.Font = label.Font();
        // The real caption is checked along with one made from sixty wide letters, which cannot
        // fit uncut; the made-up one must still keep its prefix and the count of 18.
        for (const QString& caption :
            { label.Caption(), TColouringEditorPanel::PictureLabelCaption(QString(60, u'w'), 18, label) }) {
            EXPECT_LE(canvas.TextWidth(caption), inside.width()) << caption.toStdString();
            EXPECT_LE(canvas.TextHeight(caption), inside.height()) << caption.toStdString();
            EXPECT_TRUE(caption.startsWith(QString::fromUtf8(row.picture))) << caption.toStdString();
        }
        EXPECT_TRUE(label.Caption().contains(TranslateText(PictureName())));
        EXPECT_TRUE(
            TColouringEditorPanel::PictureLabelCaption(QString(60, u'w'), 18, label).endsWith(QStringLiteral(" (18)")));
        EXPECT_GE(ContrastRatio(label.Font().Color, label.ColorFrame()), 7.0);
        for (const char* text : { "The picture could not be printed.", "Your colours could not be saved.",
                 "Your colours could not be removed.", "Print the picture", "Make the whole picture white" }) {
            // The English text is itself the key for the lookup, so getting it back unchanged
            // means that a translation is lacking. For English that is the expected result, hence
            // the exception.
            if (QString::fromUtf8(row.language) != QStringLiteral("English")) {
                EXPECT_NE(TranslateText(QString::fromLatin1(text)), QString::fromLatin1(text)) << text;
            }
        }
        // The language's word for Reset tells the files apart; the Dutch one becomes
        // editor-terug.png.
        EXPECT_TRUE(
            SaveFormScreenshot(*form, QStringLiteral("editor-%1.png").arg(QString::fromUtf8(row.reset).toLower())));
    }
}

} // namespace
