// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small value types shared by the program's own controls: text alignment,
// reading order, and the colour rule the controls paint with.

#include "platform/TColor.h"

// Horizontal placement of a caption.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Vertical placement of a caption.
enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

// Reading order of a control's text; right-to-left mirrors glyph layouts.
enum class TBiDiMode { bdLeftToRight, bdRightToLeft };

// Grey of the given level in the palette-relative form (high byte 02) that the
// controls' colour defaults use.
constexpr TColor PaletteGrey(int level) { return TColor(0x02000000) | RGBColor(level, level, level); }

// The plain 0x00BBGGRR value a control paints with. Palette-relative colours
// (high byte 02) keep their red, green and blue bytes; system colours resolve
// to their fixed values.
TColor ControlColorToRGB(TColor color);
