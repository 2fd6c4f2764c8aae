// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours as the program stores them: 0x00BBGGRR words, red in the low byte.
// System colours (the button face and its friends) are 0xFF0000nn and resolve
// to fixed values, so drawing looks the same on every desktop theme. Helpers
// convert to Qt's QRgb and to the sprite pixel word (blue in the low byte).

#include <QColor>
#include <QRgb>
#include <cstdint>

using TColor = int32_t;

constexpr TColor RGBColor(int red, int green, int blue)
{
    return TColor((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int GetRValue(TColor color) { return color & 0xFF; }
constexpr int GetGValue(TColor color) { return (color >> 8) & 0xFF; }
constexpr int GetBValue(TColor color) { return (color >> 16) & 0xFF; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours: the high byte marks them, the low byte is the system index.
constexpr TColor clSystemColor = TColor(0xFF000000);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoBk = clSystemColor | 24;

constexpr TColor clNone = 0x1FFFFFFF;
// What reading a pixel outside the image gives.
constexpr TColor clInvalid = TColor(0xFFFFFFFF);
constexpr TColor clDefault = 0x20000000;

// A plain 0x00BBGGRR colour; system colours resolve to their fixed values and
// any other marked value to black.
TColor ColorToRGB(TColor color);
// 0xFFRRGGBB, opaque.
QRgb ColorToQRgb(TColor color);
QColor ColorToQColor(TColor color);
TColor QRgbToColor(QRgb rgb);
// The sprite pixel word: red and blue exchanged, high byte zero.
uint32_t ColorToPixel(TColor color);
TColor PixelToColor(uint32_t pixel);
