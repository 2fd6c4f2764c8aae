// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The paint pots of a colouring activity: which colours the child may paint
// with, the pot that is chosen and, once created, one sprite per pot, cloned
// from the form's master pot with its paint in the pot's colour, in two rows
// laid out by the activity. The chosen pot has a light rim, and the brush
// shows its colour. Clicks reach the form through the master pot's click
// handler, which every clone shares.

#include "platform/TColor.h"

#include <vector>

class TKVSprite;
class TScenFormQuilo;
class TSessionParams;

// Where the pots stand: pot j of a row (1-based) at x = Step * j + Offset,
// the first PerRow pots at FirstRowY and the rest at SecondRowY.
struct TPotLayout {
    int PerRow = 5;
    int Step = 75;
    int Offset = 50;
    int FirstRowY = 320;
    int SecondRowY = 400;
    // Where the brush that shows the chosen colour stands, and its level.
    int BrushTop = 337;
    int BrushLevel = 11;
};

class TPaintPots {
public:
    // The rim of the master pot's image, and the rims of an unselected and of
    // the selected pot; the paint colour that pots and brush are drawn in.
    static constexpr TColor Rim = TColor(0xB6B6B6);
    static constexpr TColor RimUnselected = TColor(0xA6A6A6);
    static constexpr TColor RimSelected = TColor(0xF0F0F0);
    static constexpr TColor Paint = TColor(0x0000FF);
    static constexpr int MaxPots = 12;

    // The ColorTable numbers of the pots a session offers: all ten with the
    // pictures' own colours (or without options), else those the teacher
    // switched on.
    static std::vector<int> SessionColours(const TSessionParams* options);

    // The session's pots, pot 1 chosen; no sprites yet.
    explicit TPaintPots(TScenFormQuilo& form);

    // Gives the pots these ColorTable numbers (at most twelve), before Create.
    void SetColours(std::vector<int> numbers);
    // Makes one sprite per pot from Master, chooses pot 1 and colours Brush with it.
    void Create(TKVSprite& master, TKVSprite& brush, TPotLayout layout = {});
    // A click on a pot: the choice sound plays and the pot is chosen.
    void PotClick(TKVSprite* sender);
    // The child chose Pot: it alone has the light rim and the brush takes its
    // colour.
    void Choose(int pot);
    // Shows the chosen pot as the selected one (a new exercise keeps the choice).
    void ShowSelection();
    void SetEnabled(bool enabled);

    int Count() const { return int(m_colours.size()); }
    int Current() const { return m_current; }
    // The ColorTable number of pot Pot (1-based), 0 outside the pots.
    int ColourNumber(int pot) const;
    // The colour of pot Pot; white outside the pots, so a damaged setting
    // never reads past a table.
    TColor Color(int pot) const;
    // The first pot whose colour is Color, 0 when no pot has it.
    int PotOfColor(TColor color) const;

    const std::vector<TKVSprite*>& Sprites() const { return m_pots; }
    // The sprite of pot Number (1-based), nullptr outside the pots.
    TKVSprite* Pot(int number) const;

private:
    void Highlight(int pot, bool selected);

    TScenFormQuilo& m_form;
    std::vector<int> m_colours;
    int m_current = 1;
    // The pot whose colour the brush shows.
    int m_previous = 1;
    TKVSprite* m_brush = nullptr;
    std::vector<TKVSprite*> m_pots;
};
