#include "shell/ActionSounds.h"

#include "audio/TKVSoundArchivePlayer.h"
#include "settings/TKVProgramSettings.h"
#include "shell/ShellGlobals.h"

void SetUpActionSounds(TKVSoundArchivePlayer& player)
{
    player.SetArchiveFileName(ExecDir.isEmpty() ? QString() : ExecDir + SoundArchiveName);
    player.SetPassphrase(SoundPassphrase.toLatin1());
    // Read at every sound: Alt+F10 and the sound dialog change them while a form is open.
    player.SetSoundSwitch([] {
        TKVSoundArchivePlayer::TSoundSwitch soundSwitch;
        soundSwitch.On = ProgramSettings && ProgramSettings->ActionSoundsEnabled() && SoundCardFound;
        if (ProgramSettings)
            soundSwitch.Volume = ProgramSettings->ActionVolume();
        return soundSwitch;
    });
}
