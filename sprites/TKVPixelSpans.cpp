// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVPixelSpans.h"

#include "sprites/TKVSpriteBitmap.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
// Needs both x86-64 and a GNU-style compiler, because the wide loops rely on the target attribute
// and __builtin_cpu_supports. Without this macro only the plain loops are built and Runs accepts
// Plain alone.
#define KV_PIXEL_SPANS_X86 1
#include <immintrin.h>
#endif

namespace KVPixelSpans {

namespace {

    // The plain loops finish what the wide ones leave and serve other machines.
    void FillTail(uint32_t* dest, size_t count, uint32_t value)
    {
        for (size_t i = 0; i < count; ++i)
            dest[i] = value;
    }

    void CopyTail(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha)
    {
        for (size_t i = 0; i < count; ++i)
            dest[i] = source[i] | alpha;
    }

    // The test looks at the whole source word before alpha is OR-ed in. Testing the result instead
    // would miss transparent pixels whenever alpha changes the word.
    void CopyOpaqueTail(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha)
    {
        for (size_t i = 0; i < count; ++i)
            if (source[i] != TransparentPixel)
                dest[i] = source[i] | alpha;
    }

    // The filled word is written as it comes, without alpha; the public CopyOverFill has already
    // merged alpha into it.
    void CopyOverFillTail(uint32_t* dest, const uint32_t* source, size_t count, uint32_t filled, uint32_t alpha)
    {
        for (size_t i = 0; i < count; ++i)
            dest[i] = source[i] == TransparentPixel ? filled : source[i] | alpha;
    }

    // Gives count when every pixel is transparent, so a wide loop can add its own offset to the
    // result and still end up with the full row length.
    size_t FirstOpaqueTail(const uint32_t* pixels, size_t count)
    {
        size_t i = 0;
        while (i < count && pixels[i] == TransparentPixel)
            ++i;
        return i;
    }

    // Tests pixels[count - 1] and shrinks count, so the result is an exclusive end: 0 for an empty
    // or wholly transparent row, 5 when the last opaque pixel has index 4.
    size_t OpaqueEndTail(const uint32_t* pixels, size_t count)
    {
        while (count > 0 && pixels[count - 1] == TransparentPixel)
            --count;
        return count;
    }

#if defined(KV_PIXEL_SPANS_X86)

    // Four pixels a step; every x86-64 processor has these instructions.
    namespace Sse2 {

        // The unaligned forms of load and store are required, since a row may start at any pixel
        // and so off a 16-byte boundary.
        __m128i Load(const uint32_t* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }
        void Store(uint32_t* pixels, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value); }
        // Where Mask is set take A, elsewhere B.
        __m128i Select(__m128i mask, __m128i a, __m128i b)
        {
            // Works bit by bit, so each mask lane must be all ones or all zeros, as the compare
            // instructions deliver them. The andnot inverts its first operand, which is why the
            // mask comes first.
            return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
        }

        void Fill(uint32_t* dest, size_t count, uint32_t value)
        {
            const __m128i fill = _mm_set1_epi32(int(value));
            size_t i = 0;
            // Comparing i + 4 with count, rather than i with count - 4, avoids unsigned
            // wrap-around for rows shorter than four. With 10 pixels the steps start at 0 and 4
            // and the tail writes the last 2.
            for (; i + 4 <= count; i += 4)
                Store(dest + i, fill);
            FillTail(dest + i, count - i, value);
        }

        void Copy(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha)
        {
            const __m128i alphas = _mm_set1_epi32(int(alpha));
            size_t i = 0;
            for (; i + 4 <= count; i += 4)
                Store(dest + i, _mm_or_si128(Load(source + i), alphas));
            CopyTail(dest + i, source + i, count - i, alpha);
        }

