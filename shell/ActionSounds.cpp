// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ActionSounds.h"

#include "audio/TKVSoundArchivePlayer.h"
#include "settings/TKVProgramSettings.h"
#include "shell/TSession.h"

void SetUpActionSounds(TKVSoundArchivePlayer& player, const TSession& session)
{
    player.SetArchiveFileName(session.ExecDir.isEmpty() ? QString() : session.ExecDir + SoundArchiveName);
    player.SetPassphrase(session.SoundPassphrase.toLatin1());
    // Read at every sound: Alt+F10 and the sound dialog change them while a form is open.
    player.SetSoundSwitch([&session] {
        TKVSoundArchivePlayer::TSoundSwitch soundSwitch;
        const TKVProgramSettings* settings = session.ProgramSettings;
        soundSwitch.On = settings && settings->ActionSoundsEnabled() && session.SoundCardFound;
        if (settings)
            soundSwitch.Volume = settings->ActionVolume();
        return soundSwitch;
    });
}
