// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One finished exercise as the record keeps it: written once when the
// exercise ends (solved, left with Esc, or the program closed).

#include <QDateTime>
#include <QString>
#include <cstdint>

struct TExerciseRecord {
    // Made when the exercise ends, so a row sent to the server twice counts once.
    QString Id;
    QDateTime Ended;
    // The child's id in the store's list of children (TChild::Id).
    QString ChildId;
    // 1 to 8, the activity's number on the menu.
    int Activity = 0;
    // The picture's name in the pictures archive.
    QString Picture;
    // "4x5" for a puzzle, empty for the other activities.
    QString PuzzleSize;
    int64_t Milliseconds = 0;
    int WrongTries = 0;
    int HelpUsed = 0;
    bool Mirror = false;
    bool Zoom = false;
    bool Solved = false;

    bool operator==(const TExerciseRecord&) const = default;
};
