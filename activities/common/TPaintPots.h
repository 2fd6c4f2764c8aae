#pragma once

// The paint pots of a colouring activity: one sprite per pot of the form,
// cloned from the form's master pot with its paint in the pot's colour, in
// two rows laid out by the activity. The selected pot (the form's CurrentPot) has a light rim,
// and the brush shows its colour. Clicks reach the form through the master
// pot's click handler, which every clone shares.

#include "platform/TColor.h"

#include <vector>

class TKVSprite;
class TScenFormQuilo;

// Where the pots stand: pot j of a row (1-based) at x = Step * j + Offset,
// the first PerRow pots at FirstRowY and the rest at SecondRowY.
struct TPotLayout {
    int PerRow = 5;
    int Step = 75;
    int Offset = 50;
    int FirstRowY = 320;
    int SecondRowY = 400;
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

    TPaintPots(TScenFormQuilo& form, TKVSprite& master, TKVSprite& brush, TPotLayout layout = {});

    // Makes the form's pots (at most twelve), selects pot 1 and colours the
    // brush with it.
    void Create();
    // A click on a pot: the choice sound plays and the pot is chosen.
    void PotClick(TKVSprite* sender);
    // The child chose Pot: it alone has the light rim and the brush takes its
    // colour.
    void Choose(int pot);
    // Shows the form's CurrentPot as the selected one (a new exercise keeps
    // the selection).
    void ShowSelection();
    void SetEnabled(bool enabled);

    const std::vector<TKVSprite*>& Sprites() const { return m_pots; }
    // Pot Number (1-based), nullptr outside the pots.
    TKVSprite* Pot(int number) const;
    // The first pot whose colour is Color, 0 when no pot has it.
    int PotOfColor(TColor color) const;

private:
    void Highlight(int pot, bool selected);

    TScenFormQuilo& m_form;
    TKVSprite& m_master;
    TKVSprite& m_brush;
    const TPotLayout m_layout;
    std::vector<TKVSprite*> m_pots;
};
