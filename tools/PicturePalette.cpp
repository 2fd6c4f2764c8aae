// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PicturePalette.h"

#include <array>

namespace {

// Holds the table of fixed colours and translates between codes, colours and names. The code is
// the table index, so the order of the entries must match the constants of PicturePalette. Lookups
// by code check the range first and fall back to a harmless answer.
struct PaletteEntry {
    QRgb Rgb;
    const char* Name;
};

// Index 0 is unused so that the codes index the table directly.
constexpr std::array<PaletteEntry, 13> Entries = { {
    { 0xFFFFFF, "none" },
    { 0x003CFE, "blue" },
    { 0xFEFE00, "yellow" },
    { 0xFE0000, "red" },
    { 0x008E00, "green" },
    { 0xFE9600, "orange" },
    { 0x925500, "brown" },
    { 0x38B2FE, "light blue" },
    { 0x00E700, "light green" },
    { 0xFEC7C7, "pink" },
    { 0xB6B6B6, "light grey" },
    { 0x808080, "any colour" },
    { 0xFFFFFF, "white" },
} };

}

QRgb PicturePalette::CodeColor(int code)
{
    // Codes such as 0 or 13 give white, so no index outside the table is ever used.
    if (code < FirstCode || code > LastCode)
        return Entries[WhiteCode].Rgb;
    return Entries[size_t(code)].Rgb;
}

int PicturePalette::NearestCode(QRgb rgb)
{
    int best = WhiteCode;
    // Minus one means no candidate yet, so the first code is taken whatever its distance.
    int bestDistance = -1;
    for (int code = FirstCode; code <= LastCode; ++code) {
        const QRgb c = Entries[size_t(code)].Rgb;
        const int dr = qRed(c) - qRed(rgb);
        const int dg = qGreen(c) - qGreen(rgb);
        const int db = qBlue(c) - qBlue(rgb);
        // At most 3 * 255 * 255 = 195075, well within int. For 0xFF0000, red is at distance 1 and
        // orange at 1 + 150 * 150 = 22501, so red wins. On a tie the lower code stays.
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = code;
            bestDistance = distance;
        }
    }
    return best;
}

const char* PicturePalette::CodeName(int code)
{
    if (code < FirstCode || code > LastCode)
        return "unknown";
    return Entries[size_t(code)].Name;
}
