// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSoundDialog.h"

#include "DialogTestSupport.h"
#include "audio/TKVAudioClip.h"
#include "audio/TKVMusicClip.h"
#include "audio/TKVSoundLibrary.h"
#include "dialogs/TKVSoundDialogForm.h"
#include "dialogs/TKVSoundFrame.h"
#include "platform/TTimer.h"
#include "settings/TProgramLanguages.h"
#include "tests/audio/TestSounds.h"
#include "tests/common/EventLoopWait.h"

#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using DialogTest::TSettingsFixture;
using DialogTest::WhenShown;

namespace {

const TKVUseSettings AllSounds = { useActionSound, useRealSound, useSpeech, useMusic };

class TKVSoundDialogTest : public ::testing::Test {
protected:
    void SetUp() override { DialogTest::LoadSmallDictionaries(); }
    void TearDown() override { DialogTest::ForgetDictionaries(); }

    static std::vector<TSoundFrame*> Frames(const TKVSoundDialogForm& form)
    {
        return { form.SoundFrameAction, form.SoundFrameRealSound, form.SoundFrameSpeech, form.SoundFrameMusic };
    }
};

// Test samples in a folder: an action sound of a few seconds and a music
// module of a bit more than a second, read through a folder-mode helper.
class TSampleFolder {
public:
    TSampleFolder()
    {
        Write("action.wav", TestSounds::SineWav(3000));
        Write("music.mod", TestSounds::Module(64));
        Helper.SetResourcePath(QDir(TKVProjectId::StartFolder()).relativeFilePath(m_folder.path()) + '/');
    }
    TKVResourceHelper Helper;

private:
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir m_folder;
};

// Tests that play sound need an output device (SDL's dummy driver headless).
class TKVSoundDialogPlayTest : public TKVSoundDialogTest {
protected:
    void SetUp() override
    {
        TKVSoundDialogTest::SetUp();
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
            qputenv("SDL_AUDIODRIVER", "dummy");
        if (!TKVSoundLibrary::Instance().Startup())
            GTEST_SKIP() << "no audio output device";
        Store.Settings.SetActionSoundsEnabled(true);
        Store.Settings.SetActionVolume(200);
        Store.Settings.SetMusicEnabled(true);
        Store.Settings.SetMusicVolume(150);
        Form = std::make_unique<TKVSoundDialogForm>(Store.Settings);
        Form->SetSoundResourceHelper(&Samples.Helper);
        Form->SetSamples("action.wav", QString(), "missing.wav", "music.mod");
        Form->show();
    }

    TSettingsFixture Store { AllSounds };
    TSampleFolder Samples;
    std::unique_ptr<TKVSoundDialogForm> Form;
};

} // namespace

// Only the kinds in use get a frame, packed from the left, and the form is as
// wide as its frames plus the part with the picture and the buttons.
TEST_F(TKVSoundDialogTest, FramesArePlacedFromTheLeft)
{
    struct TCase {
        TKVUseSettings use;
        std::vector<int> left; // per frame, -1 when hidden
        int width;
    };
    const TCase cases[] = {
        { AllSounds, { 9, 117, 225, 333 }, 616 - 441 + 4 * 108 },
        { { useActionSound, useMusic }, { 9, -1, -1, 117 }, 616 - 225 },
        { { useSpeech }, { -1, -1, 9, -1 }, 616 - 441 + 108 },
        { { useScreenmode }, { -1, -1, -1, -1 }, 616 - 441 },
    };
    for (const TCase& c : cases) {
        TSettingsFixture store(c.use);
        TKVSoundDialogForm form(store.Settings);
        form.show();
        const auto frames = Frames(form);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i]->isVisible(), c.left[i] >= 0) << i;
            if (c.left[i] >= 0) {
                EXPECT_EQ(frames[i]->geometry(), QRect(c.left[i], 8, 104, 356)) << i;
            }
        }
        EXPECT_EQ(form.width(), c.width);
        // The buttons and the picture keep their distance from the right edge.
        EXPECT_EQ(form.width() - form.ButtonOK->geometry().left(), 616 - 468);
        EXPECT_EQ(form.width() - form.SoundDialogImage->geometry().left(), 616 - 446);
        EXPECT_TRUE(form.SoundFrameMusic->IsMusic());
        EXPECT_FALSE(form.SoundFrameSpeech->IsMusic());
        form.reject();
    }
}