        void CopyOpaque(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha)
        {
            const __m128i transparent = _mm_set1_epi32(int(TransparentPixel));
            const __m128i alphas = _mm_set1_epi32(int(alpha));
            size_t i = 0;
            // Eight pixels a step: whole opaque or whole transparent steps, the
            // usual case on both sides of a sprite's outline, need no read of Dest.
            for (; i + 8 <= count; i += 8) {
                const __m128i low = Load(source + i);
                const __m128i high = Load(source + i + 4);
                const __m128i lowClear = _mm_cmpeq_epi32(low, transparent);
                const __m128i highClear = _mm_cmpeq_epi32(high, transparent);
                // Each transparent lane sets four mask bits, so zero over both halves means that
                // all eight pixels are opaque and can be stored without blending.
                if (_mm_movemask_epi8(_mm_or_si128(lowClear, highClear)) == 0) {
                    Store(dest + i, _mm_or_si128(low, alphas));
                    Store(dest + i + 4, _mm_or_si128(high, alphas));
                    continue;
                }
                // The AND keeps a lane only if it is clear in both halves, so all 16 bits set
                // means all eight pixels are transparent and Dest stays untouched.
                if (_mm_movemask_epi8(_mm_and_si128(lowClear, highClear)) == 0xFFFF)
                    continue;
                // A mixed step writes all eight words: see-through lanes get the value just read
                // from Dest, the others the source with alpha. Dest is therefore rewritten even
                // where its content does not change.
                Store(dest + i, Select(lowClear, Load(dest + i), _mm_or_si128(low, alphas)));
                Store(dest + i + 4, Select(highClear, Load(dest + i + 4), _mm_or_si128(high, alphas)));
            }
            CopyOpaqueTail(dest + i, source + i, count - i, alpha);
        }

        void CopyOverFill(uint32_t* dest, const uint32_t* source, size_t count, uint32_t filled, uint32_t alpha)
        {
            const __m128i transparent = _mm_set1_epi32(int(TransparentPixel));
            const __m128i alphas = _mm_set1_epi32(int(alpha));
            const __m128i fills = _mm_set1_epi32(int(filled));
            size_t i = 0;
            for (; i + 4 <= count; i += 4) {
                const __m128i pixels = Load(source + i);
                // Every lane receives either the fill or the source, so unlike CopyOpaque this
                // never has to read Dest.
                Store(dest + i, Select(_mm_cmpeq_epi32(pixels, transparent), fills, _mm_or_si128(pixels, alphas)));
            }
            CopyOverFillTail(dest + i, source + i, count - i, filled, alpha);
        }

        size_t FirstOpaque(const uint32_t* pixels, size_t count)
        {
            const __m128i transparent = _mm_set1_epi32(int(TransparentPixel));
            size_t i = 0;
            for (; i + 8 <= count; i += 8) {
                const __m128i clear = _mm_and_si128(
                    _mm_cmpeq_epi32(Load(pixels + i), transparent), _mm_cmpeq_epi32(Load(pixels + i + 4), transparent));
                // Stops at the first block with an opaque pixel and leaves finding it to the tail.
                // If the first one is at 13, block 0 passes, block 8 stops the loop, the tail
                // returns 5 and the sum is 13.
                if (_mm_movemask_epi8(clear) != 0xFFFF)
                    break;
            }
            return i + FirstOpaqueTail(pixels + i, count - i);
        }

        size_t OpaqueEnd(const uint32_t* pixels, size_t count)
        {
            const __m128i transparent = _mm_set1_epi32(int(TransparentPixel));
            // Works from the end, so what is left over lies at the start of the row. For 20 pixels
            // with the last opaque one at 9, pixels 12 to 19 are clear and count drops to 12; the
            // block 4 to 11 stops the loop and the tail brings 12 down to 10.
            for (; count >= 8; count -= 8) {
                const __m128i clear = _mm_and_si128(_mm_cmpeq_epi32(Load(pixels + count - 8), transparent),
                    _mm_cmpeq_epi32(Load(pixels + count - 4), transparent));
                if (_mm_movemask_epi8(clear) != 0xFFFF)
                    break;
            }
            return OpaqueEndTail(pixels, count);
        }

    }

    // Eight pixels a step on processors that have them (nearly every one since
    // 2013). The last few pixels of a row go through masked loads and stores:
    // composed rows are short (a dragged piece is some 75 pixels wide), and a
    // plain loop over the leftovers cost as much as the rest of the row.
    namespace Avx2 {

        // The target attribute permits AVX2 instructions in this one function while the rest of
        // the file keeps the baseline set. Every function in this namespace needs it, and none may
        // run before Runs has confirmed the processor support.
        __attribute__((target("avx2"))) __m256i Load(const uint32_t* pixels)
        {
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
        }

        __attribute__((target("avx2"))) void Store(uint32_t* pixels, __m256i value)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
        }

