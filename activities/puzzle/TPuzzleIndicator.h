// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small map that tells the child which cells of a grid hold the right
// piece: black lines around one 15 x 15 square per cell, green for a right
// piece, red for a wrong one, grey for an empty cell. Grey and not black, so
// that a map of empty cells reads as a small empty grid, not a dark box.

#include "platform/TColor.h"

#include <functional>
#include <memory>

class TKVSpriteBitmap;
struct TPuzzleGeometry;

class TPuzzleIndicator {
public:
    enum TCellState { csEmpty, csRight, csWrong };
    static constexpr int Pitch = 16;
    static constexpr TColor RightColor = TColor(0x008000);
    static constexpr TColor WrongColor = TColor(0x0000FF);
    static constexpr TColor LineColor = TColor(0x000000);
    static constexpr TColor EmptyColor = TColor(0x8F8F8F);

    // The map of a grid; State tells the state of cell k (1-based).
    static std::unique_ptr<TKVSpriteBitmap> Draw(
        const TPuzzleGeometry& geometry, const std::function<TCellState(int cell)>& state);
};
