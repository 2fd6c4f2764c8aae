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

    // Makes the rows those of a 32-bit image, forgetting the spans known if
    // it changed since the last call. The image must stay unchanged while
    // its rows are asked for.
    void Follow(const QImage& image);
    // The painted span of a row of the image followed; Row must lie inside it.
    TSpan Row(int32_t row);

private:
    qint64 m_cacheKey = 0;
    QSize m_size;
    const uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    // First is -1 for a row not worked out yet.
    std::vector<TSpan> m_rows;
};
