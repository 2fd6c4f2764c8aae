// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/THoofdscherm.h"

#include "audio/TKVAudioClip.h"
#include "audio/TKVMixer.h"
#include "audio/TKVMusicClip.h"
#include "audio/TKVSoundLibrary.h"
#include "controls/TKVFocusFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVLed.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TColorTable.h"
#include "data/TDataSecrets.h"
#include "data/TDataSettings.h"
#include "data/TKVProjectId.h"
#include "data/TKVZipWriter.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "dialogs/TKVSoundDialogForm.h"
#include "dialogs/TKVSoundFrame.h"
#include "platform/TApplication.h"
#include "platform/TBitmap.h"
#include "platform/TDialogs.h"
#include "platform/TMouse.h"
#include "platform/TStream.h"
#include "settings/TKVProgramSettings.h"
#include "settings/TProgramDictionaries.h"
#include "settings/TProgramLanguages.h"
#include "shell/HostMessages.h"
#include "shell/TFormFactories.h"
#include "shell/THoofdschermKeyFocus.h"
#include "shell/THoofdschermPictureList.h"
#include "shell/TMainForm.h"
#include "shell/TSetupProgForm.h"
#include "shell/TStartup.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteCreator.h"
#include "tests/common/ColourFiles.h"
#include "tests/common/EventLoopWait.h"
#include "tests/common/TouchScreen.h"
#include "tests/platform/FormTestSupport.h"
#include "tests/shell/RecordingHost.h"
#include "tests/shell/TestSession.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// The macro is a string literal joined to "/bin/" at compile time. The closing slash matters,
// because file names are appended to this folder without a separator.
const QString ProgramFolder = QStringLiteral(QUILO_BUILD_DIR "/bin/");

// Draws two closed outlines on white, which gives three areas to colour: inside the rectangle,
// inside the ellipse and the rest. The colour points of the tests rely on these positions: (50,
// 50) lies in the rectangle, (210, 120) is the middle of the ellipse, and (5, 200) lies outside
// both.
QByteArray PictureBitmap()
{
    TBitmap bitmap(300, 280);
    bitmap.Image().fill(Qt::white);
    QPainter painter(&bitmap.Image());
    painter.setPen(Qt::black);
    painter.drawRect(20, 20, 120, 100);
    painter.drawEllipse(160, 60, 100, 120);
    // Painting must be finished before the image is read for saving.
    painter.end();
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return stream.Bytes();
}

// Writes a picture archive of named pictures, each with the same drawing and
// its own colour points; the bitmap of TruncatedBitmapOf keeps only its
// header, so the picture loads but its bitmap cannot be read.
void WritePictureArchive(const QString& fileName,
    const std::vector<std::pair<QString, std::vector<TQuiloPoint>>>& pictures, const QString& truncatedBitmapOf = {})
{
    const QByteArray bitmap = PictureBitmap();
    TKVZipWriter writer(fileName);
    const QByteArray password = TDataSecrets::Current().PicturePassword();
    for (const auto& [name, points] : pictures) {
        // The checksum in the colour file is taken over the bytes really stored, cut or whole, so
        // a truncated bitmap still agrees with its colour file.
        const QByteArray bytes = name == truncatedBitmapOf ? bitmap.left(120) : bitmap;
        writer.AddEntry(name + QStringLiteral(".bmp"), bytes, password);
        writer.AddEntry(name + QStringLiteral(".pci.xml"), ColourFileBytes(BitmapCrc32(bytes), points), password);
    }
    writer.Commit();
}

// Replaces the pictures of the set by those of the built archive and lets them all take part, so a
// test counts its own exclusions from zero.
void LoadRealPictures(TQuiloFiles& files)
{
    files.LoadFromArchive(TQuiloFiles::lfPictures, ProgramFolder + QStringLiteral("Data/Pictures.zip"),
        TDataSecrets::Current().PicturePassword());
    files.ExcludeNone();
}

class THoofdschermTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TKVProjectId::SetStartFolder(ProgramFolder); }

    void SetUp() override
    {
        Host = std::make_unique<RecordingHost>();
        Host->SetClientSize(640, 480);
        Host->Show();
        Session = NewTestSession(ProgramFolder, Host.get());
        LoadRealPictures(Session->QuiloFiles());
        ASSERT_GT(Session->QuiloFiles().ItemCount(), 2) << "the data files must be built (target data_files)";
        Settings = std::make_unique<TKVProgramSettings>();
        Session->ProgramSettings = Settings.get();
    }

    void TearDown() override
    {
        delete Menu;
        Menu = nullptr;
        Session.reset();
        Host.reset();
        Settings.reset();
    }

    // Creates the menu from the session as it is now and runs the idle handler once by hand, so
    // the buttons are enabled or disabled correctly without an event loop. Menu holds one form at
    // a time, so a test that wants a second menu deletes the first one beforehand.
    THoofdscherm& CreateMenu()
    {
        Menu = new THoofdscherm(*Session);
        Menu->RefreshMenu();
        Menu->ApplicationEvents1Idle();
        return *Menu;
    }

    // Clicks a control of the menu in its middle, through the menu's window.
    void ClickControl(TGraphicControl* control)
    {
        // The bounds are in the menu's logical coordinates, while the click needs a point in its
        // window, hence the conversion.
        const QPoint centre = control->BoundsRect().center();
        Click(*Menu, Menu->Presentation().LogicalToDevice(centre));
    }

    // Letter keys need their typed character in text as well; function keys and Enter are sent
    // without it.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        SendKey(*Menu, key, modifiers, text);
    }

    // Holds Key down through Repeats auto-repeated presses, then lets it go.
    void Hold(int key, const QString& text, int repeats)
    {
        for (int i = 0; i <= repeats; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, i > 0);
            QCoreApplication::sendEvent(Menu->Widget(), &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Menu->Widget(), &release);
    }

    int PostedCount(uint32_t msg) const { return Host->Count(msg); }

    // The LEDs follow their buttons when the buttons are painted.
    void Repaint()
    {
        // To be called after a change and before an LED or a pixel of the menu's surface is read.
        Menu->Invalidate();
        Menu->Update();
    }

    // Counts x and y from the corner of the preview sprite, not of the menu, so the position of a
    // colour point can be used as it stands.
    TColor PreviewPixel(int x, int y) const { return Menu->werksprite_hfdm->Sprite()->GetPixel(x, y); }

    // An imported drawing: the first picture's bitmap and colour points.
    TDrawingImport::TResult DrawingOfFirstPicture() const
    {
        TQuiloFiles& files = Session->QuiloFiles();
        const QString model = files.ItemName(0);
        int count = 0;
        TQuiloFile::TPoints points {};
        files.GetPicturePoints(model, count, points);
        return { TDrawingImport::TError::None, files.FileByName(model)->BitmapBytes(),
            std::vector<TQuiloPoint>(points.begin(), points.begin() + count) };
    }

    // Members are destroyed in reverse order of declaration: the session, then the host, then the
    // settings, which is the order TearDown uses too.
    std::unique_ptr<TKVProgramSettings> Settings;
    std::unique_ptr<RecordingHost> Host;
    std::unique_ptr<TSession> Session;
    // Owned by the fixture through a plain pointer: TearDown deletes it, and it is null while a
    // test has no menu.
    THoofdscherm* Menu = nullptr;
};

}