        // Lanes 0 to Count - 1 set, for Count below 8.
        __attribute__((target("avx2"))) __m256i FirstLanes(size_t count)
        {
            // Compares the count with each lane's index: for 3, lanes 0, 1 and 2 become all ones
            // and the other five stay zero.
            return _mm256_cmpgt_epi32(_mm256_set1_epi32(int(count)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        }

        // Masked-off lanes read as 0 and are never touched, so nothing past the
        // row's end is read or written.
        __attribute__((target("avx2"))) __m256i LoadFirst(const uint32_t* pixels, __m256i lanes)
        {
            return _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), lanes);
        }

        __attribute__((target("avx2"))) void StoreFirst(uint32_t* pixels, __m256i lanes, __m256i value)
        {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels), lanes, value);
        }

        __attribute__((target("avx2"))) void Fill(uint32_t* dest, size_t count, uint32_t value)
        {
            const __m256i fill = _mm256_set1_epi32(int(value));
            size_t i = 0;
            for (; i + 8 <= count; i += 8)
                Store(dest + i, fill);
            // At this point 1 to 7 pixels are left, which keeps FirstLanes within its range; a row
            // that is a multiple of eight skips the masked store.
            if (i < count)
                StoreFirst(dest + i, FirstLanes(count - i), fill);
        }

        __attribute__((target("avx2"))) void Copy(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha)
        {
            const __m256i alphas = _mm256_set1_epi32(int(alpha));
            size_t i = 0;
            for (; i + 8 <= count; i += 8)
                Store(dest + i, _mm256_or_si256(Load(source + i), alphas));
            if (i < count) {
                const __m256i lanes = FirstLanes(count - i);
                // The OR also puts alpha into the lanes past the end, but the same mask on the
                // store keeps them out of memory.
                StoreFirst(dest + i, lanes, _mm256_or_si256(LoadFirst(source + i, lanes), alphas));
            }
        }

        __attribute__((target("avx2"))) void CopyOpaque(
            uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha)
        {
            const __m256i transparent = _mm256_set1_epi32(int(TransparentPixel));
            const __m256i alphas = _mm256_set1_epi32(int(alpha));
            size_t i = 0;
            for (; i + 16 <= count; i += 16) {
                const __m256i low = Load(source + i);
                const __m256i high = Load(source + i + 8);
                const __m256i lowClear = _mm256_cmpeq_epi32(low, transparent);
                const __m256i highClear = _mm256_cmpeq_epi32(high, transparent);
                // testz reports whether the AND of its two operands is zero. Passing the same
                // value twice therefore asks whether no lane at all is transparent.
                if (_mm256_testz_si256(_mm256_or_si256(lowClear, highClear), _mm256_or_si256(lowClear, highClear))) {
                    Store(dest + i, _mm256_or_si256(low, alphas));
                    Store(dest + i + 8, _mm256_or_si256(high, alphas));
                    continue;
                }
                // The mask has 32 bits here and comes back as a signed int, hence the cast before
                // comparing it with all ones.
                if (uint32_t(_mm256_movemask_epi8(_mm256_and_si256(lowClear, highClear))) == 0xFFFFFFFFu)
                    continue;
                // blendv takes its second operand where the mask is set, the reverse of the order
                // in Sse2's Select. Dest therefore stands second, to survive in the transparent
                // lanes.
                Store(dest + i, _mm256_blendv_epi8(_mm256_or_si256(low, alphas), Load(dest + i), lowClear));
                Store(dest + i + 8, _mm256_blendv_epi8(_mm256_or_si256(high, alphas), Load(dest + i + 8), highClear));
            }
            // At most 15 left: a full step of eight, then the masked rest. The
            // store skips the lanes that are see-through as well as those past the end.
            for (; i < count; i += 8) {
                // With 29 pixels the loop above handles 16 and leaves 13: a pass at 16 with all
                // eight lanes, then one at 24 with five. i then becomes 32, past count, which ends
                // the loop.
                const __m256i lanes = count - i >= 8 ? _mm256_set1_epi32(-1) : FirstLanes(count - i);
                const __m256i pixels = LoadFirst(source + i, lanes);
                // Keeps the lanes that are inside the row and not transparent. Lanes past the end
                // were loaded as 0, and whatever the comparison says of them, the AND with lanes
                // drops them.
                StoreFirst(dest + i, _mm256_andnot_si256(_mm256_cmpeq_epi32(pixels, transparent), lanes),
                    _mm256_or_si256(pixels, alphas));
            }
        }

        __attribute__((target("avx2"))) void CopyOverFill(
            uint32_t* dest, const uint32_t* source, size_t count, uint32_t filled, uint32_t alpha)
        {
            const __m256i transparent = _mm256_set1_epi32(int(TransparentPixel));
            const __m256i alphas = _mm256_set1_epi32(int(alpha));
            const __m256i fills = _mm256_set1_epi32(int(filled));
            size_t i = 0;
            for (; i + 8 <= count; i += 8) {
                const __m256i pixels = Load(source + i);
                // The fill is the second blend operand, so it is taken where the source compares
                // equal to TransparentPixel.
                Store(dest + i,
                    _mm256_blendv_epi8(
                        _mm256_or_si256(pixels, alphas), fills, _mm256_cmpeq_epi32(pixels, transparent)));
            }
            if (i < count) {
                const __m256i lanes = FirstLanes(count - i);
                const __m256i pixels = LoadFirst(source + i, lanes);
                // Lanes past the row's end also get a computed value here; only the store mask
                // stops them from being written.
                StoreFirst(dest + i, lanes,
                    _mm256_blendv_epi8(
                        _mm256_or_si256(pixels, alphas), fills, _mm256_cmpeq_epi32(pixels, transparent)));
            }
        }

        __attribute__((target("avx2"))) size_t FirstOpaque(const uint32_t* pixels, size_t count)
        {
            const __m256i transparent = _mm256_set1_epi32(int(TransparentPixel));
            size_t i = 0;
            for (; i + 16 <= count; i += 16) {
                const __m256i clear = _mm256_and_si256(_mm256_cmpeq_epi32(Load(pixels + i), transparent),
                    _mm256_cmpeq_epi32(Load(pixels + i + 8), transparent));
                if (uint32_t(_mm256_movemask_epi8(clear)) != 0xFFFFFFFFu)
                    break;
            }
            // Hands over everything from the stopping block on, not just a remainder. The narrower
            // search then finds the pixel within that block: with the first opaque one at 20, i is
            // 16, the call returns 4 and the result is 20.
            return i + Sse2::FirstOpaque(pixels + i, count - i);
        }

        __attribute__((target("avx2"))) size_t OpaqueEnd(const uint32_t* pixels, size_t count)
        {
            const __m256i transparent = _mm256_set1_epi32(int(TransparentPixel));
            for (; count >= 16; count -= 16) {
                const __m256i clear = _mm256_and_si256(_mm256_cmpeq_epi32(Load(pixels + count - 16), transparent),
                    _mm256_cmpeq_epi32(Load(pixels + count - 8), transparent));
                if (uint32_t(_mm256_movemask_epi8(clear)) != 0xFFFFFFFFu)
                    break;
            }
            // The block that stopped the loop still lies below count, so the narrower search goes
            // over it again and finds the exact end inside it.
            return Sse2::OpaqueEnd(pixels, count);
        }

    }

