// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/jumping_puzzle/TKangaroo.h"

#include "sprites/TKVSprite.h"

TKangaroo::TKangaroo(TKVSprite& sprite)
    : m_sprite(sprite)
{
    // m_facingPlay starts false, so this single turn makes it true; the image as loaded counts as
    // facing help.
    Turn();
}

void TKangaroo::Turn()
{
    // Mirrored in place: the kangaroo turns round where it stands.
    m_sprite.Mirror(true);
    m_facingPlay = !m_facingPlay;
}

void TKangaroo::TurnToPlay()
{
    if (!m_facingPlay)
        Turn();
}

void TKangaroo::TurnToHelp()
{
    if (m_facingPlay)
        Turn();
}

// Both result colours are changed back because the last answer may have been either; a coat that
// is already brown stays so.
void TKangaroo::Restore()
{
    TurnToPlay();
    m_sprite.ReplaceColor(Red, Coat);
    m_sprite.ReplaceColor(Green, Coat);
}

void TKangaroo::ShowRight() { m_sprite.ReplaceColor(Coat, Green); }

void TKangaroo::ShowWrong()
{
    TurnToPlay();
    m_sprite.ReplaceColor(Coat, Red);
}
