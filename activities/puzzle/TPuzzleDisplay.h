// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the puzzle forms show alike beyond the pieces: the model framed for
// cutting, and a grid's indicator map centred under the frame that holds the
// grid.

#include <memory>

class TKVSprite;
class TKVSpriteBitmap;
class TPuzzleBoard;
struct TPuzzleGeometry;

class TPuzzleDisplay {
public:
    // Enlarges the model's picture by one pixel each way and draws the black
    // line along its edge, so that the last column and row of pieces have
    // their closing line.
    static void FrameModel(TKVSprite& model);
    // The map of the grid whose cell 1 is snap point FirstPoint.
    static std::unique_ptr<TKVSpriteBitmap> DrawIndicator(
        const TPuzzleBoard& board, const TPuzzleGeometry& geometry, int firstPoint);
    // Draws the map of the grid whose cell 1 is snap point FirstPoint into
    // Indicator, centred under a frame at FrameLeft of FrameWidth, and shows it.
    static void ShowIndicator(TKVSprite& indicator, const TPuzzleBoard& board, const TPuzzleGeometry& geometry,
        int firstPoint, int frameLeft, int frameWidth);
};
