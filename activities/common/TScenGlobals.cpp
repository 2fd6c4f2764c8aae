/*
 * Holds the one instance of the pot, colour-point and counter values and turns a pot number into
 * its colour.
 */
#include "activities/common/TScenGlobals.h"

int PotCount = 0;
std::array<int, MaxPots + 1> PotColors {};
int CurrentPot = 1;
int PreviousPot = 1;
int ColorPointCount = 0;
TQuiloFile::TPoints ColorPoints {};
int ColoredCount = 0;
int HelpCount = 0;
uint64_t ExerciseStartTick = 0;

TColor PotColor(int pot)
{
    // Slot 0 exists in the array but is no pot, so 0 is refused like 13.
    if (pot < 1 || pot > MaxPots)
        return ColorTable[ColorTableSize];
    return TableColor(PotColors[size_t(pot)]);
}

void ResetScenGlobals()
{
    PotCount = 0;
    PotColors.fill(0);
    CurrentPot = 1;
    PreviousPot = 1;
    ColorPointCount = 0;
    ColorPoints = {};
    ColoredCount = 0;
    HelpCount = 0;
    ExerciseStartTick = 0;
}