// Before the first session the menu starts from the default options, so Start
// only needs an activity; later menus copy the options of the last session.
TEST_F(THoofdschermTest, FirstMenuStartsFromDefaultOptionsLaterOnesCopyTheSession)
{
    // The session has no SessionParams yet, which is what makes this the first menu.
    THoofdscherm& menu = CreateMenu();
    EXPECT_TRUE(menu.SessionCopy().opt_picturecolors);
    EXPECT_TRUE(menu.SessionCopy().color1);
    EXPECT_EQ(menu.SessionCopy().Scenarios, 0u);
    delete Menu;
    Menu = nullptr;

    // Fresh parameters have opt_picturecolors off and color9 is switched on here, the reverse of
    // the picture colours the first menu began with. The second menu can therefore only pass by
    // copying the session.
    Session->SessionParams = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    Session->SessionParams->Scenarios = TKVSessionParams::Bit(2) | TKVSessionParams::Bit(7);
    Session->SessionParams->color9 = true;
    THoofdscherm& second = CreateMenu();
    EXPECT_TRUE(second.SessionCopy().color9);
    EXPECT_FALSE(second.SessionCopy().opt_picturecolors);
    Repaint();
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const bool selected = n == 2 || n == 7;
        EXPECT_EQ(second.ScenarioButtonFor(n)->Down(), selected);
        EXPECT_EQ(second.ScenarioButtonFor(n)->Led()->State(), selected);
    }
    // Activities are numbered from 1 to 8; a number on either side of that range gives null.
    EXPECT_EQ(second.ScenarioButtonFor(0), nullptr);
    EXPECT_EQ(second.ScenarioButtonFor(9), nullptr);
}

// Each activity button toggles its own activity and lights its LED; A and X
// select all and none.
TEST_F(THoofdschermTest, ActivityButtonsToggleIndependently)
{
    THoofdscherm& menu = CreateMenu();
    ClickControl(menu.ScenarioButtonFor(3));
    ClickControl(menu.ScenarioButtonFor(6));
    Repaint();
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(3) | TKVSessionParams::Bit(6));
    // The LED array counts from 0 and the activities from 1, so activity 3 has LED 2 and activity
    // 6 has LED 5.
    EXPECT_TRUE(menu.ScenarioLeds[2]->State());
    EXPECT_TRUE(menu.ScenarioLeds[5]->State());
    ClickControl(menu.ScenarioButtonFor(3));
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(6));
    EXPECT_FALSE(menu.ScenarioButtonFor(3)->Down());
    Repaint();
    EXPECT_FALSE(menu.ScenarioLeds[2]->State());

    // Activity 6 is still selected at this point, so the key has to add the other seven without
    // switching this one off.
    Key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(menu.SessionCopy().CountAllowed(), 8);
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(menu.ScenarioButtonFor(n)->Down()) << n;
    Repaint();
    EXPECT_TRUE(menu.ScenarioLeds[0]->State());
    Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(menu.SessionCopy().Scenarios, 0u);
    Repaint();
    EXPECT_FALSE(menu.ScenarioLeds[0]->State());
}

// The list shows every picture with its number of colour points, checked
// when it takes part; with every picture left out, all take part again.
TEST_F(THoofdschermTest, PictureListShowsNamesCountsAndSelection)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Pictures.zip"));
    std::vector<TQuiloPoint> boatPoints;
    boatPoints.reserve(23);
    for (int i = 0; i < 23; ++i)
        boatPoints.push_back({ int16_t(30 + i), 30, 1 });
    WritePictureArchive(
        archive, { { QStringLiteral("Boot"), boatPoints }, { QStringLiteral("Huis"), { { 200, 100, 2 } } } });
    Session->QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures, archive, TDataSecrets::Current().PicturePassword());
    ASSERT_EQ(Session->QuiloFiles().ItemCount(), 2);
    Session->QuiloFiles().SetExcluded(1, true);

    THoofdscherm& menu = CreateMenu();
    THoofdschermPictureList& list = *menu.CheckListPictures;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ItemText(0), QStringLiteral("Boot (23)"));
    EXPECT_EQ(list.ItemText(1), QStringLiteral("Huis (1)"));
    EXPECT_TRUE(list.Checked(0));
    EXPECT_FALSE(list.Checked(1));

    Session->QuiloFiles().ExcludeAll();
    menu.FillPictureList();
    EXPECT_TRUE(Session->QuiloFiles().HasEnoughItems(2));
    EXPECT_TRUE(list.Checked(0));
    EXPECT_TRUE(list.Checked(1));
}

// Ticking and unticking lines changes which pictures take part; the buttons
// follow at idle time.
TEST_F(THoofdschermTest, IdleTimeEnablingFollowsTheSelection)
{
    THoofdscherm& menu = CreateMenu();
    THoofdschermPictureList& list = *menu.CheckListPictures;
    EXPECT_FALSE(menu.StartButton->Enabled()) << "no activity selected yet";
    EXPECT_FALSE(menu.ButtonSelectAll->Enabled());
    EXPECT_TRUE(menu.ButtonSelectNone->Enabled());
    EXPECT_FALSE(menu.EditorSpeedButton->Enabled()) << "no colouring editor form exists";

    Key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); })) << "idle handler runs from the event loop";

    // Untick the first line by its check box.
    list.SetTopIndex(0);
    const QPoint box = list.ClientToParent(list.CheckBoxRect(0).center());
    Click(menu, menu.Presentation().LogicalToDevice(box));
    EXPECT_FALSE(list.Checked(0));
    EXPECT_TRUE(Session->QuiloFiles().IsItemExcluded(list.ItemObject(0)));
    EXPECT_EQ(list.ItemIndex(), 0) << "the click also selects the line";
    menu.ApplicationEvents1Idle();
    EXPECT_TRUE(menu.ButtonSelectAll->Enabled());

    ClickControl(menu.ButtonSelectNone);
    menu.ApplicationEvents1Idle();
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_FALSE(list.Checked(i)) << i;
    EXPECT_FALSE(menu.StartButton->Enabled());
    EXPECT_FALSE(menu.ButtonSelectNone->Enabled());
    EXPECT_TRUE(menu.ButtonSelectAll->Enabled());

    Session->Forms.Register(TFormFactories::Activity(2), [](TSession&, TComponent*) -> TForm* { return nullptr; });
    menu.ApplicationEvents1Idle();
    EXPECT_FALSE(menu.EditorSpeedButton->Enabled()) << "no picture takes part";

    ClickControl(menu.ButtonSelectAll);
    menu.ApplicationEvents1Idle();
    EXPECT_EQ(Session->QuiloFiles().ExcludedCount(), 0);
    EXPECT_TRUE(list.Checked(0));
    EXPECT_TRUE(menu.StartButton->Enabled());
    EXPECT_TRUE(menu.EditorSpeedButton->Enabled());
}

// The menu is played with a finger: taps choose an activity, untick a
// picture by its box and start.
TEST_F(THoofdschermTest, TapsChooseAnActivityAndAPictureAndStart)
{
    THoofdscherm& menu = CreateMenu();
    menu.Show();
    ASSERT_TRUE(WaitUntil([&] { return menu.MouseActive(); }));
    TouchTap(menu, menu.ScenarioButtonFor(3)->BoundsRect().center());
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(3));
    THoofdschermPictureList& list = *menu.CheckListPictures;
    list.SetTopIndex(0);
    ASSERT_TRUE(list.Checked(0));
    TouchTap(menu, list.ClientToParent(list.CheckBoxRect(0).center()));
    EXPECT_FALSE(list.Checked(0));
    menu.ApplicationEvents1Idle();
    ASSERT_TRUE(menu.StartButton->Enabled());
    TouchTap(menu, menu.StartButton->BoundsRect().center());
    EXPECT_TRUE(WaitUntil([&] { return PostedCount(WM_KIESSCENARIO) == 1; }));
}

