// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ControlTypes.h"

// PaletteGrey(103), 0x02676767, becomes 0x00676767; any other high byte goes through ColorToRGB.
TColor ControlColorToRGB(TColor color)
{
    if ((uint32_t(color) & 0xFF000000u) == 0x02000000u)
        return color & 0x00FFFFFF;
    return ColorToRGB(color);
}
