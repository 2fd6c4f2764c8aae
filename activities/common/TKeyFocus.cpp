// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TKeyFocus.h"

#include "activities/common/TScenPicture.h"
#include "controls/TKVFocusFrame.h"
#include "sprites/TKVBaseSpriteForm.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"

#include <memory>

// Shows the focus as a single sprite that is moved, shown and hidden as the focus goes. ShowAround
// raises it, redraws its image when the size differs and then places it. m_around keeps the last
// rectangle, so a repeated call for the same place does no more than raise the sprite.
TKeyFocus::TKeyFocus(TKVBaseSpriteForm& form, int level)
{
    m_sprite = new TKVSpriteCreator(&form);
    m_sprite->SetName(QStringLiteral("key_focus"));
    m_sprite->SetLevel(level);
    m_sprite->Sprite()->SetAutoTransparent(false);
    // The ring shows; clicks go to what lies under it.
    m_sprite->SetSpriteEnabled(false);
    m_sprite->SetSpriteVisible(false);
}

void TKeyFocus::ShowAround(const QRect& around)
{
    // Sprites made or brought forward since (an activity's pictures come
    // after its keys) must not cover the ring.
    m_sprite->Sprite()->BringToFront();
    if (around == m_around && Visible())
        return;
    const QRect outer = TKVFocusFrame::Outer(around);
    // A move between two rectangles of the same size reuses the image and changes only the
    // position.
    if (around.size() != m_around.size() || !TScenPicture::Image(*m_sprite->Sprite())) {
        auto image = std::make_unique<TKVSpriteBitmap>();
        image->SetSize(outer.width(), outer.height(), clTransparentPixel);
        TKVFocusFrame::Rings(*image);
        TScenPicture::SetImage(*m_sprite->Sprite(), std::move(image));
    }
    m_around = around;
    m_sprite->Sprite()->MoveTo(outer.left(), outer.top());
    m_sprite->SetSpriteVisible(true);
}

void TKeyFocus::Hide()
{
    m_sprite->SetSpriteVisible(false);
    // This also resets the remembered size, so the next ShowAround of a rectangle that is not
    // empty draws its image anew.
    m_around = QRect();
}

bool TKeyFocus::Visible() const { return m_sprite->SpriteVisible(); }

QRect TKeyFocus::Around() const { return Visible() ? m_around : QRect(); }