// Enter holds Start down for 150 ms and then starts once; the session takes
// the menu's options and a picture that takes part.
TEST_F(THoofdschermTest, EnterPressesStartVisiblyAndStartsOnce)
{
    THoofdscherm& menu = CreateMenu();
    Key(Qt::Key_Return);
    // Waits longer than the 150 ms press, so a start that was wrongly accepted would have been
    // posted by now.
    RunLoopFor(250);
    EXPECT_EQ(PostedCount(WM_KIESSCENARIO), 0) << "Start is disabled without an activity";

    ClickControl(menu.ScenarioButtonFor(1));
    // Start becomes enabled in the idle handler; without this call the Enter below would meet a
    // button that is still disabled.
    menu.ApplicationEvents1Idle();
    // As after the host's first activation: exclusions count in the draw.
    Session->QuiloFiles().ApplyExcludes = true;
    // Takes one picture out of the draw, so that the check on the pending picture at the end has
    // something to avoid.
    Session->QuiloFiles().SetExcluded(0, true);
    Key(Qt::Key_Return);
    EXPECT_TRUE(menu.StartButton->Down());
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return PostedCount(WM_KIESSCENARIO) > 0; }));
    // Goes on for twice the length of a press after the first message, to give a second one time
    // to show up.
    RunLoopFor(300);
    ASSERT_EQ(PostedCount(WM_KIESSCENARIO), 1) << "the second Enter during the press is ignored";
    EXPECT_EQ(Host->Messages[0].WParam, 1);
    EXPECT_EQ(Host->Messages[0].LParam, ksStartSession);
    EXPECT_FALSE(menu.StartButton->Down());
    // The group index is checked along with the raised button, because a speed button with a group
    // could stay down after a click.
    EXPECT_EQ(menu.StartButton->GroupIndex(), 0);

    ASSERT_TRUE(Session->SessionParams);
    EXPECT_EQ(Session->SessionParams->Scenarios, TKVSessionParams::Bit(1));
    EXPECT_TRUE(Session->SessionParams->opt_picturecolors);
    // The session keeps the drawn picture by name. A name that is not found gives a negative
    // index, which must not reach IsItemExcluded.
    const int pending = Session->QuiloFiles().IndexOfName(Session->SessionParams->PendingPicture);
    ASSERT_GE(pending, 0);
    EXPECT_FALSE(Session->QuiloFiles().IsItemExcluded(pending));
}

// F10 asks the exit question; Shift+F10, Ctrl+F10 and Alt+F4 do nothing.
TEST_F(THoofdschermTest, ExitKeys)
{
    CreateMenu();
    Key(Qt::Key_F10, Qt::ShiftModifier);
    Key(Qt::Key_F10, Qt::ControlModifier);
    Key(Qt::Key_F4, Qt::AltModifier);
    // Gives a message posted by one of the three keys time to arrive before the list is found
    // empty.
    RunLoopFor(50);
    EXPECT_TRUE(Host->Messages.empty());
    EXPECT_TRUE(Menu->Visible());
    Key(Qt::Key_F10);
    ASSERT_TRUE(WaitUntil([&] { return PostedCount(WM_SLUITSCENARIO) == 1; }));
    EXPECT_EQ(Host->Messages[0].LParam, 0);
}

// Ten distinct success and failure sounds are drawn for a session; a list of
// fewer than ten leaves its sounds as they were.
TEST_F(THoofdschermTest, SessionSoundsDraw)
{
    // Twelve names for ten places leave the draw a choice, while the nine failure sounds below
    // stay one short of the ten it needs.
    for (int i = 0; i < 12; ++i)
        Session->SuccessSoundList << QStringLiteral("G%1.kof").arg(i);
    for (int i = 0; i < 9; ++i)
        Session->FailureSoundList << QStringLiteral("F%1.kof").arg(i);
    // Marks one place beforehand, so an untouched list can be told from one that was cleared.
    Session->FailureSounds[4] = QStringLiteral("before");
    THoofdscherm& menu = CreateMenu();
    // The draw is random, so a single round could miss a repeated sound; twenty rounds make that
    // unlikely.
    for (int round = 0; round < 20; ++round) {
        menu.DrawSessionSounds();
        QSet<QString> drawn;
        // The places in use run from 1 to 10, so index 0 is left alone. Ten different names in the
        // set mean that no sound was drawn twice.
        for (int k = 1; k <= 10; ++k) {
            EXPECT_TRUE(Session->SuccessSoundList.contains(Session->SuccessSounds[size_t(k)]))
                << Session->SuccessSounds[size_t(k)].toStdString();
            drawn.insert(Session->SuccessSounds[size_t(k)]);
        }
        EXPECT_EQ(drawn.size(), 10);
    }
    EXPECT_EQ(Session->FailureSounds[4], QStringLiteral("before"));
    EXPECT_TRUE(Session->FailureSounds[1].isEmpty());
}

// The menu's sounds are deciphered from the sound archive and play only when
// sounds are on; Alt+F10 switches them and greets with the "sound on" sound.
TEST_F(THoofdschermTest, MenuSoundsFollowTheSoundSwitch)
{
    if (!TKVSoundLibrary::Instance().Startup())
        GTEST_SKIP() << "no audio output device";
    // The sound card and the passphrase are set before the menu is created, and both are needed
    // for the sounds to load.
    Session->SoundCardFound = true;
    Session->SoundPassphrase = TStartup::DecryptSoundPassphrase(TDataSecrets::Current());
    THoofdscherm& menu = CreateMenu();

    Settings->SetActionSoundsEnabled(false);
    menu.PlayMenuSound(THoofdscherm::msTimeEnd);
    // A length of 0 means that nothing was loaded into the player, which tells silence from a
    // sound without listening.
    EXPECT_EQ(menu.GameSoundPlayer->Length(), 0) << "sounds are off";

    Key(Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(Settings->ActionSoundsEnabled());
    EXPECT_GT(menu.GameSoundPlayer->Length(), 0) << "the sound-on entry deciphers to a playable sound";
    menu.PlayMenuSound(7);
    EXPECT_GT(menu.GameSoundPlayer->Length(), 0) << "an unknown kind leaves the last sound";
    Key(Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(Settings->ActionSoundsEnabled());
    EXPECT_TRUE(Host->Messages.empty()) << "Alt+F10 is not the exit key";

    // The switch is off after the previous key, so this press would turn it on if a sound card
    // were present.
    Session->SoundCardFound = false;
    Key(Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(Settings->ActionSoundsEnabled()) << "without a sound card the switch stays off";
    menu.GameSoundPlayer->Close();
}

// The sound setup offers the program's own tune: with the host's settings the
// music frame is there, off until switched on, and its test plays the module
// from the sound archive, so the mixer renders music.
TEST_F(THoofdschermTest, SoundSetupPlaysTheProgramsMusic)
{
    ASSERT_TRUE(TMainForm::UsedSettings().Contains(useMusic));
    if (!TKVSoundLibrary::Instance().Startup())
        GTEST_SKIP() << "no audio output device";
    Settings->OverrideSoundCardPresent(true);
    Settings->SetUseSettings(TMainForm::UsedSettings());
    EXPECT_FALSE(Settings->MusicEnabled()) << "music is off by default";
    Settings->SetMusicEnabled(true);
    Settings->SetMusicVolume(200);
    THoofdscherm& menu = CreateMenu();

    bool tested = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = dynamic_cast<TKVSoundDialogForm*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        poll.stop();
        TSoundFrame& music = *form->SoundFrameMusic;
        EXPECT_TRUE(music.isVisible());
        EXPECT_TRUE(music.ButtonTest->isEnabled()) << "the tune is in the sound archive";
        music.ButtonTest->click();
        EXPECT_EQ(music.KVMusicPlayer->State(), TKVMusicClipState::mcsPlaying);
        TKVMixer* mixer = TKVSoundLibrary::Instance().Mixer();
        ASSERT_NE(mixer, nullptr);
        EXPECT_TRUE(mixer->IsSongPlaying(music.KVMusicPlayer->Module()));
        // Half a second of what the device is fed: the tune starts on its first note.
        std::vector<int16_t> out(size_t(mixer->OutputRate()) / 2 * 2);
        mixer->Render(out.data(), int(out.size() / 2));
        EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int16_t sample) { return std::abs(sample) > 30; }));
        music.ButtonTest->click();
        EXPECT_NE(music.KVMusicPlayer->State(), TKVMusicClipState::mcsPlaying);
        tested = true;
        form->reject();
    });
    poll.start();
    ClickControl(menu.SetupSoundButton);
    EXPECT_TRUE(tested);
}