#endif

    // The widest loops this processor can run, chosen once.
    struct Kernels {
        // The plain loops are the defaults, so every pointer is callable even when the constructor
        // replaces none of them. A new operation needs a default here and an entry in both
        // branches below.
        void (*Fill)(uint32_t*, size_t, uint32_t) = FillTail;
        void (*Copy)(uint32_t*, const uint32_t*, size_t, uint32_t) = CopyTail;
        void (*CopyOpaque)(uint32_t*, const uint32_t*, size_t, uint32_t) = CopyOpaqueTail;
        void (*CopyOverFill)(uint32_t*, const uint32_t*, size_t, uint32_t, uint32_t) = CopyOverFillTail;
        size_t (*FirstOpaque)(const uint32_t*, size_t) = FirstOpaqueTail;
        size_t (*OpaqueEnd)(const uint32_t*, size_t) = OpaqueEndTail;

        // Takes the width on trust and does not ask the processor. UseWidth, UseWidest and Best
        // each go through Runs first, since calling an unsupported loop would raise an illegal
        // instruction.
        explicit Kernels(TWidth width)
        {
#if defined(KV_PIXEL_SPANS_X86)
            if (width == TWidth::Avx2) {
                Fill = Avx2::Fill;
                Copy = Avx2::Copy;
                CopyOpaque = Avx2::CopyOpaque;
                CopyOverFill = Avx2::CopyOverFill;
                FirstOpaque = Avx2::FirstOpaque;
                OpaqueEnd = Avx2::OpaqueEnd;
            } else if (width == TWidth::Sse2) {
                Fill = Sse2::Fill;
                Copy = Sse2::Copy;
                CopyOpaque = Sse2::CopyOpaque;
                CopyOverFill = Sse2::CopyOverFill;
                FirstOpaque = Sse2::FirstOpaque;
                OpaqueEnd = Sse2::OpaqueEnd;
            }
#else
            (void)width;
#endif
        }
    };

    bool Runs(TWidth width)
    {
#if defined(KV_PIXEL_SPANS_X86)
        // Only AVX2 needs a runtime check; SSE2 is part of the x86-64 baseline and the plain loops
        // run anywhere.
        return width != TWidth::Avx2 || __builtin_cpu_supports("avx2");
#else
        return width == TWidth::Plain;
#endif
    }

    // Asks from widest to narrowest, so a new width must be placed in the chain according to its
    // size.
    TWidth Widest() { return Runs(TWidth::Avx2) ? TWidth::Avx2 : Runs(TWidth::Sse2) ? TWidth::Sse2 : TWidth::Plain; }

    Kernels& Best()
    {
        // Built at the first call, so the processor is asked once and later calls only read the
        // table. The reference is writable because UseWidth and UseWidest replace the whole table
        // through it.
        static Kernels kernels(Widest());
        return kernels;
    }

}

