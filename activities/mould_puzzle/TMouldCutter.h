// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cuts jigsaw pieces out of a picture by a mould: a drawing of the picture's
// size whose black lines split it into one closed region per cell. A piece
// shows the picture inside its region, a black outline along the cut and,
// just inside the outline, a one-pixel rim a little lighter than the
// picture, so the pieces look cut from card. Outside its shape a piece is
// transparent. The regions are found once, when the mould is taken.

#include "activities/puzzle/TPuzzleGeometry.h"
#include "platform/TColor.h"
#include "platform/TFloodFill.h"

#include <memory>
#include <optional>
#include <vector>

class TKVSpriteBitmap;

class TMouldCutter {
public:
    // How far a piece reaches beyond its cell on every side.
    static constexpr int Margin = 25;
    static constexpr TColor LineColor = TColor(0x000000);
    // The near-black colour some drawing programs leave on the lines.
    static constexpr TColor NearBlack = TColor(0x171A1F);

    // Turns the near-black colours of a freshly loaded mould into black: the
    // one all moulds may have and the size's own Extra colour.
    static void CleanMould(TKVSpriteBitmap& mould, std::optional<TColor> extra);
    // The lighter colour of a piece's rim: the luminance raised by a fifth in
    // the studio-range YUV of BT.601. Black and white stay as they are.
    static TColor Brighten(TColor color);

    // The mould's cut lines alone, in Colour, on a transparent ground: laid
    // over the board, they show the child where the pieces go.
    static std::unique_ptr<TKVSpriteBitmap> Lines(const TKVSpriteBitmap& mould, TColor colour);

    // Finds the region of every cell in the mould. Valid() is false when the
    // mould does not fit the geometry: not the picture's size, a cell's
    // centre on a line, or a region that leaks beyond its cell's margin
    // (a broken line).
    TMouldCutter(const TKVSpriteBitmap& mould, const TPuzzleGeometry& geometry);
    bool Valid() const { return m_valid; }

    // The piece of Cell (1-based) cut from Picture: (W + 50) x (H + 50),
    // its cell at (25, 25). Needs a valid cutter.
    std::unique_ptr<TKVSpriteBitmap> Cut(const TKVSpriteBitmap& picture, int cell) const;

private:
    const TKVSpriteBitmap& m_mould;
    TPuzzleGeometry m_geometry;
    std::vector<TFloodRegion> m_regions;
    bool m_valid = false;
};
