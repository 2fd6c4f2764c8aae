// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's pointer cursors in the application's cursor table: three
// pointer shapes that F2 cycles through, and the hand, refusing hand,
// wait-mouse, hammer and brush. Their pictures come from the shared resource
// archive; without it Qt's standard shapes stand in.

#include <QCursor>
#include <QString>
#include <optional>

// Cursor numbers as forms and sprites store them.
inline constexpr int crPointer1 = 1;
inline constexpr int crPointer2 = 2;
inline constexpr int crPointer3 = 3;
inline constexpr int crHand = 100;
inline constexpr int crHandNeen = 101;
inline constexpr int crWachtmuis = 102;
inline constexpr int crHamer = 103;
inline constexpr int crBorstel = 104;

class TKVCursors {
public:
    static inline const QString ArchiveName = QStringLiteral("P1Scenall.KRF");

    // Loads the eight cursors from the archive in ProgramFolder (found without
    // regard to letter case) into the application's cursor table.
    explicit TKVCursors(const QString& programFolder);
    TKVCursors(const TKVCursors&) = delete;
    TKVCursors& operator=(const TKVCursors&) = delete;

    // The one process-wide table: created at start-up (by default from the
    // executable's folder), freed at the end. Instance is nullptr while none exists.
    static TKVCursors& Create(const QString& programFolder = QString());
    static void Free();
    static TKVCursors* Instance();

    // The current pointer shape, 1 to 3 (3 at the start).
    int CurrentCursor() const { return m_currentCursor; }
    int HandCursor() const { return crHand; }
    // Moves to the next pointer shape: 3 -> 1 -> 2 -> 3. Returns the new number.
    int NextCursor();

    // How many of the eight came from the archive (the rest are stand-ins).
    int LoadedCount() const { return m_loadedCount; }

    // The resource name of a cursor number ("hand" for 100); empty for others.
    static QString ResourceName(int number);
    // Decodes a cursor picture with its hot spot (PNG text keys HotSpotX and
    // HotSpotY); nullopt when the bytes are no picture.
    static std::optional<QCursor> DecodeCursor(const QByteArray& png);
    // Qt's shape standing in for a cursor number.
    static QCursor StandInCursor(int number);

private:
    void Load(const QString& programFolder);

    int m_currentCursor = crPointer3;
    int m_loadedCount = 0;
};