// The preview shows the selected picture coloured by its colour points: its
// own colours, and code 11 in a colour that changes with the second timer.
TEST_F(THoofdschermTest, PreviewColoursTheSelectedPicture)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Pictures.zip"));
    // One point for each of the three areas of the drawing: a fixed colour in the rectangle, the
    // changing code 11 in the ellipse, and code 12 outside, which has to come out white. The
    // second picture has no points and should stay uncoloured.
    WritePictureArchive(archive,
        { { QStringLiteral("vormen"), { { 50, 50, 3 }, { 210, 120, 11 }, { 5, 200, 12 } } },
            { QStringLiteral("leeg"), {} } });
    Session->QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures, archive, TDataSecrets::Current().PicturePassword());
    // The menu selects this picture while it is being created, so the name has to be set first.
    Session->ActionParams->CurrPictureName = QStringLiteral("vormen");

    THoofdscherm& menu = CreateMenu();
    EXPECT_EQ(menu.SelectedPictureName(), QStringLiteral("vormen"));
    ASSERT_EQ(menu.ColorPointCount(), 3);
    TKVSprite* preview = menu.werksprite_hfdm->Sprite();
    EXPECT_EQ(preview->X(), 167);
    EXPECT_EQ(preview->Y(), 22);
    EXPECT_EQ(PreviewPixel(50, 50), ColorTable[3]);
    EXPECT_EQ(PreviewPixel(5, 200), clWhite);
    EXPECT_EQ(PreviewPixel(20, 20), clBlack) << "the lines stay black";

    QSet<TColor> seen;
    // Accepts a colour when it is one of entries 1 to 10 of the table. The search stops before
    // entry 11 and returns that end position when the colour is not found, hence the comparison
    // with it.
    const auto remember = [&] {
        const TColor colour = PreviewPixel(210, 120);
        EXPECT_TRUE(std::find(ColorTable.begin() + 1, ColorTable.begin() + 11, colour) != ColorTable.begin() + 11);
        seen.insert(colour);
    };
    remember();
    // Two ticks in a row may pick the same colour, so this waits for two different ones and allows
    // five seconds, enough for several ticks.
    EXPECT_TRUE(WaitUntil(
        [&] {
            remember();
            return seen.size() >= 2;
        },
        5000))
        << "the second timer recolours code 11";

    // Selecting another line shows that picture.
    const int line = menu.CheckListPictures->IndexOfObject(Session->QuiloFiles().IndexOfName(QStringLiteral("leeg")));
    const QPoint text = menu.CheckListPictures->ClientToParent(menu.CheckListPictures->ItemRect(line).center());
    Click(menu, menu.Presentation().LogicalToDevice(text));
    EXPECT_EQ(menu.SelectedPictureName(), QStringLiteral("leeg"));
    EXPECT_EQ(menu.ColorPointCount(), 0);
    EXPECT_EQ(PreviewPixel(50, 50), clWhite);
}

// A picture whose bitmap cannot be read leaves an empty preview and a menu
// that goes on working; an unknown current picture selects nothing.
TEST_F(THoofdschermTest, UnreadablePictureAndUnknownName)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Pictures.zip"));
    // Only "kapot" is stored with a cut bitmap; "goed" shows later that the same menu can still
    // preview a sound picture.
    WritePictureArchive(archive,
        { { QStringLiteral("goed"), { { 50, 50, 3 } } }, { QStringLiteral("kapot"), { { 50, 50, 4 } } } },
        QStringLiteral("kapot"));
    Session->QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures, archive, TDataSecrets::Current().PicturePassword());
    ASSERT_EQ(Session->QuiloFiles().ItemCount(), 2) << Session->QuiloFiles().LoadErrors().join(' ').toStdString();

    Session->ActionParams->CurrPictureName = QStringLiteral("kapot");
    THoofdscherm& menu = CreateMenu();
    EXPECT_EQ(menu.SelectedPictureName(), QStringLiteral("kapot"));
    // The colour file of this picture does hold one point. The count is 0 because without a bitmap
    // its points are not taken up either.
    EXPECT_EQ(menu.ColorPointCount(), 0);
    EXPECT_EQ(menu.werksprite_hfdm->Sprite()->ElementCount(), 0);
    // Lets the timer that recolours the preview run, then uses both click handlers, all while
    // there is nothing to draw on.
    RunLoopFor(1200);
    menu.CheckListPicturesDblClick();
    menu.werksprite_hfdmClick();

    Session->ActionParams->CurrPictureName = QStringLiteral("goed");
    menu.SelectCurrentPicture();
    EXPECT_EQ(menu.ColorPointCount(), 1);
    EXPECT_EQ(PreviewPixel(50, 50), ColorTable[3]);

    // The name matches no picture: the selection is cleared to -1, and the colour of "goed" in the
    // preview shows that nothing was redrawn.
    Session->ActionParams->CurrPictureName = QStringLiteral("onbekend");
    menu.SelectCurrentPicture();
    EXPECT_EQ(menu.CheckListPictures->ItemIndex(), -1);
    EXPECT_EQ(PreviewPixel(50, 50), ColorTable[3]) << "the preview stays as it was";
}

// The teacher options keep the picture selection and the selected picture.
TEST_F(THoofdschermTest, TeacherOptionsRoundTripKeepsSelection)
{
    THoofdscherm& menu = CreateMenu();
    ClickControl(menu.ScenarioButtonFor(5));
    const QString selected = menu.SelectedPictureName();
    ASSERT_FALSE(selected.isEmpty());
    // Takes the picture after the selected one, wrapping round at the end: with 30 pictures, index
    // 29 gives 0. SetUp made sure that there are more than two, so this is never the selected
    // picture itself.
    const int excluded = (Session->QuiloFiles().IndexOfName(selected) + 1) % Session->QuiloFiles().ItemCount();
    // The handler expects a line of the list, so the picture's index is turned into one first.
    menu.CheckListPicturesChange(menu.CheckListPictures->IndexOfObject(excluded), false);

    menu.SettingsButtonClick();
    ASSERT_TRUE(Session->SessionParams);
    EXPECT_EQ(Session->SessionParams->Scenarios, TKVSessionParams::Bit(5));
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(5));
    EXPECT_TRUE(Session->QuiloFiles().IsItemExcluded(excluded));
    EXPECT_FALSE(menu.CheckListPictures->Checked(menu.CheckListPictures->IndexOfObject(excluded)));
    EXPECT_EQ(menu.SelectedPictureName(), selected);
}

// Drawings the teacher adds in the teacher options are in the menu's list when
// the options close, and a removed one leaves it; when it was the selected
// picture another one is selected and previewed.
TEST_F(THoofdschermTest, DrawingsAddedAndRemovedInTheTeacherOptionsReachTheList)
{
    QTemporaryDir dir;
    TQuiloFiles& files = Session->QuiloFiles();
    files.LoadUserPictures(dir.filePath(QStringLiteral("Pictures")));
    const TDrawingImport::TResult drawing = DrawingOfFirstPicture();
    const int count = int(drawing.Points.size());
    ASSERT_EQ(files.AddUserPicture(QStringLiteral("castle"), drawing.Bitmap, drawing.Points), QString());
    Session->ActionParams->CurrPictureName = QStringLiteral("castle");
    THoofdscherm& menu = CreateMenu();
    ASSERT_EQ(menu.SelectedPictureName(), QStringLiteral("castle"));

    Session->OptionsForm = std::make_unique<TSetupProgForm>(*Session);
    TSetupProgForm& options = *Session->OptionsForm;
    options.SetFileChooser([](auto...) { return QStringLiteral("/home/teacher/robot.png"); });
    options.SetDrawingImporter([&](const QString&) { return drawing; });
    const auto previous = SetMessageDlgResponder([](auto...) { return mrYes; });
    QTimer::singleShot(0, &options, [&] {
        options.AddDrawingButtonClick();
        auto* list = options.findChild<QListWidget*>(QStringLiteral("DrawingList"));
        ASSERT_NE(list, nullptr);
        list->setCurrentItem(list->findItems(QStringLiteral("castle"), Qt::MatchExactly).value(0));
        options.RemoveDrawingButtonClick();
        options.accept();
    });
    menu.SettingsButtonClick();
    SetMessageDlgResponder(previous);

    QStringList lines;
    for (int i = 0; i < menu.CheckListPictures->Count(); ++i)
        lines << menu.CheckListPictures->ItemText(i);
    EXPECT_EQ(menu.CheckListPictures->Count(), files.ItemCount());
    EXPECT_TRUE(lines.contains(QStringLiteral("robot (%1)").arg(count))) << lines.join(", ").toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("castle (%1)").arg(count))) << lines.join(", ").toStdString();
    const QString selected = menu.SelectedPictureName();
    EXPECT_FALSE(selected.isEmpty());
    EXPECT_NE(selected, QStringLiteral("castle"));
    int selectedCount = 0;
    TQuiloFile::TPoints points {};
    files.GetPicturePoints(selected, selectedCount, points);
    EXPECT_EQ(menu.ColorPointCount(), selectedCount) << "the preview shows the selected picture";
    RunLoopFor(50);
}

