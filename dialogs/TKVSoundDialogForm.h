// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sound setup form: one frame per kind of sound the program uses (action
// sounds, real sounds, speech, music), each with its switch, loudness and a
// test sample, beside a picture and the OK, Save and Cancel buttons.

#include "dialogs/TKVDialog.h"

#include <QImage>
#include <QString>
#include <array>

class QLabel;
class QPushButton;
class TFormTranslator;
class TKVProgramSettings;
class TKVResourceHelper;
class TSoundFrame;

class TKVSoundDialogForm : public TKVDialog {
public:
    static constexpr int DesignWidth = 616;
    static constexpr int DesignHeight = 369;

    // Shows a frame for each kind of sound among the settings' used settings.
    explicit TKVSoundDialogForm(TKVProgramSettings& settings, QWidget* parent = nullptr);
    ~TKVSoundDialogForm() override;

    TKVProgramSettings& Settings() const { return m_settings; }

    // Where the test samples come from, and their names (empty: no sample).
    void SetSoundResourceHelper(TKVResourceHelper* helper) { m_soundResourceHelper = helper; }
    void SetSamples(const QString& action, const QString& realSound, const QString& speech, const QString& music);
    // The picture in the top right corner (a null image leaves it empty).
    void SetPicture(const QImage& picture);

    void LoadFromSettings();
    void StoreToSettings();
    void StopAllTests();

    QLabel* SoundDialogImage = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    TSoundFrame* SoundFrameAction = nullptr;
    TSoundFrame* SoundFrameRealSound = nullptr;
    TSoundFrame* SoundFrameSpeech = nullptr;
    TSoundFrame* SoundFrameMusic = nullptr;

    void done(int result) override;

protected:
    void FormShow() override;

private:
    void FormActivate();
    void ButtonOKClick();
    void ButtonSaveClick();
    std::array<TSoundFrame*, 4> Frames() const;

    TKVProgramSettings& m_settings;
    TFormTranslator* m_translator = nullptr;
    TKVResourceHelper* m_soundResourceHelper = nullptr;
    std::array<QString, 4> m_samples;
    bool m_activated = false;
};
