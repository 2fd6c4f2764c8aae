#include "activities/mould_puzzle/TMouldTray.h"

namespace {

// A block of tray places numbered row by row: PerRow places side by side,
// Step apart, from Origin down by LineStep.
struct TBlock {
    int First; // the number of the block's first place
    int PerRow;
    QPoint Origin;
    int Step;
    int LineStep;
    bool ByColumn; // whether consecutive numbers run down a column
};

QPoint PlaceIn(const TBlock& block, int n)
{
    const int index = n - block.First;
    const int f = index / block.PerRow;
    const int g = index % block.PerRow;
    if (block.ByColumn)
        return block.Origin + QPoint(f * block.Step, g * block.LineStep);
    return block.Origin + QPoint(g * block.Step, f * block.LineStep);
}

}

QPoint TMouldTray::Place(const TPuzzleGeometry& geometry, int n)
{
    const int w = geometry.W();
    const int h = geometry.H();
    switch (geometry.Option) {
    case 2:
        if (n <= 6)
            return PlaceIn({ 1, 2, { 350, 10 }, w + 40, h + 30, false }, n);
        return PlaceIn({ 7, 2, { 10, 310 }, w + 18, h + 10, true }, n);
    case 3:
        if (n <= 12)
            return PlaceIn({ 1, 3, { 340, 10 }, 100, 75, false }, n);
        return PlaceIn({ 13, 2, { 30, 320 }, w + 35, h + 20, true }, n);
    case 4:
        if (n <= 16)
            return PlaceIn({ 1, 4, { 330, 10 }, 80, 75, false }, n);
        return PlaceIn({ 17, 2, { 30, 320 }, w + 35, h + 20, true }, n);
    default:
        if (n <= 6)
            return PlaceIn({ 1, 2, { 350, 10 }, w + 40, h + 30, false }, n);
        return PlaceIn({ 7, 2, { 58, 310 }, w + 46, h + 10, true }, n);
    }
}