// A drawing the teacher adds is selected in the menu's list when the options
// close, scrolled into view and shown in the preview, however far down the
// list its name sorts.
TEST_F(THoofdschermTest, AnAddedDrawingIsSelectedAndScrolledIntoView)
{
    QTemporaryDir dir;
    TQuiloFiles& files = Session->QuiloFiles();
    files.LoadUserPictures(dir.filePath(QStringLiteral("Pictures")));
    const TDrawingImport::TResult drawing = DrawingOfFirstPicture();
    const int count = int(drawing.Points.size());
    THoofdscherm& menu = CreateMenu();
    THoofdschermPictureList& list = *menu.CheckListPictures;
    list.SelectLine(0);
    ASSERT_GT(list.Count(), list.VisibleLines() * 2) << "the new line must lie out of view";

    Session->OptionsForm = std::make_unique<TSetupProgForm>(*Session);
    TSetupProgForm& options = *Session->OptionsForm;
    options.SetFileChooser([](auto...) { return QStringLiteral("/home/teacher/zoo.png"); });
    options.SetDrawingImporter([&](const QString&) { return drawing; });
    const auto previous = SetMessageDlgResponder([](auto...) { return mrOk; });
    QTimer::singleShot(0, &options, [&] {
        options.AddDrawingButtonClick();
        options.reject();
    });
    menu.SettingsButtonClick();
    SetMessageDlgResponder(previous);

    EXPECT_EQ(menu.SelectedPictureName(), QStringLiteral("zoo"));
    const int line = list.IndexOfObject(files.IndexOfName(QStringLiteral("zoo")));
    EXPECT_EQ(list.ItemIndex(), line);
    EXPECT_EQ(line, list.Count() - 1) << "the name sorts last";
    EXPECT_TRUE(list.LineVisible(line)) << "top line " << list.TopIndex();
    EXPECT_EQ(menu.ColorPointCount(), count) << "the preview shows the drawing";
}

// The picture list answers the keys of any list: Home, End, Page Up and Page
// Down, and the first letters of a name (accents and case aside). A and X
// keep their menu meaning, except as a later letter of a name being typed.
TEST_F(THoofdschermTest, ListKeysAndTypeAheadMoveTheSelection)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Pictures.zip"));
    std::vector<std::pair<QString, std::vector<TQuiloPoint>>> pictures;
    for (const char* name : { "anker", "appel", "bal", "beer", "boot", "cirkel", "citroen", "Éclair", "eend", "olifant",
             "vis", "zaag", "zon" })
        pictures.push_back({ QString::fromUtf8(name), { { 50, 50, 3 } } });
    WritePictureArchive(archive, pictures);
    Session->QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures, archive, TDataSecrets::Current().PicturePassword());
    Session->ActionParams->CurrPictureName = QStringLiteral("bal");
    THoofdscherm& menu = CreateMenu();
    THoofdschermPictureList& list = *menu.CheckListPictures;
    ASSERT_EQ(list.Count(), 13);
    const int page = list.VisibleLines() - 1;
    ASSERT_GT(page, 1);
    const auto selected = [&] { return menu.SelectedPictureName(); };
    const auto type = [&](const char* letters) {
        for (const char* c = letters; *c; ++c)
            Key(Qt::Key_A + (*c - 'a'), Qt::NoModifier, QString(QLatin1Char(*c)));
    };

    Key(Qt::Key_End);
    EXPECT_EQ(selected(), QStringLiteral("zon"));
    EXPECT_TRUE(list.LineVisible(list.Count() - 1));
    Key(Qt::Key_Home);
    EXPECT_EQ(selected(), QStringLiteral("anker"));
    EXPECT_EQ(list.TopIndex(), 0);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(list.ItemIndex(), page);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(list.ItemIndex(), 2 * page);
    EXPECT_TRUE(list.LineVisible(2 * page));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(list.ItemIndex(), page);
    EXPECT_EQ(menu.ColorPointCount(), 1) << "the preview follows the keys";

    Key(Qt::Key_Home);
    RunLoopFor(THoofdschermPictureList::TypeAheadMilliseconds + 100);
    type("b");
    EXPECT_EQ(selected(), QStringLiteral("bal"));
    type("b");
    EXPECT_EQ(selected(), QStringLiteral("beer")) << "the same letter again goes on";
    type("b");
    EXPECT_EQ(selected(), QStringLiteral("boot"));

    const struct {
        const char* Letters;
        const char* Selected;
    } names[] = {
        { "cit", "citroen" },
        { "e", "Éclair" },
        { "een", "eend" },
        { "ba", "bal" },
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.Letters);
        RunLoopFor(THoofdschermPictureList::TypeAheadMilliseconds + 100);
        type(name.Letters);
        EXPECT_EQ(selected(), QString::fromUtf8(name.Selected));
        EXPECT_TRUE(list.LineVisible(list.ItemIndex()));
    }
    EXPECT_EQ(menu.SessionCopy().Scenarios, 0u) << "the a of \"ba\" belonged to the name";

    RunLoopFor(THoofdschermPictureList::TypeAheadMilliseconds + 100);
    type("a");
    EXPECT_EQ(menu.SessionCopy().CountAllowed(), 8) << "A on its own selects every activity";
    EXPECT_EQ(selected(), QStringLiteral("bal"));
}

// The menu gives Space no action, and a held key acts once, except the keys
// that move through the list: holding Space changes neither the preview nor
// a check mark.
TEST_F(THoofdschermTest, HeldKeysWithoutActionChangeNothing)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Pictures.zip"));
    WritePictureArchive(archive,
        { { QStringLiteral("auto"), { { 50, 50, 3 }, { 210, 120, 11 } } }, { QStringLiteral("bal"), {} },
            { QStringLiteral("boot"), {} }, { QStringLiteral("huis"), {} }, { QStringLiteral("zon"), {} } });
    Session->QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures, archive, TDataSecrets::Current().PicturePassword());
    Session->ActionParams->CurrPictureName = QStringLiteral("auto");
    THoofdscherm& menu = CreateMenu();
    THoofdschermPictureList& list = *menu.CheckListPictures;
    const QImage before = menu.werksprite_hfdm->Sprite()->ToBitmap()->Image();

    // A second of Space at the usual 25 repeats a second.
    Hold(Qt::Key_Space, QStringLiteral(" "), 25);
    EXPECT_EQ(menu.werksprite_hfdm->Sprite()->ToBitmap()->Image(), before) << "the preview keeps its colours";
    EXPECT_TRUE(list.Checked(0));
    EXPECT_EQ(Session->QuiloFiles().ExcludedCount(), 0);
    Hold(Qt::Key_Space, QStringLiteral(" "), 0);
    EXPECT_TRUE(list.Checked(0)) << "a single Space does nothing either";

    Hold(Qt::Key_X, QStringLiteral("x"), 0);
    Hold(Qt::Key_A, QStringLiteral("a"), 10);
    EXPECT_EQ(menu.SessionCopy().CountAllowed(), 8);
    EXPECT_EQ(menu.SelectedPictureName(), QStringLiteral("auto")) << "a held A is no name typed";

    Hold(Qt::Key_Down, QString(), 2);
    EXPECT_EQ(menu.SelectedPictureName(), QStringLiteral("huis")) << "a held arrow moves on, a line a repeat";
    Key(Qt::Key_Tab);
    Hold(Qt::Key_Down, QString(), 2);
    EXPECT_EQ(menu.KeyFocus().Focused(), menu.ScenarioButtonFor(4)) << "and the ring, a button a repeat";
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Hold(Qt::Key_Left, QString(), 2);
    EXPECT_EQ(menu.KeyFocus().Focused(), menu.SaveSettingsButton) << "from Start, three to the left";
    EXPECT_EQ(menu.werksprite_hfdm->Sprite()->ToBitmap()->Image().size(), before.size());
}

