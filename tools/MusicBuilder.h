// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Composes the program's music: a cheerful, quiet tune in C major that loops
// in about a minute, as a four-channel ProTracker module whose instruments
// (a marimba melody, broken chords, a round bass and soft drums) are
// synthesised here. The same code always gives the same bytes.

#include <QByteArray>
#include <QString>

class MusicBuilder {
public:
    // The archive entry of the sound setup's music sample.
    static QString EntryName() { return QStringLiteral("TestMusic.mod"); }
    static constexpr double MinSeconds = 55.0;
    static constexpr double MaxSeconds = 70.0;

    // The module's bytes, checked by loading them back into the player
    // library: raises EInvalidFormat when they do not load or the tune's
    // length falls outside MinSeconds..MaxSeconds.
    static QByteArray BuildTune();
    // How long one pass of a module lasts, by the player library; raises
    // EInvalidFormat when the bytes are no module it reads.
    static double ModuleSeconds(const QByteArray& module);
};