// Volumes show in steps of 25 and come back rounded down; a kind that is off
// shows its volume on a disabled bar.
TEST_F(TKVSoundDialogTest, VolumesRoundToSteps)
{
    TSettingsFixture store(AllSounds);
    store.Settings.SetActionSoundsEnabled(true);
    store.Settings.SetActionVolume(255);
    store.Settings.SetRealSoundEnabled(true);
    store.Settings.SetRealSoundVolume(7);
    store.Settings.SetSpeechEnabled(false);
    store.Settings.SetSpeechVolume(110);
    store.Settings.SetMusicEnabled(true);
    store.Settings.SetMusicVolume(0);
    TKVSoundDialogForm form(store.Settings);
    form.show();
    EXPECT_EQ(form.SoundFrameAction->TrackBarVolume->value(), 10);
    EXPECT_EQ(form.SoundFrameRealSound->TrackBarVolume->value(), 0);
    EXPECT_EQ(form.SoundFrameMusic->TrackBarVolume->value(), 0);
    EXPECT_EQ(form.SoundFrameSpeech->TrackBarVolume->value(), 4);
    EXPECT_FALSE(form.SoundFrameSpeech->TrackBarVolume->isEnabled());
    EXPECT_FALSE(form.SoundFrameSpeech->LedEnabled->IsOn());
    EXPECT_TRUE(form.SoundFrameAction->LedEnabled->IsOn());

    form.StoreToSettings();
    EXPECT_EQ(store.Settings.ActionVolume(), 250);
    EXPECT_EQ(store.Settings.RealSoundVolume(), 0);
    EXPECT_EQ(store.Settings.MusicVolume(), 0);
    EXPECT_EQ(store.Settings.SpeechVolume(), 100);
    EXPECT_FALSE(store.Settings.SpeechEnabled());

    // Off and on again: a kind switched on at volume 0 gets 120 (step 4).
    QTest::mouseClick(form.SoundFrameRealSound->ButtonSoundEnabled, Qt::LeftButton);
    EXPECT_FALSE(form.SoundFrameRealSound->IsSoundEnabled());
    QTest::mouseClick(form.SoundFrameRealSound->ButtonSoundEnabled, Qt::LeftButton);
    EXPECT_TRUE(form.SoundFrameRealSound->IsSoundEnabled());
    EXPECT_EQ(form.SoundFrameRealSound->GetVolume(), 100);
    form.StoreToSettings();
    EXPECT_EQ(store.Settings.RealSoundVolume(), 100);
    EXPECT_TRUE(store.Settings.RealSoundEnabled());
    form.reject();
}

