#include "activities/common/TPaintPots.h"

#include "activities/common/TScenFormQuilo.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

namespace {

constexpr int PotsPerRow = 5;
constexpr int FirstRowY = 320;
constexpr int SecondRowY = 400;

}

TPaintPots::TPaintPots(TScenFormQuilo& form, TKVSprite& master, TKVSprite& brush)
    : m_form(form)
    , m_master(master)
    , m_brush(brush)
{
}

void TPaintPots::Create()
{
    m_master.ReplaceColor(Rim, RimUnselected);
    m_form.PreviousPot = 1;
    {
        TKVUpdateScope update(*m_form.TheSpriteControl->Surface(1));
        for (int i = 1; i <= std::min(m_form.PotCount, MaxPots); ++i) {
            auto* pot = new TKVSprite(&m_master, 0, 0);
            pot->ReplaceColor(Paint, m_form.PotColor(i));
            pot->SetVisible(true);
            pot->SetEnabled(true);
            pot->SetChildDrag(false);
            pot->SetAutoMouse(false);
            pot->SetAutoTransparent(true);
            pot->SetOpacity(255);
            pot->Tag = i;
            const int column = (i - 1) % PotsPerRow + 1;
            pot->MoveTo(75 * column + 50, i <= PotsPerRow ? FirstRowY : SecondRowY);
            m_pots.push_back(pot);
        }
    }
    m_form.CurrentPot = 1;
    Highlight(1, true);
    m_brush.ReplaceColor(Paint, m_form.PotColor(1));
}

void TPaintPots::Choose(int pot)
{
    TKVUpdateScope update(*m_form.TheSpriteControl->Surface(1));
    for (int i = 1; i <= int(m_pots.size()); ++i)
        Highlight(i, false);
    m_form.CurrentPot = pot;
    Highlight(pot, true);
    m_brush.ReplaceColor(m_form.PotColor(m_form.PreviousPot), m_form.PotColor(pot));
    m_form.PreviousPot = pot;
}

void TPaintPots::ShowSelection()
{
    for (int i = 1; i <= int(m_pots.size()); ++i)
        Highlight(i, false);
    Highlight(m_form.CurrentPot, true);
}

void TPaintPots::SetEnabled(bool enabled)
{
    for (TKVSprite* pot : m_pots)
        pot->SetEnabled(enabled);
}

TKVSprite* TPaintPots::Pot(int number) const
{
    if (number < 1 || number > int(m_pots.size()))
        return nullptr;
    return m_pots[size_t(number - 1)];
}

int TPaintPots::PotOfColor(TColor color) const
{
    for (int i = 1; i <= int(m_pots.size()); ++i)
        if (m_form.PotColor(i) == color)
            return i;
    return 0;
}

void TPaintPots::Highlight(int pot, bool selected)
{
    if (TKVSprite* sprite = Pot(pot))
        sprite->ReplaceColor(selected ? RimUnselected : RimSelected, selected ? RimSelected : RimUnselected);
}
