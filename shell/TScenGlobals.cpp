/*
 * Keeps the colour table and the state of the running exercise as globals. PotColor finds a pot's
 * colour number and passes it to TableColor; ResetScenGlobals returns everything but the constant
 * table to its starting values.
 */
#include "shell/TScenGlobals.h"

const std::array<TColor, ColorTableSize + 1> ColorTable { TColor(0x000000), TColor(0xFE3C00), TColor(0x00FEFE),
    TColor(0x0000FE), TColor(0x008E00), TColor(0x0096FE), TColor(0x005592), TColor(0xFEB238), TColor(0x00E700),
    TColor(0xC7C7FE), TColor(0xB6B6B6), TColor(0x808080), TColor(0xFFFFFF) };

int PotCount = 0;
std::array<int, MaxPots + 1> PotColors {};
int CurrentPot = 1;
int PreviousPot = 1;
int ColorPointCount = 0;
TQuiloFile::TPoints ColorPoints {};
int ColoredCount = 0;
int HelpCount = 0;
uint64_t ExerciseStartTick = 0;

TColor TableColor(int number)
{
    if (number < 1 || number > ColorTableSize)
        return ColorTable[ColorTableSize];
    return ColorTable[size_t(number)];
}

TColor PotColor(int pot)
{
    // The colour number 0 that a reset gives the pots is out of TableColor's range, so it yields
    // the last table entry.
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
