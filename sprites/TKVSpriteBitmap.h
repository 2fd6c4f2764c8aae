// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A 32-bit pixel buffer, the canvas of everything the sprite engine shows.
// Pixel words are 0xAARRGGBB (blue in the low byte); the one value
// TransparentPixel marks a see-through pixel and every other value is opaque.
// Bitmaps are shared between sprite elements by reference count.

#include "platform/Exception.h"
#include "platform/TColor.h"
#include "sprites/TKVPaintedRows.h"
#include "sprites/TKVRect.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class TStream;
class TKVResourceHelper;

// Raised for pixel access outside the bitmap's rows.
QUILO_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

constexpr uint32_t TransparentPixel = 0x7F000000u;

// The process-wide blending table, MulTable[i][j] = (i * j) >> 8.
using TKVMulTable = uint8_t[256][256];
const TKVMulTable& MulTable();

// The transparent pixel named as a colour, as callers pass it to SetSize and
// ReplaceColor.
constexpr TColor clTransparentPixel = TColor(TransparentPixel);

class TKVSpriteBitmap {
public:
    // Largest pixel block a sprite bitmap accepts, so a bad size or a rotation
    // of something absurd fails with an error instead of a huge allocation.
    static constexpr int32_t MaxSide = 16384;
    static constexpr int64_t MaxPixels = 16LL * 1024 * 1024;

    // Resolves system colours and exchanges red and blue; the transparent
    // pixel passes through unchanged.
    static uint32_t ColorToPixel(TColor color);

    TKVSpriteBitmap() = default;
    TKVSpriteBitmap(TBitmap& bitmap, bool autoTransparent);
    TKVSpriteBitmap(const TKVSpriteBitmap& source);
    TKVSpriteBitmap(const TKVRect& rect, TColor color);
    TKVSpriteBitmap& operator=(const TKVSpriteBitmap&) = delete;
    virtual ~TKVSpriteBitmap() = default;

    int32_t Width() const { return m_bounds.Right; }
    int32_t Height() const { return m_bounds.Bottom; }
    const TKVRect& BoundsRect() const { return m_bounds; }
    bool Empty() const { return m_pixels.empty(); }

    // The writable accesses forget the opaque spans: the pixels may change.
    uint32_t* ScanLine(int32_t row);
    const uint32_t* ScanLine(int32_t row) const;
    uint32_t* Pixels()
    {
        m_opaqueRows.Forget();
        return m_pixels.data();
    }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    // For each row, the columns from its first to its last pixel that is not
    // transparent, worked out once and kept until the pixels are written, so
    // that composing passes over a shaped sprite's empty corners unread. Valid
    // until the next writable access.
    TKVPaintedRows& OpaqueRows() const;

    // The colour of a pixel (0x00BBGGRR) or TransparentPixel for a transparent
    // pixel or a point outside the bitmap.
    TColor GetPixel(int32_t x, int32_t y) const;

    void Assign(const TKVSpriteBitmap& source);
    void LoadFromBitmap(TBitmap& bitmap, bool autoTransparent);
    void SetSize(int32_t width, int32_t height, TColor color);

    // The loaders raise the platform's reading error (EInvalidFormat, EFOpenError)
    // and leave the bitmap as it was; true means loaded.
    virtual bool LoadFromStream(TStream& stream, bool autoTransparent);
    virtual bool LoadFromFile(const QString& fileName, bool autoTransparent);
    virtual bool LoadFromResource(TKVResourceHelper* resourceHelper, const QString& name, bool autoTransparent);

    // Row routines for drawing of one's own, clipped to the bitmap. Pixel is
    // a pixel word; the right and bottom edges of Rect lie outside it.
    void FillRect(const TKVRect& rect, uint32_t pixel);
    // A one-pixel frame along the inside of Rect.
    void FrameRect(const TKVRect& rect, uint32_t pixel);
    // Columns Left to Right (exclusive) of Row take Pattern repeated from the
    // bitmap's top-left corner, every pixel, transparent ones too.
    void TileRow(int32_t row, int32_t left, int32_t right, const TKVSpriteBitmap& pattern);

    // Draws onto another sprite bitmap, blending by Opacity (0..255).
    void DrawTo(TKVSpriteBitmap& dest, int32_t x, int32_t y, uint8_t opacity) const;
    void DrawToBitmap(TBitmap& bitmap, int32_t x, int32_t y, bool skipTransparent) const;
    void CopyFromBitmap(const TBitmap& bitmap, int32_t x, int32_t y, bool skipTransparent);
    // A QImage sharing this bitmap's pixels (valid until the next resize), as
    // the device transfer expects it; the fourth byte is ignored when shown.
    QImage AsImage() const;

    void MirrorX();
    std::unique_ptr<TKVSpriteBitmap> Rotate(double radians) const;
    std::unique_ptr<TKVSpriteBitmap> RotateDegrees(double degrees) const;
    std::unique_ptr<TKVSpriteBitmap> BlurHorizontal(double sigma) const;
    std::unique_ptr<TKVSpriteBitmap> Blur(double sigma) const;
    void ReplaceColor(TColor oldColor, TColor newColor);
    void Greyscale();

    int RefCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    // Frees the bitmap when the last reference goes; a bitmap nobody ever
    // referenced is left to its creator.
    void Release();

private:
    void Resize(int32_t width, int32_t height);

    TKVRect m_bounds;
    std::vector<uint32_t> m_pixels;
    mutable TKVPaintedRows m_opaqueRows;
    int m_refCount = 0;
};