// OK keeps the values in the settings, Save also writes them to the store,
// Cancel changes nothing; Execute always answers true.
TEST_F(TKVSoundDialogTest, OkSaveAndCancel)
{
    TSettingsFixture store({ useActionSound, useMusic });
    store.Settings.SetActionSoundsEnabled(true);
    store.Settings.SetActionVolume(250);
    store.Settings.SetMusicEnabled(false);
    // The default music volume is the system's; switching music on from
    // volume 0 must give the middle of the bar, whatever the system says.
    store.Settings.SetMusicVolume(0);
    TKVSoundDialog dialog;

    WhenShown<TKVSoundDialogForm>([](TKVSoundDialogForm& form) {
        form.SoundFrameAction->SetVolume(50);
        QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(dialog.Execute(store.Settings));
    EXPECT_EQ(store.Settings.ActionVolume(), 250);

    WhenShown<TKVSoundDialogForm>([](TKVSoundDialogForm& form) {
        form.SoundFrameAction->SetVolume(50);
        QTest::mouseClick(form.SoundFrameMusic->ButtonSoundEnabled, Qt::LeftButton);
        QTest::mouseClick(form.ButtonSave, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        form.SoundFrameAction->SetVolume(200);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Execute(store.Settings));
    const auto check = [](TKVProgramSettings& settings) {
        EXPECT_EQ(settings.ActionVolume(), 50);
        EXPECT_TRUE(settings.MusicEnabled());
        EXPECT_EQ(settings.MusicVolume(), 100);
    };
    check(store.Settings);
    check(*store.ReadBack());

    WhenShown<TKVSoundDialogForm>([](TKVSoundDialogForm& form) {
        form.SoundFrameAction->SetVolume(175);
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    });
    EXPECT_TRUE(dialog.Execute(store.Settings));
    EXPECT_EQ(store.Settings.ActionVolume(), 175);
    EXPECT_EQ(store.ReadBack()->ActionVolume(), 50);
}

// A test button works only with a sample: none named, or one the archive
// does not hold, leaves it disabled.
TEST_F(TKVSoundDialogPlayTest, TestButtonNeedsASample)
{
    Store.Settings.SetSpeechEnabled(true);
    Store.Settings.SetRealSoundEnabled(true);
    Form->LoadFromSettings();
    EXPECT_TRUE(Form->SoundFrameAction->ButtonTest->isEnabled());
    EXPECT_TRUE(Form->SoundFrameMusic->ButtonTest->isEnabled());
    EXPECT_FALSE(Form->SoundFrameRealSound->ButtonTest->isEnabled());
    EXPECT_FALSE(Form->SoundFrameSpeech->ButtonTest->isEnabled());
    Form->SoundFrameAction->SetSoundEnabled(false);
    EXPECT_FALSE(Form->SoundFrameAction->ButtonTest->isEnabled());
}

// One test at a time: starting the action test stops the music test first.
// The button shows "stop" while its test runs and stops it when pressed.
TEST_F(TKVSoundDialogPlayTest, OneTestAtATime)
{
    TSoundFrame& music = *Form->SoundFrameMusic;
    TSoundFrame& action = *Form->SoundFrameAction;
    QTest::mouseClick(music.ButtonTest, Qt::LeftButton);
    EXPECT_TRUE(music.Testing());
    EXPECT_EQ(music.KVMusicPlayer->State(), TKVMusicClipState::mcsPlaying);
    EXPECT_EQ(music.ButtonTest->text(), "stop");

    QTest::mouseClick(action.ButtonTest, Qt::LeftButton);
    EXPECT_FALSE(music.Testing());
    EXPECT_NE(music.KVMusicPlayer->State(), TKVMusicClipState::mcsPlaying);
    EXPECT_FALSE(music.TimerMusic->Enabled());
    EXPECT_EQ(music.ButtonTest->text(), "test");
    EXPECT_TRUE(action.Testing());
    EXPECT_EQ(action.KVAudioClip1->State(), TKVAudioClipState::acsPlaying);

    QTest::mouseClick(action.ButtonTest, Qt::LeftButton);
    EXPECT_FALSE(action.Testing());
    EXPECT_EQ(action.ButtonTest->text(), "test");
    EXPECT_NE(action.KVAudioClip1->State(), TKVAudioClipState::acsPlaying);
}

// Switching a kind off during its test stops the sound and empties the bar.
TEST_F(TKVSoundDialogPlayTest, SwitchingOffStopsTheTest)
{
    TSoundFrame& action = *Form->SoundFrameAction;
    QTest::mouseClick(action.ButtonTest, Qt::LeftButton);
    ASSERT_EQ(action.KVAudioClip1->State(), TKVAudioClipState::acsPlaying);
    QTest::mouseClick(action.ButtonSoundEnabled, Qt::LeftButton);
    EXPECT_NE(action.KVAudioClip1->State(), TKVAudioClipState::acsPlaying);
    EXPECT_EQ(action.TrackBarVolume->value(), 0);
    EXPECT_FALSE(action.TrackBarVolume->isEnabled());
    EXPECT_FALSE(action.LedEnabled->IsOn());
    EXPECT_FALSE(action.Testing());
    EXPECT_EQ(action.ButtonTest->text(), "test");
}

// A music test ends by itself: its timer runs for 15 seconds (shortened here
// on the real event loop) and then stops the test.
TEST_F(TKVSoundDialogPlayTest, MusicTestStopsByItself)
{
    TSoundFrame& music = *Form->SoundFrameMusic;
    QTest::mouseClick(music.ButtonTest, Qt::LeftButton);
    ASSERT_TRUE(music.Testing());
    EXPECT_EQ(music.TimerMusic->Interval(), 15000);
    EXPECT_TRUE(music.TimerMusic->Enabled());
    music.TimerMusic->SetInterval(150);
    EXPECT_TRUE(WaitUntil([&] { return !music.Testing(); }, 5000));
    EXPECT_EQ(music.ButtonTest->text(), "test");
    EXPECT_NE(music.KVMusicPlayer->State(), TKVMusicClipState::mcsPlaying);
}

// An action sample that ends gives the button its caption back; the dialog
// closing stops a running test.
TEST_F(TKVSoundDialogPlayTest, EndOfSampleAndClosingEndTheTest)
{
    TSoundFrame& action = *Form->SoundFrameAction;
    QTest::mouseClick(action.ButtonTest, Qt::LeftButton);
    ASSERT_EQ(action.ButtonTest->text(), "stop");
    action.KVAudioClip1->SetPosition(2900);
    EXPECT_TRUE(WaitUntil([&] { return action.ButtonTest->text() == "test"; }, 5000));

    QTest::mouseClick(Form->SoundFrameMusic->ButtonTest, Qt::LeftButton);
    ASSERT_TRUE(Form->SoundFrameMusic->Testing());
    Form->reject();
    EXPECT_FALSE(Form->SoundFrameMusic->Testing());
    EXPECT_NE(Form->SoundFrameMusic->KVMusicPlayer->State(), TKVMusicClipState::mcsPlaying);
}

// Pictures of the dialog in the three languages with the shipped texts.
TEST_F(TKVSoundDialogTest, ScreenshotsInEveryLanguage)
{
    if (!DialogTest::LoadShippedDictionaries())
        GTEST_SKIP() << "the data build has not made the dictionaries";
    TSettingsFixture store(AllSounds);
    store.Settings.SetActionSoundsEnabled(true);
    store.Settings.SetActionVolume(200);
    store.Settings.SetSpeechEnabled(true);
    store.Settings.SetSpeechVolume(100);
    for (const TProgramLanguages::TLanguage& shipped : TProgramLanguages::All()) {
        const QString& language = shipped.Name;
        TProgramDictionaries::Instance().SelectLanguage(language);
        TKVSoundDialogForm form(store.Settings);
        form.SetPicture(DialogTest::ShippedPicture("Luistermannetje.bmp"));
        form.show();
        EXPECT_EQ(DialogTest::ClippedTexts(&form), "") << language.toStdString();
        DialogTest::SaveScreenshot(form, "sound-" + language);
        form.reject();
    }
}
