// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/mould_puzzle/TMouldTray.h"

#include <array>
#include <span>

namespace {

// Found by packing the shapes the moulds cut (a cell and a knob of up to 21
// pixels on each side) into the form, row by row, each place as high and
// then as far left as it fits without covering another piece's picture.
constexpr std::array<QPoint, 12> ThreeByFour { { { 337, 21 }, { 479, 21 }, { 404, 93 }, { 519, 142 }, { 337, 165 },
    { 452, 214 }, { 316, 277 }, { 21, 317 }, { 163, 317 }, { 379, 365 }, { 238, 387 }, { 88, 389 } } };
constexpr std::array<QPoint, 16> FourByFour { { { 337, 21 }, { 454, 21 }, { 542, 71 }, { 395, 92 }, { 483, 142 },
    { 337, 163 }, { 544, 212 }, { 425, 213 }, { 316, 275 }, { 21, 317 }, { 138, 317 }, { 404, 325 }, { 241, 345 },
    { 79, 388 }, { 329, 389 }, { 175, 389 } } };
constexpr std::array<QPoint, 20> FourByFive { { { 335, 19 }, { 448, 19 }, { 542, 45 }, { 390, 78 }, { 484, 104 },
    { 335, 138 }, { 545, 160 }, { 429, 164 }, { 356, 220 }, { 490, 220 }, { 417, 276 }, { 290, 296 }, { 19, 315 },
    { 132, 315 }, { 365, 337 }, { 224, 352 }, { 74, 374 }, { 299, 393 }, { 406, 405 }, { 167, 405 } } };
constexpr std::array<QPoint, 25> FiveByFive { { { 335, 19 }, { 433, 19 }, { 531, 19 }, { 382, 78 }, { 480, 78 },
    { 559, 103 }, { 429, 137 }, { 335, 155 }, { 508, 162 }, { 389, 211 }, { 560, 219 }, { 468, 239 }, { 335, 268 },
    { 414, 296 }, { 19, 315 }, { 117, 315 }, { 215, 315 }, { 294, 340 }, { 373, 367 }, { 66, 374 }, { 164, 374 },
    { 243, 399 }, { 421, 405 }, { 322, 405 }, { 19, 405 } } };

std::span<const QPoint> PlacesOf(int option)
{
    switch (option) {
    case 2:
        return FourByFour;
    case 3:
        return FourByFive;
    case 4:
        return FiveByFive;
    default:
        return ThreeByFour;
    }
}

}

QPoint TMouldTray::Place(const TPuzzleGeometry& geometry, int n)
{
    const std::span<const QPoint> places = PlacesOf(geometry.Option);
    if (n < 1 || n > int(places.size()))
        return places.front();
    return places[size_t(n - 1)];
}
