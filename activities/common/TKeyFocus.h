// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The keyboard's focus on a sprite form: the rings of TKVFocusFrame in a
// sprite above what the activity shows, round the rectangle the keys act on.

#include <QRect>

class TKVBaseSpriteForm;
class TKVSpriteCreator;

class TKeyFocus {
public:
    // Level puts the ring over the pieces, pots and pictures it marks.
    TKeyFocus(TKVBaseSpriteForm& form, int level);
    TKeyFocus(const TKeyFocus&) = delete;
    TKeyFocus& operator=(const TKeyFocus&) = delete;

    // Shows the ring round Around, in front of every sprite of its surface.
    void ShowAround(const QRect& around);
    void Hide();
    bool Visible() const;
    // What the ring marks; empty while hidden.
    QRect Around() const;
    TKVSpriteCreator* Sprite() const { return m_sprite; }

private:
    TKVSpriteCreator* m_sprite = nullptr;
    QRect m_around;
};