// Tab goes from the activities to the picture list to the buttons and round;
// the arrows go from thing to thing inside a group by where they stand. The
// ring shows on the first Tab or Left/Right, not on Up/Down, which stay the
// list's own while no ring shows and while the ring is on the list.
TEST_F(THoofdschermTest, TabAndArrowsMoveTheRingOverTheGroups)
{
    const struct {
        const char* Keys;
        const char* Focused; // nullptr: no ring
        int ListMoves; // lines the list's selection moved
    } cases[] = {
        { "Down", nullptr, 1 },
        { "Left", "Scenario1Button", 0 },
        { "Tab", "Scenario1Button", 0 },
        { "Tab Tab", "CheckListPictures", 0 },
        { "Tab Tab Tab", "StartButton", 0 },
        { "Tab Tab Tab Tab", "Scenario1Button", 0 },
        { "Tab BackTab", "StartButton", 0 },
        { "Tab Tab BackTab", "Scenario1Button", 0 },
        { "Tab Right", "Scenario5Button", 0 },
        { "Tab Down Down", "Scenario3Button", 0 },
        { "Tab Down Down Down Down Down", "Scenario4Button", 0 },
        { "Tab Down Right Up", "Scenario5Button", 0 },
        { "Tab Right Left Left", "Scenario1Button", 0 },
        { "Tab Tab Down Down", "CheckListPictures", 2 },
        { "Tab Tab Left Right", "CheckListPictures", 0 },
        { "Tab Tab Tab Left Left", "ButtonSelectAll", 0 },
        { "Tab Tab Tab Right Up Down", "StartButton", 0 },
        { "Tab Down Tab Tab Tab", "Scenario2Button", 0 },
        { "Tab Tab Tab Left Tab Tab Tab", "ButtonSelectNone", 0 },
    };
    const std::map<QString, std::pair<int, Qt::KeyboardModifiers>> keys = {
        { QStringLiteral("Tab"), { Qt::Key_Tab, Qt::NoModifier } },
        { QStringLiteral("BackTab"), { Qt::Key_Backtab, Qt::ShiftModifier } },
        { QStringLiteral("Left"), { Qt::Key_Left, Qt::NoModifier } },
        { QStringLiteral("Right"), { Qt::Key_Right, Qt::NoModifier } },
        { QStringLiteral("Up"), { Qt::Key_Up, Qt::NoModifier } },
        { QStringLiteral("Down"), { Qt::Key_Down, Qt::NoModifier } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        delete Menu;
        THoofdscherm& menu = CreateMenu();
        const int line = menu.CheckListPictures->ItemIndex();
        for (const QString& name : QString::fromLatin1(c.Keys).split(u' ')) {
            const auto& [key, modifiers] = keys.at(name);
            Key(key, modifiers);
        }
        THoofdschermKeyFocus& focus = menu.KeyFocus();
        EXPECT_EQ(menu.CheckListPictures->ItemIndex(), line + c.ListMoves);
        if (!c.Focused) {
            EXPECT_FALSE(focus.Frame()->Visible());
            continue;
        }
        ASSERT_TRUE(focus.Frame()->Visible());
        ASSERT_NE(focus.Focused(), nullptr);
        EXPECT_EQ(focus.Focused()->Name().toStdString(), c.Focused);
        EXPECT_EQ(focus.Frame()->Around(), focus.Focused()->BoundsRect()) << "the ring is round what it marks";
        Repaint();
        for (TKVLed* led : menu.ScenarioLeds)
            EXPECT_EQ(QRgbToColor(menu.Surface().pixel(led->BoundsRect().center())),
                led->State() ? led->OnColor() : led->OffColor())
                << "the ring covers no LED";
    }
    EXPECT_TRUE(Host->Messages.empty()) << "moving the focus starts nothing";
}

// Space does what a click on the focused thing does, once however long it is
// held: it toggles an activity, ticks or unticks the selected picture, or
// presses a button. Enter keeps its meaning, Start, wherever the ring is.
TEST_F(THoofdschermTest, SpaceActsOnTheRingOncePerPress)
{
    THoofdscherm& menu = CreateMenu();
    THoofdschermPictureList& list = *menu.CheckListPictures;
    const auto holdSpace = [&] {
        // A second of Space at the usual 25 repeats a second.
        Hold(Qt::Key_Space, QStringLiteral(" "), 25);
        RunLoopFor(250);
    };

    Key(Qt::Key_Tab);
    Key(Qt::Key_Down);
    holdSpace();
    EXPECT_TRUE(menu.ScenarioButtonFor(2)->Down());
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(2)) << "one toggle, not 26";
    holdSpace();
    EXPECT_FALSE(menu.ScenarioButtonFor(2)->Down());
    EXPECT_EQ(menu.SessionCopy().Scenarios, 0u);
    Key(Qt::Key_Space);
    RunLoopFor(250);
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(2));

    Key(Qt::Key_Tab);
    const int line = list.ItemIndex();
    ASSERT_GE(line, 0);
    ASSERT_TRUE(list.Checked(line));
    holdSpace();
    EXPECT_FALSE(list.Checked(line));
    EXPECT_EQ(Session->QuiloFiles().ExcludedCount(), 1);
    EXPECT_EQ(list.ItemIndex(), line) << "the selection stays";
    holdSpace();
    EXPECT_TRUE(list.Checked(line));
    EXPECT_EQ(Session->QuiloFiles().ExcludedCount(), 0);

    // Select none is disabled while nothing takes part: Space does nothing there.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Left);
    ASSERT_EQ(menu.KeyFocus().Focused(), menu.ButtonSelectNone);
    holdSpace();
    menu.ApplicationEvents1Idle();
    EXPECT_EQ(Session->QuiloFiles().ExcludedCount(), Session->QuiloFiles().ItemCount());
    EXPECT_FALSE(menu.ButtonSelectNone->Enabled());
    holdSpace();
    Key(Qt::Key_Left);
    holdSpace();
    EXPECT_EQ(Session->QuiloFiles().ExcludedCount(), 0) << "Select all";
    menu.ApplicationEvents1Idle();

    // Enter on an activity starts the session and leaves the activity as it is.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Down);
    Hold(Qt::Key_Return, QStringLiteral("\r"), 25);
    ASSERT_TRUE(WaitUntil([&] { return PostedCount(WM_KIESSCENARIO) > 0; }));
    RunLoopFor(250);
    EXPECT_EQ(PostedCount(WM_KIESSCENARIO), 1);
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(2));
}

