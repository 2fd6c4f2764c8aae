// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Row operations of the compositor on 32-bit pixel words, where the one word
// TransparentPixel is see-through. They take any count and any alignment;
// on x86-64 they work eight (or four) pixels at a time, so a run of opaque
// pixels costs about what copying it costs and a transparent run only its
// reading.
// Alpha is OR-ed into every word written, so a form surface receives the
// opaque pixels the window system expects (0 leaves pixels as they are).

#include <cstddef>
#include <cstdint>

namespace KVPixelSpans {

// The widths of loop there are; the widest this processor runs is used.
enum class TWidth { Plain, Sse2, Avx2 };
// Switches to loops of the given width, so tests can check every kind this
// processor runs; false, changing nothing, when it cannot run them.
bool UseWidth(TWidth width);
void UseWidest();

void Fill(uint32_t* dest, size_t count, uint32_t value);
// Copies every pixel.
void Copy(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha);
// Copies the pixels that are not transparent and leaves the others.
void CopyOpaque(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha);
// Copies the pixels that are not transparent and writes Fill for the others:
// a fill followed by CopyOpaque in one pass.
void CopyOverFill(uint32_t* dest, const uint32_t* source, size_t count, uint32_t fill, uint32_t alpha);
// Where the first pixel that is not transparent lies (Count when none is).
size_t FirstOpaque(const uint32_t* pixels, size_t count);
// One past the last pixel that is not transparent (0 when none is).
size_t OpaqueEnd(const uint32_t* pixels, size_t count);
// Mixes the pixels that are not transparent into Dest by Opacity through the
// blending table, keeping the source's fourth byte; 255 copies them as
// CopyOpaque does.
void Blend(uint32_t* dest, const uint32_t* source, size_t count, uint8_t opacity, uint32_t alpha);

}