bool UseWidth(TWidth width)
{
    // Checked before the table is touched, so a refused width leaves the current loops in force.
    if (!Runs(width))
        return false;
    Best() = Kernels(width);
    return true;
}

void UseWidest() { Best() = Kernels(Widest()); }

void Fill(uint32_t* dest, size_t count, uint32_t value) { Best().Fill(dest, count, value); }

void Copy(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha)
{
    // With alpha 0 the OR would change nothing, so a plain memory copy gives the same words.
    // memcpy requires that source and dest do not overlap.
    if (alpha == 0)
        std::memcpy(dest, source, count * sizeof(uint32_t));
    else
        Best().Copy(dest, source, count, alpha);
}

void CopyOpaque(uint32_t* dest, const uint32_t* source, size_t count, uint32_t alpha)
{
    Best().CopyOpaque(dest, source, count, alpha);
}

void CopyOverFill(uint32_t* dest, const uint32_t* source, size_t count, uint32_t fill, uint32_t alpha)
{
    // Alpha is merged into the fill once here, so the loops can write the fill word directly and
    // filled pixels still carry alpha like the copied ones.
    Best().CopyOverFill(dest, source, count, fill | alpha, alpha);
}

size_t FirstOpaque(const uint32_t* pixels, size_t count) { return Best().FirstOpaque(pixels, count); }

size_t OpaqueEnd(const uint32_t* pixels, size_t count) { return Best().OpaqueEnd(pixels, count); }

// Mixes one pixel at a time through table lookups; the two extreme opacities leave early and never
// reach the table.
void Blend(uint32_t* dest, const uint32_t* source, size_t count, uint8_t opacity, uint32_t alpha)
{
    // Returns before anything is written, so at opacity 0 alpha is not OR-ed into Dest either.
    if (opacity == 0)
        return;
    if (opacity == 255) {
        Best().CopyOpaque(dest, source, count, alpha);
        return;
    }
    // The table row is chosen by weight and its column by channel value. The two weights add up to
    // 255, for example rows 64 and 191 for opacity 64, and fetching the rows before the loop
    // leaves one lookup per channel and side.
    const uint8_t* mulSource = MulTable()[opacity];
    const uint8_t* mulDest = MulTable()[255 - opacity];
    for (size_t i = 0; i < count; ++i) {
        const uint32_t s = source[i];
        if (s == TransparentPixel)
            continue;
        const uint32_t d = dest[i];
        // The cast keeps each sum within its own eight bits, so no carry can reach the
        // neighbouring channel when the word is put together.
        const uint32_t blue = uint8_t(mulSource[s & 0xFF] + mulDest[d & 0xFF]);
        const uint32_t green = uint8_t(mulSource[(s >> 8) & 0xFF] + mulDest[(d >> 8) & 0xFF]);
        const uint32_t red = uint8_t(mulSource[(s >> 16) & 0xFF] + mulDest[(d >> 16) & 0xFF]);
        // The top byte comes from the source unmixed; Dest's own top byte is dropped, and alpha is
        // OR-ed in last.
        dest[i] = (s & 0xFF000000u) | (red << 16) | (green << 8) | blue | alpha;
    }
}

}
