// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One kind of sound in the sound setup form: a switch with its LED, a
// loudness bar of eleven steps (0 to 250 in steps of 25) and a test button
// that plays a sample at the chosen loudness. Music tests stop by themselves
// after 15 seconds.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QGroupBox;
class TComponent;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class TKVAudioClip;
class TKVMusicClip;
class TKVResourceHelper;
class TKVVolumeControl;
class TTimer;

// A small round lamp: lime when on, black when off.
class TSoundLed : public QWidget {
public:
    explicit TSoundLed(QWidget* parent = nullptr);
    bool IsOn() const { return m_on; }
    void SetOn(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
};

class TSoundFrame : public QWidget {
public:
    static constexpr int FrameWidth = 104;
    static constexpr int FrameHeight = 356;
    static constexpr int VolumeStep = 25;
    static constexpr int MaxVolume = 250;
    // The volume a kind gets when it is switched on at volume 0.
    static constexpr int SwitchOnVolume = 120;
    static constexpr int MusicTestMilliseconds = 15000;

    explicit TSoundFrame(QWidget* parent = nullptr);
    ~TSoundFrame() override;

    // The title ("action", "sound", ...) as a source text, and the clip's tag
    // (1 action, 2 real sound, 3 speech, 4 music).
    void SetKind(const QString& title, int tag);
    bool IsMusic() const { return m_isMusic; }
    void SetIsMusic(bool isMusic) { m_isMusic = isMusic; }
    bool Testing() const { return m_testing; }

    // Gives the frame its test sample (empty name: none) from Helper.
    void SetSample(TKVResourceHelper* helper, const QString& name);

    bool IsSoundEnabled() const;
    void SetSoundEnabled(bool flag);
    // 0..250 in steps of 25.
    int GetVolume() const;
    void SetVolume(int volume);
    void StopTest();

    // Asked before a test starts, to stop the tests of every frame.
    std::function<void()> OnStopAllTests;

    QGroupBox* GroupBoxSound = nullptr;
    QLabel* SoundLabel = nullptr;
    TSoundLed* LedEnabled = nullptr;
    QToolButton* ButtonSoundEnabled = nullptr;
    QSlider* TrackBarVolume = nullptr;
    QPushButton* ButtonTest = nullptr;
    TKVVolumeControl* KVVolumeControl1 = nullptr;
    TKVAudioClip* KVAudioClip1 = nullptr;
    TKVMusicClip* KVMusicPlayer = nullptr;
    TTimer* TimerMusic = nullptr;

private:
    bool SampleAvailable() const;
    bool ClipBusy() const;
    void ButtonSoundEnabledClick();
    void ButtonTestClick();
    void TrackBarVolumeChange(int position);
    void SetTestCaption(const QString& source);
    int Output() const;

public:
    // Shows the test caption in the current language again.
    void TranslateTestCaption();

private:
    // Owns the frame's clips, volume control and timer.
    std::unique_ptr<TComponent> m_components;
    QString m_testCaption;

    bool m_isMusic = false;
    bool m_testing = false;
};