// The pointer takes the ring away (a move, a press, the wheel); a move
// message where the pointer already stood does not. The next key brings it
// back where it was, and Space acts only while it shows.
TEST_F(THoofdschermTest, ThePointerHidesTheRingUntilTheNextKey)
{
    THoofdscherm& menu = CreateMenu();
    THoofdschermKeyFocus& focus = menu.KeyFocus();
    const QPoint rest(320, 200);
    const QPoint rested = menu.Presentation().LogicalToDevice(rest);
    const QPoint moved = menu.Presentation().LogicalToDevice(rest + QPoint(30, 0));
    const struct {
        const char* What;
        std::function<void()> Use;
    } uses[] = {
        { "move", [&] { Move(menu, moved); } },
        { "press",
            [&] {
                Press(menu, rested, Qt::RightButton);
                Release(menu, rested, Qt::RightButton);
            } },
        { "wheel",
            [&] {
                QWheelEvent wheel(QPointF(rested), QPointF(menu.Widget()->mapToGlobal(rested)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(menu.Widget(), &wheel);
            } },
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.What);
        TMouse::SetCursorPos(menu, rest);
        Move(menu, rested);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Right);
        ASSERT_TRUE(focus.Visible());
        Move(menu, rested);
        EXPECT_TRUE(focus.Visible()) << "the pointer did not move";
        use.Use();
        EXPECT_FALSE(focus.Visible());
        const bool before = menu.ScenarioButtonFor(5)->Down();
        Key(Qt::Key_Space);
        RunLoopFor(250);
        EXPECT_EQ(menu.ScenarioButtonFor(5)->Down(), before) << "no Space on a hidden ring";
        Key(Qt::Key_Tab);
        EXPECT_TRUE(focus.Visible());
        EXPECT_EQ(focus.Focused(), menu.ScenarioButtonFor(5)) << "the ring comes back where it was";
        Press(menu, rested, Qt::RightButton);
        Release(menu, rested, Qt::RightButton);
        ASSERT_FALSE(focus.Visible());
    }
}

// A session started by keys alone: no activity, then activity 3 ticked with
// the arrows and Space, and Start pressed with Space.
TEST_F(THoofdschermTest, KeysAloneStartAnActivity)
{
    THoofdscherm& menu = CreateMenu();
    Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([&] { return menu.ScenarioButtonFor(3)->Down() && !menu.PushedButton(); }));
    menu.ApplicationEvents1Idle();
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(menu.KeyFocus().Focused(), menu.StartButton);
    Key(Qt::Key_Space);
    EXPECT_TRUE(menu.StartButton->Down()) << "Start shows pressed";
    ASSERT_TRUE(WaitUntil([&] { return PostedCount(WM_KIESSCENARIO) == 1; }));
    EXPECT_EQ(Host->Messages.back().LParam, ksStartSession);
    ASSERT_TRUE(Session->SessionParams);
    EXPECT_EQ(Session->SessionParams->Scenarios, TKVSessionParams::Bit(3));
}

// In the hidden-desktop mode the menu keeps its size, centred on the host;
// otherwise it fills the host.
TEST_F(THoofdschermTest, PlaceMenuByScreenMode)
{
    // Larger than the menu, so that centring it differs from putting it in the corner. The size
    // and the mode are set before the menu is created, which then places itself.
    Host->SetClientSize(1000, 800);
    Settings->SetScreenmode(smHiddenDeskTop);
    THoofdscherm& menu = CreateMenu();
    EXPECT_EQ(menu.Align(), TAlign::alNone);
    EXPECT_EQ(menu.ClientWidth(), 640);
    EXPECT_EQ(menu.Left(), (Host->Width() - menu.Width()) / 2);
    EXPECT_EQ(menu.Top(), (Host->Height() - menu.Height()) / 2);
    Settings->SetScreenmode(smStandard);
    // The changed mode is applied to the existing menu by this call.
    menu.PlaceMenu();
    EXPECT_EQ(menu.Align(), TAlign::alClient);
}

struct LanguageOrderCase {
    const char* Language;
    const char* Boat;
    const char* First;
    const char* Last;
    // Two names that must stand next to each other, in this order.
    const char* Before;
    const char* After;
    const char* SimpleKind; // the boat's kind as the list shows it
};

// The picture names follow the user's language, and so does their order: a
// teacher looks a picture up by the name the list shows.
TEST_F(THoofdschermTest, PictureNamesAndTheirOrderFollowTheLanguage)
{
    auto& dictionaries = TProgramDictionaries::Instance();
    if (!dictionaries.Load(ProgramFolder))
        GTEST_SKIP() << "dictionaries not built";
    THoofdscherm& menu = CreateMenu();
    THoofdschermPictureList& list = *menu.CheckListPictures;
    const int boat = Session->QuiloFiles().IndexOfName(QStringLiteral("boat"));
    ASSERT_GE(boat, 0);
    const int points = Session->QuiloFiles().FileByIndex(boat)->ItemCount();
    list.SetItemIndex(list.IndexOfObject(boat));
    const auto name = [&](int line) { return list.ItemText(line).section(QStringLiteral(" ("), 0, 0); };
    const auto lineOf = [&](const char* shown) {
        for (int line = 0; line < list.Count(); ++line)
            if (name(line) == QString::fromUtf8(shown))
                return line;
        return -1;
    };

    const LanguageOrderCase cases[] = {
        { "Nederlands", "Boot", "Aap", "Zon", "Huis", "IJsje", "eenvoudig" },
        { "français", "Bateau", "Arbre", "Voiture", "Éléphant", "Escargot", "simple" },
        { "English", "Boat", "Aeroplane", "Whale", "Ice cream", "Kite", "simple" },
        { "Deutsch", "Boot", "Affe", "Zug", "Lastwagen", "Löwe", "einfach" },
        { "español", "Barco", "Árbol", "Zanahoria", "Barco", "Búho", "sencillo" },
        { "italiano", "Barca", "Aeroplano", "Zaino", "Aquilone", "Autobus", "semplice" },
        { "português", "Barco", "Árvore", "Violão", "Cachorro", "Caminhão", "simples" },
    };
    for (const LanguageOrderCase& c : cases) {
        SCOPED_TRACE(c.Language);
        dictionaries.SelectLanguage(QString::fromUtf8(c.Language));
        ASSERT_EQ(list.Count(), Session->QuiloFiles().ItemCount());
        EXPECT_EQ(name(0), QString::fromUtf8(c.First));
        EXPECT_EQ(name(list.Count() - 1), QString::fromUtf8(c.Last));
        const int before = lineOf(c.Before);
        ASSERT_GE(before, 0);
        EXPECT_EQ(lineOf(c.After), before + 1) << "accents and capitals do not move a name out of its letter";
        EXPECT_EQ(list.ItemText(list.ItemIndex()),
            QString::fromUtf8(c.Boat) + QStringLiteral(" (%1) - ").arg(points) + QString::fromUtf8(c.SimpleKind))
            << "the same picture stays selected, with its kind";
        EXPECT_EQ(menu.SelectedPictureName(), QStringLiteral("boat"));
    }
    dictionaries.SelectLanguage(TKVProgramSettings::SystemLanguage);
}

// A new user finds the options shipped with the program: every activity the
// program has a form for takes part, so Start works on the first menu. The
// program folder is a copy with the shipped options: the host may write into
// it, and the build's program folder is the package's.
TEST_F(THoofdschermTest, FirstRunMenuCanStartAtOnce)
{
    ASSERT_TRUE(QFileInfo::exists(ProgramFolder + QStringLiteral("Files/default.ksf")))
        << "the data files must be built (target data_files)";
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Files")));
    ASSERT_TRUE(QFile::copy(
        ProgramFolder + QStringLiteral("Files/default.ksf"), program.filePath(QStringLiteral("Files/default.ksf"))));
    const QString programFolder = program.path() + u'/';
    auto session = NewTestSession(programFolder);
    session->Forms.Register(TFormFactories::Activity(1), [](TSession&, TComponent*) -> TForm* { return nullptr; });
    LoadRealPictures(session->QuiloFiles());
    TMainForm host(std::move(session));
    host.Show();
    ASSERT_TRUE(WaitUntil([&] { return host.CurrentHoofdscherm() != nullptr; }));
    auto* menu = dynamic_cast<THoofdscherm*>(host.CurrentHoofdscherm());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(host.Session().OptionsDir, programFolder + QStringLiteral("Files/"));
    EXPECT_EQ(menu->SessionCopy().Scenarios, TKVSessionParams::Bit(1)) << "the activities without a form stay out";
    EXPECT_TRUE(menu->SessionCopy().opt_picturecolors);
    EXPECT_TRUE(menu->ScenarioButtonFor(1)->Down());
    menu->ApplicationEvents1Idle();
    EXPECT_TRUE(menu->StartButton->Enabled());
}

