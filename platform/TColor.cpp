// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TColor.h"

namespace {

// Fixed values of the system colours, chosen after the classic grey desktop
// theme the program's pictures were drawn against.
TColor SystemColor(int index)
{
    // The index is the low byte of the colour: clBtnFace is 0xFF00000F and arrives as 15.
    switch (index) {
    case 0:
        return RGBColor(200, 200, 200);
    case 1:
        return RGBColor(0, 0, 0);
    case 2:
        return RGBColor(0, 84, 227);
    case 5:
        return clWhite;
    case 6:
        return clBlack;
    case 8:
        return clBlack;
    case 13:
        return RGBColor(0, 120, 215);
    case 14:
        return clWhite;
    case 15:
        return RGBColor(240, 240, 240);
    case 16:
        return RGBColor(160, 160, 160);
    case 17:
        return RGBColor(109, 109, 109);
    case 18:
        return clBlack;
    case 20:
        return clWhite;
    case 21:
        return RGBColor(105, 105, 105);
    case 22:
        return RGBColor(227, 227, 227);
    case 24:
        return RGBColor(255, 255, 225);
    // clInvalid carries the system marker too, so it arrives as index 255 and becomes black.
    default:
        return clBlack;
    }
}

}

TColor ColorToRGB(TColor color)
{
    // This test must come before the one for other marker bytes, which would turn all system
    // colours black.
    if ((color & clSystemColor) == clSystemColor)
        return SystemColor(color & 0xFF);
    // A palette-relative colour (marker byte 02) is shown as its own RGB on a
    // true-colour display.
    if ((color & 0xFF000000) == 0x02000000)
        return color & 0x00FFFFFF;
    // clNone and clDefault end here.
    if (color & 0xFF000000)
        return clBlack;
    return color & 0x00FFFFFF;
}

QRgb ColorToQRgb(TColor color)
{
    const TColor plain = ColorToRGB(color);
    // qRgb sets alpha to 255 and puts red high: clRed, 0x0000FF, becomes 0xFFFF0000.
    return qRgb(GetRValue(plain), GetGValue(plain), GetBValue(plain));
}

QColor ColorToQColor(TColor color) { return QColor(ColorToQRgb(color)); }

// Alpha is dropped, so a transparent pixel reads as a plain colour.
TColor QRgbToColor(QRgb rgb) { return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

uint32_t ColorToPixel(TColor color)
{
    const TColor plain = ColorToRGB(color);
    // Unlike ColorToQRgb, the high byte stays zero: clRed gives 0x00FF0000.
    return uint32_t(GetRValue(plain)) << 16 | uint32_t(GetGValue(plain)) << 8 | uint32_t(GetBValue(plain));
}

TColor PixelToColor(uint32_t pixel)
{
    // The pixel's high byte is ignored, so the result is never a system colour.
    return RGBColor(int(pixel >> 16) & 0xFF, int(pixel >> 8) & 0xFF, int(pixel & 0xFF));
}
