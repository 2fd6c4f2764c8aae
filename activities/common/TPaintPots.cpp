// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TPaintPots.h"

#include "activities/common/TScenFormQuilo.h"
#include "data/TColorTable.h"
#include "data/TSessionParams.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

// Keeps a numbered set of paint pots, their sprites and a brush in step by swapping one colour for
// another in their images. The constructor takes its colour numbers from the session, SetColours
// may replace them, and Create then makes one sprite for each number. PotClick goes through
// Choose, which moves the light rim and recolours the brush. Pots are counted from 1, while the
// vectors behind them are counted from 0.
std::vector<int> TPaintPots::SessionColours(const TSessionParams* options)
{
    std::vector<int> colours;
    for (int i = 1; i <= TSessionParams::PaintColourCount; ++i)
        if (!options || options->opt_picturecolors || options->ColorSwitch(i))
            colours.push_back(i);
    return colours;
}

TPaintPots::TPaintPots(TScenFormQuilo& form)
    : m_form(form)
    , m_colours(SessionColours(form.Session().SessionParams.get()))
{
}

void TPaintPots::SetColours(std::vector<int> numbers)
{
    if (numbers.size() > size_t(MaxPots))
        numbers.resize(size_t(MaxPots));
    m_colours = std::move(numbers);
}

void TPaintPots::Create(TKVSprite& master, TKVSprite& brush, TPotLayout layout)
{
    m_brush = &brush;
    // Changed before the cloning, so that the pots start with the rim colour that Highlight looks
    // for when it selects one.
    master.ReplaceColor(Rim, RimUnselected);
    m_previous = 1;
    {
        TKVUpdateScope update(*m_form.TheSpriteControl->Surface(1));
        for (int i = 1; i <= Count(); ++i) {
            auto* pot = new TKVSprite(&master, 0, 0);
            pot->ReplaceColor(Paint, Color(i));
            pot->SetVisible(true);
            pot->SetEnabled(true);
            pot->SetChildDrag(false);
            pot->SetAutoMouse(false);
            pot->SetAutoTransparent(true);
            pot->SetOpacity(255);
            pot->Tag = i;
            // With the default layout pot 5 is in column 5, at x = 425 and y = 320; pot 6 starts
            // again in column 1, at x = 125 and y = 400.
            const int column = (i - 1) % layout.PerRow + 1;
            pot->MoveTo(
                layout.Step * column + layout.Offset, i <= layout.PerRow ? layout.FirstRowY : layout.SecondRowY);
            m_pots.push_back(pot);
        }
    }
    m_current = 1;
    Highlight(1, true);
    brush.ReplaceColor(Paint, Color(1));
}

void TPaintPots::Choose(int pot)
{
    TKVUpdateScope update(*m_form.TheSpriteControl->Surface(1));
    for (int i = 1; i <= int(m_pots.size()); ++i)
        Highlight(i, false);
    m_current = pot;
    Highlight(pot, true);
    // The brush still shows the colour of m_previous, and that is the colour to replace, so
    // m_previous may only change after this.
    if (m_brush)
        m_brush->ReplaceColor(Color(m_previous), Color(pot));
    m_previous = pot;
}

void TPaintPots::PotClick(TKVSprite* sender)
{
    if (!sender)
        return;
    m_form.PlayActionSound(QStringLiteral("single.wav"));
    Choose(int(sender->Tag));
}

void TPaintPots::ShowSelection()
{
    for (int i = 1; i <= int(m_pots.size()); ++i)
        Highlight(i, false);
    Highlight(m_current, true);
}

void TPaintPots::SetEnabled(bool enabled)
{
    for (TKVSprite* pot : m_pots)
        pot->SetEnabled(enabled);
}

int TPaintPots::ColourNumber(int pot) const { return pot >= 1 && pot <= Count() ? m_colours[size_t(pot - 1)] : 0; }

TColor TPaintPots::Color(int pot) const { return TableColor(ColourNumber(pot)); }

TKVSprite* TPaintPots::Pot(int number) const
{
    if (number < 1 || number > int(m_pots.size()))
        return nullptr;
    return m_pots[size_t(number - 1)];
}

int TPaintPots::PotOfColor(TColor color) const
{
    // Counts the sprites and not the colours, so the answer is 0 until Create has run.
    for (int i = 1; i <= int(m_pots.size()); ++i)
        if (Color(i) == color)
            return i;
    return 0;
}

void TPaintPots::Highlight(int pot, bool selected)
{
    if (TKVSprite* sprite = Pot(pot))
        sprite->ReplaceColor(selected ? RimUnselected : RimSelected, selected ? RimSelected : RimUnselected);
}