// The floppy keeps the menu's choices in the current options file, as Save
// of the teacher options does, and says so for a moment.
TEST_F(THoofdschermTest, FloppySavesTheChoicesAndSaysSo)
{
    QTemporaryDir dir;
    Session->OptionsDir = dir.path() + QLatin1Char('/');
    Session->OptionsFileName = QStringLiteral("lessen.ksf");
    THoofdscherm& menu = CreateMenu();
    ClickControl(menu.ScenarioButtonFor(3));
    const int excluded = Session->QuiloFiles().ItemCount() - 1;
    menu.CheckListPicturesChange(menu.CheckListPictures->IndexOfObject(excluded), false);
    EXPECT_FALSE(menu.SavedLabel->Visible());

    ClickControl(menu.SaveSettingsButton);
    const QString fileName = dir.filePath(QStringLiteral("lessen.ksf"));
    ASSERT_TRUE(QFileInfo::exists(fileName));
    EXPECT_TRUE(menu.SavedLabel->Visible());
    EXPECT_TRUE(menu.SavedLabel->Caption().contains(QStringLiteral("lessen.ksf")));
    Repaint();
    const QPoint inside = menu.SavedLabel->BoundsRect().topLeft() + QPoint(6, 6);
    EXPECT_EQ(QRgbToColor(menu.Surface().pixel(inside)), menu.SavedLabel->ColorFrame()) << "the notice is on top";
    const QString folder = QDir::temp().filePath(QStringLiteral("quilo-menu-screenshots"));
    if (QDir().mkpath(folder))
        menu.Surface().save(folder + QStringLiteral("/menu-saved.png"));
    ASSERT_TRUE(Session->SessionParams) << "the session takes the saved choices";
    EXPECT_EQ(Session->SessionParams->Scenarios, TKVSessionParams::Bit(3));

    auto saved = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    saved->LoadFromFile(fileName);
    EXPECT_EQ(saved->Scenarios, TKVSessionParams::Bit(3));
    EXPECT_EQ(saved->opt_picturecolors, menu.SessionCopy().opt_picturecolors);
    Session->QuiloFiles().ExcludeNone();
    Session->QuiloFiles().ApplySettings(*saved->DataSettings);
    EXPECT_TRUE(Session->QuiloFiles().IsItemExcluded(excluded)) << "the picture selection is saved too";
    EXPECT_EQ(Session->QuiloFiles().ExcludedCount(), 1);

    EXPECT_TRUE(WaitUntil([&] { return !menu.SavedLabel->Visible(); }, 5000)) << "the notice goes away";
}

// Pictures of the menu in the three languages, for a look by eye (written to
// the temporary folder), each checked for what a teacher must see: a ticked
// activity's button face and LED differ plainly from an unticked one's, and
// every button explains itself in the language shown.
TEST_F(THoofdschermTest, ScreenshotsShowTheChoicesInEveryLanguage)
{
    auto& dictionaries = TProgramDictionaries::Instance();
    const bool translated = dictionaries.Load(ProgramFolder);
    THoofdscherm& menu = CreateMenu();
    ClickControl(menu.ScenarioButtonFor(1));
    ClickControl(menu.ScenarioButtonFor(5));
    menu.ApplicationEvents1Idle();
    const QString folder = QDir::temp().filePath(QStringLiteral("quilo-menu-screenshots"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const auto pixel = [&](QPoint point) { return QRgbToColor(menu.Surface().pixel(point)); };
    // A point of the button's face inside its bevel, left of the glyph.
    const auto facePoint = [](TKVSpeedButton* button) { return button->BoundsRect().topLeft() + QPoint(5, 5); };
    const auto ledCentre = [](TKVLed* led) { return led->BoundsRect().center(); };
    QStringList startHints;
    for (const TProgramLanguages::TLanguage& shipped : TProgramLanguages::All()) {
        const QString& language = shipped.Name;
        SCOPED_TRACE(language.toStdString());
        if (translated)
            dictionaries.SelectLanguage(language);
        RunLoopFor(100);
        Repaint();
        ASSERT_TRUE(menu.Surface().save(folder + QStringLiteral("/menu-%1.png").arg(language)));

        EXPECT_NE(pixel(facePoint(menu.ScenarioButtonFor(1))), pixel(facePoint(menu.ScenarioButtonFor(2))));
        EXPECT_EQ(pixel(facePoint(menu.ScenarioButtonFor(1))), pixel(facePoint(menu.ScenarioButtonFor(5))));
        EXPECT_EQ(pixel(facePoint(menu.ScenarioButtonFor(2))), clGray);
        EXPECT_NE(pixel(ledCentre(menu.ScenarioLeds[0])), pixel(ledCentre(menu.ScenarioLeds[1])));
        EXPECT_EQ(pixel(ledCentre(menu.ScenarioLeds[0])), menu.ScenarioLeds[0]->OnColor());
        EXPECT_EQ(pixel(ledCentre(menu.ScenarioLeds[1])), menu.ScenarioLeds[1]->OffColor());
        for (TKVLed* led : menu.ScenarioLeds) {
            EXPECT_GE(led->Width(), 13) << "readable from a step away";
            EXPECT_EQ(pixel(ledCentre(led)), led->State() ? led->OnColor() : led->OffColor())
                << "no logo or picture covers the LED";
        }
        for (TKVSpeedButton* button : { menu.SettingsButton, menu.EditorSpeedButton, menu.SetupSoundButton,
                 menu.SaveSettingsButton, menu.ButtonSelectAll, menu.ButtonSelectNone, menu.StartButton })
            EXPECT_FALSE(button->Hint().isEmpty()) << button->Name().toStdString();
        for (int n = 1; n <= 8; ++n)
            EXPECT_FALSE(menu.ScenarioButtonFor(n)->Hint().isEmpty()) << n;
        startHints << menu.StartButton->Hint();

        // Resting the pointer on a button shows its help.
        const QPoint device = menu.Presentation().LogicalToDevice(menu.StartButton->BoundsRect().center());
        QHelpEvent help(QEvent::ToolTip, device, menu.Widget()->mapToGlobal(device));
        QCoreApplication::sendEvent(menu.Widget(), &help);
        EXPECT_EQ(QToolTip::text(), menu.StartButton->Hint());
        QToolTip::hideText();
    }
    if (translated) {
        EXPECT_EQ(
            QSet<QString>(startHints.begin(), startHints.end()).size(), qsizetype(TProgramLanguages::All().size()))
            << "the help is translated";
        dictionaries.SelectLanguage(TKVProgramSettings::SystemLanguage);
    }
}

// A picture line too wide for the list loses the end of its name, never its
// count or kind: the teacher reads "Camión de bo… (18) - detallado".
TEST(THoofdschermPictureListTest, ALongLineKeepsItsCountAndKind)
{
    const auto characters = [](const QString& line) { return int(line.size()); };
    struct Case {
        const char* Text;
        int Width;
        const char* Shown;
    };
    const Case cases[] = {
        { "Boot (10) - eenvoudig", 40, "Boot (10) - eenvoudig" },
        { "Camión de bomberos (18) - detallado", 35, "Camión de bomberos (18) - detallado" },
        { "Camión de bomberos (18) - detallado", 30, "Camión de bo… (18) - detallado" },
        { "Camión de bomberos (18) - detallado", 20, "Ca… (18) - detallado" },
        { "Camión de bomberos (18) - detallado", 10, "Camión de bomberos (18) - detallado" },
        { "Lieveheersbeestje (7)", 12, "Lievehe… (7)" },
        { "Lieveheersbeestje", 10, "Lieveheer…" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(THoofdschermPictureList::FittedLine(QString::fromUtf8(c.Text), c.Width, characters),
            QString::fromUtf8(c.Shown));
    }
}
