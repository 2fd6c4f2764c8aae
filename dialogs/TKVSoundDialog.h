// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sound setup dialog as a component: the teacher switches each kind of
// sound on or off, sets its loudness and tries a sample of it. Execute builds
// the form over the program settings and frees it again.

#include "platform/TComponent.h"

#include <QString>

class TKVProgramSettings;
class TKVResourceHelper;
class TKVSoundDialogForm;

class TKVSoundDialog : public TComponent {
public:
    explicit TKVSoundDialog(TComponent* owner = nullptr);
    ~TKVSoundDialog() override;

    TKVResourceHelper* PictureResourceHelper() const { return m_pictureResourceHelper; }
    void SetPictureResourceHelper(TKVResourceHelper* helper) { m_pictureResourceHelper = helper; }
    const QString& PictureFileName() const { return m_pictureFileName; }
    void SetPictureFileName(const QString& name) { m_pictureFileName = name; }
    TKVResourceHelper* SoundResourceHelper() const { return m_soundResourceHelper; }
    void SetSoundResourceHelper(TKVResourceHelper* helper) { m_soundResourceHelper = helper; }

    // Names of the test samples in the sound archive; empty means none.
    const QString& SoundActionSample() const { return m_soundActionSample; }
    void SetSoundActionSample(const QString& name) { m_soundActionSample = name; }
    const QString& SoundRealSample() const { return m_soundRealSample; }
    void SetSoundRealSample(const QString& name) { m_soundRealSample = name; }
    const QString& SoundSpeechSample() const { return m_soundSpeechSample; }
    void SetSoundSpeechSample(const QString& name) { m_soundSpeechSample = name; }
    const QString& SoundMusicSample() const { return m_soundMusicSample; }
    void SetSoundMusicSample(const QString& name) { m_soundMusicSample = name; }

    // Shows the dialog modally over the host. OK and Save store the values in
    // Settings (Save also in the settings store); Cancel leaves them. Always
    // true. A picture that cannot be read leaves the picture area empty.
    bool Execute(TKVProgramSettings& settings);

    // The form while Execute shows it, otherwise nullptr.
    TKVSoundDialogForm* Form() const { return m_form; }

private:
    TKVResourceHelper* m_pictureResourceHelper = nullptr;
    QString m_pictureFileName;
    TKVResourceHelper* m_soundResourceHelper = nullptr;
    QString m_soundActionSample;
    QString m_soundRealSample;
    QString m_soundSpeechSample;
    QString m_soundMusicSample;
    TKVSoundDialogForm* m_form = nullptr;
};
