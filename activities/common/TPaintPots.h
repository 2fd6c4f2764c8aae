#pragma once

// The paint pots of a colouring activity: one sprite per pot of the form,
// cloned from the form's master pot with its paint in the pot's colour, in
// two rows of five. The selected pot (the form's CurrentPot) has a light rim,
// and the brush shows its colour. Clicks reach the form through the master
// pot's click handler, which every clone shares.

#include "platform/TColor.h"

#include <vector>

class TKVSprite;
class TScenFormQuilo;

class TPaintPots {
public:
    // The rim of the master pot's image, and the rims of an unselected and of
    // the selected pot; the paint colour that pots and brush are drawn in.
    static constexpr TColor Rim = TColor(0xB6B6B6);
    static constexpr TColor RimUnselected = TColor(0xA6A6A6);
    static constexpr TColor RimSelected = TColor(0xF0F0F0);
    static constexpr TColor Paint = TColor(0x0000FF);
    static constexpr int MaxPots = 10;

    TPaintPots(TScenFormQuilo& form, TKVSprite& master, TKVSprite& brush);

    // Makes the form's pots (at most ten), selects pot 1 and colours the
    // brush with it.
    void Create();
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
    std::vector<TKVSprite*> m_pots;
};
