// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A device-independent bitmap held as a 32-bit image (QImage::Format_RGB32 or
// Format_ARGB32, blue in the low byte of each pixel word). It loads the Windows
// BMP format and the other formats Qt reads, refusing images too large to be
// sane, and saves as BMP.

#include <QImage>
#include <QString>
#include <cstdint>

class TStream;

class TBitmap {
public:
    // Largest bitmap we agree to decode: a damaged header must not make us
    // allocate gigabytes.
    static constexpr int MaxSide = 8192;
    static constexpr int64_t MaxBytes = 64LL * 1024 * 1024;

    TBitmap() = default;
    TBitmap(int width, int height);
    explicit TBitmap(QImage image);

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool Empty() const { return m_image.isNull(); }
    void SetSize(int width, int height);

    // Reads a bitmap from the stream's position; raises EInvalidFormat on bad
    // or oversized data and leaves the bitmap unchanged then.
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const QString& fileName);
    void SaveToStream(TStream& stream) const;
    void SaveToFile(const QString& fileName) const;

    // Raw pixel access (0x00RRGGBB words, top-down rows).
    uint32_t* ScanLine(int y) { return reinterpret_cast<uint32_t*>(m_image.scanLine(y)); }
    const uint32_t* ScanLine(int y) const { return reinterpret_cast<const uint32_t*>(m_image.constScanLine(y)); }

    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};
