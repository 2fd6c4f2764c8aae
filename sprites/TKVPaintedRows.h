// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For each row of a 32-bit picture (the form's painting, a sprite's bitmap),
// the columns from its first to its last pixel that is not transparent, so
// that composing reads only those. A row's span is worked out when first
// asked for and kept until the picture changes: an image followed is watched
// through its cache key (every writable access to a QImage, its bits or scan
// lines, a painter, a fill, gives it a new one), a pixel block followed
// through its bits must be forgotten by its owner whenever it is written.

#include "sprites/TKVRect.h"

#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

class TKVPaintedRows {
public:
    // Columns First (inclusive) to Last (exclusive); empty for a row with
    // nothing painted.
    struct TSpan {
        int32_t First = 0;
        int32_t Last = 0;
    };

    // Makes the rows those of a 32-bit image, forgetting the spans known if
    // it changed since the last call. The image must stay unchanged while
    // its rows are asked for.
    void Follow(const QImage& image);
    // Makes the rows those of a block of Size pixels, BytesPerLine apart. The
    // spans known are kept while the size is the same: the owner calls
    // Forget when it writes the pixels.
    void Follow(const uchar* bits, qsizetype bytesPerLine, QSize size);
    void Forget()
    {
        m_rows.clear();
        m_bounds.reset();
    }
    // The painted span of a row of the picture followed; Row must lie inside
    // it. Asked for each row of each sprite a composition draws, so a span
    // already known is found inline.
    TSpan Row(int32_t row)
    {
        const TSpan span = m_rows[size_t(row)];
        return span.First >= 0 ? span : Measure(row);
    }

    // The smallest rectangle holding every row's span, worked out once like
    // the spans themselves; empty when nothing is painted. A moved sprite
    // repaints only this part of its place.
    const TKVRect& Bounds();

private:
    TSpan Measure(int32_t row);

    qint64 m_cacheKey = 0;
    QSize m_size;
    const uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    // First is -1 for a row not worked out yet; empty when nothing is known.
    std::vector<TSpan> m_rows;
    std::optional<TKVRect> m_bounds;
};
