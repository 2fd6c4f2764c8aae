// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kangaroo of the jumping puzzle, a second help switch: it faces one way
// while a click on it would show the picture again (help) and the other way
// while a click would hide the picture and let the child play. Its brown
// coat turns green on a right answer and red on a wrong one; the outline and
// the face stay black.

#include "platform/TColor.h"

class TKVSprite;

class TKangaroo {
public:
    static constexpr TColor Coat = TColor(0x005592); // brown, 0x925500 as RGB
    static constexpr TColor Green = TColor(0x008000);
    static constexpr TColor Red = TColor(0x0000FF);

    // Mirrors the sprite once, so it starts facing play.
    explicit TKangaroo(TKVSprite& sprite);

    bool FacingPlay() const { return m_facingPlay; }
    void TurnToPlay();
    void TurnToHelp();
    // Play goes on: facing play, and brown again after a right or wrong answer.
    void Restore();
    void ShowRight();
    // Turns to play, then red.
    void ShowWrong();

private:
    void Turn();

    TKVSprite& m_sprite;
    bool m_facingPlay = false;
};
