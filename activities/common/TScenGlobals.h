#pragma once

// The values every activity form shares while an activity runs: the paint pots of the session, the colour points of the
// current picture and the counters of the current exercise. One instance each,
// written by the activity base form and the activities.

#include "data/TColorTable.h"
#include "data/TQuiloFiles.h"
#include "platform/TColor.h"

#include <array>
#include <cstdint>

// The paint pots of the running activity, 1-based: PotColors[i] is the
// ColorTable number of pot i.
inline constexpr int MaxPots = 12;
extern int PotCount;
extern std::array<int, MaxPots + 1> PotColors;
// The selected pot and the pot whose colour the brush shows.
extern int CurrentPot;
extern int PreviousPot;

// The colour points of the current picture.
extern int ColorPointCount;
extern TQuiloFile::TPoints ColorPoints;

// Regions the child has coloured, help uses, and the tick at which the
// exercise was generated (a 64-bit tick that never wraps).
extern int ColoredCount;
extern int HelpCount;
extern uint64_t ExerciseStartTick;

// The colour of pot Pot (ColorTable[PotColors[Pot]]); white for a pot number
// or colour number out of range, so a damaged setting never reads past a table.
TColor PotColor(int pot);
// Puts every shared value back to its starting state (tests, a new form).
void ResetScenGlobals();
