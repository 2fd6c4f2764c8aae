// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's action sounds, as the main menu and the activity forms play
// them: the sound archive beside the program, its passphrase, and the user's
// sound switch and volume (on only when a sound device was found).

#include <QString>

class TKVSoundArchivePlayer;
class TSession;

// The archive of the sounds, beside the program (names match without regard
// to case).
inline const QString SoundArchiveName = QStringLiteral("P1Sound.krf");

// Points Player at the program's sound archive and the user's sound settings
// of Session, which must outlive the player.
void SetUpActionSounds(TKVSoundArchivePlayer& player, const TSession& session);
