// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVPaintedRows.h"

#include "sprites/TKVPixelSpans.h"

// Finds and remembers the painted columns of each row of a picture. Follow has to come before Row
// or Bounds, as it sets the pixels to read and sizes the row table. Rows start at -1, which makes
// Row call Measure; Bounds goes through Row as well, so both share the same spans.
void TKVPaintedRows::Follow(const QImage& image)
{
    if (image.cacheKey() != m_cacheKey) {
        m_cacheKey = image.cacheKey();
        Forget();
    }
    Follow(image.constBits(), image.bytesPerLine(), image.size());
}

void TKVPaintedRows::Follow(const uchar* bits, qsizetype bytesPerLine, QSize size)
{
    m_bits = bits;
    m_bytesPerLine = bytesPerLine;
    // Forget empties m_rows but leaves m_size, so the row count is compared too; otherwise a
    // changed picture of the same size would be left without a table.
    if (size != m_size || m_rows.size() != size_t(size.height())) {
        m_size = size;
        m_rows.assign(size_t(size.height()), TSpan { -1, -1 });
        m_bounds.reset();
    }
}

TKVPaintedRows::TSpan TKVPaintedRows::Measure(int32_t row)
{
    const auto* line = reinterpret_cast<const uint32_t*>(m_bits + row * m_bytesPerLine);
    const size_t width = size_t(m_size.width());
    const size_t first = KVPixelSpans::FirstOpaque(line, width);
    // A blank row is stored as 0..0 rather than -1, so it counts as known and is not scanned
    // again.
    const TSpan span
        = first == width ? TSpan {} : TSpan { int32_t(first), int32_t(KVPixelSpans::OpaqueEnd(line, width)) };
    m_rows[size_t(row)] = span;
    return span;
}

const TKVRect& TKVPaintedRows::Bounds()
{
    if (!m_bounds) {
        TKVRect bounds;
        for (int32_t row = 0; row < m_size.height(); ++row) {
            const TSpan span = Row(row);
            if (span.First < span.Last)
                bounds.Union(TKVRect(span.First, row, span.Last, row + 1));
        }
        m_bounds = bounds;
    }
    return *m_bounds;
}
