#include "sprites/TKVPaintedRows.h"

#include "sprites/TKVPixelSpans.h"

void TKVPaintedRows::Follow(const QImage& image)
{
    m_bits = image.constBits();
    m_bytesPerLine = image.bytesPerLine();
    if (image.cacheKey() != m_cacheKey || image.size() != m_size) {
        m_cacheKey = image.cacheKey();
        m_size = image.size();
        m_rows.assign(size_t(image.height()), TSpan { -1, -1 });
    }
}

TKVPaintedRows::TSpan TKVPaintedRows::Row(int32_t row)
{
    TSpan& span = m_rows[size_t(row)];
    if (span.First < 0) {
        const auto* line = reinterpret_cast<const uint32_t*>(m_bits + row * m_bytesPerLine);
        const size_t width = size_t(m_size.width());
        const size_t first = KVPixelSpans::FirstOpaque(line, width);
        span = first == width ? TSpan {} : TSpan { int32_t(first), int32_t(KVPixelSpans::OpaqueEnd(line, width)) };
    }
    return span;
}
