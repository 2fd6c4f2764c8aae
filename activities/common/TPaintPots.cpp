/*
 * Builds a row or two of clickable paint pots and keeps the selected pot, its rim and the brush
 * colour in step. Create must run first, since the other methods work on the sprites it stores.
 * Selection lives in the form as CurrentPot and PreviousPot, so that ShowSelection can redraw the
 * rims from it later.
 */
#include "activities/common/TPaintPots.h"

#include "activities/common/TScenFormQuilo.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

TPaintPots::TPaintPots(TScenFormQuilo& form, TKVSprite& master, TKVSprite& brush, TPotLayout layout)
    : m_form(form)
    , m_master(master)
    , m_brush(brush)
    , m_layout(layout)
{
}

void TPaintPots::Create()
{
    // The rim is changed on the master before cloning, so the clones start out unselected and
    // Highlight finds the colour it looks for.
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
            // With the default layout pot 6 gets column 1 again, so it stands at x = 75 * 1 + 50 =
            // 125 in the second row.
            const int column = (i - 1) % m_layout.PerRow + 1;
            pot->MoveTo(m_layout.Step * column + m_layout.Offset,
                i <= m_layout.PerRow ? m_layout.FirstRowY : m_layout.SecondRowY);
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
    // The brush is recoloured from the colour it has now, so PreviousPot must name the pot whose
    // paint it carries.
    m_brush.ReplaceColor(m_form.PotColor(m_form.PreviousPot), m_form.PotColor(pot));
    m_form.PreviousPot = pot;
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
    // A rim that already has the wanted colour is left as it is, and a number outside the pots is
    // ignored.
    if (TKVSprite* sprite = Pot(pot))
        sprite->ReplaceColor(selected ? RimUnselected : RimSelected, selected ? RimSelected : RimUnselected);
}
