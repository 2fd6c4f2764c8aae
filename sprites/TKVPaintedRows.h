#pragma once

// For each row of the form's painting, the columns from its first to its last
// painted pixel, so that composing reads only those. A row's span is worked
// out when first asked for and kept while the image stays unchanged: every
// writable access to a QImage (its bits or scan lines, a painter, a fill)
// gives it a new cache key, and a new key forgets every span.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

class TKVPaintedRows {
public:
    // Columns First (inclusive) to Last (exclusive); empty for a row with
    // nothing painted.
    struct TSpan {
        int32_t First = 0;
        int32_t Last = 0;
    };

    // The painted span of a row of a 32-bit image; Row must lie inside it.
    TSpan Row(const QImage& image, int32_t row);

private:
    qint64 m_cacheKey = 0;
    QSize m_size;
    // First is -1 for a row not worked out yet.
    std::vector<TSpan> m_rows;
};
