#pragma once

// The small map that tells the child which cells of a grid hold the right
// piece: a black board with one 15 x 15 square per cell, green for a right
// piece, red for a wrong one, left black for an empty cell.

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
    static constexpr TColor BoardColor = TColor(0x000000);

    // The map of a grid; State tells the state of cell k (1-based).
    static std::unique_ptr<TKVSpriteBitmap> Draw(
        const TPuzzleGeometry& geometry, const std::function<TCellState(int cell)>& state);
};
