// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteBitmap.h"

#include "data/TKVResourceHelper.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"
#include "sprites/TKVChecked.h"
#include "sprites/TKVPixelSpans.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Holds and transforms the sprite engine's 32-bit pixel buffer: rows lie end to end without
// padding, and one reserved word means see-through. Files, streams and resources all end in a
// platform bitmap, which is copied in word by word, given a zero fourth byte and, if asked, keyed
// on its top-left pixel. Drawing to or from another bitmap first clips the placement, then works
// row by row through the span routines. Rotation and blur leave their source alone and return new
// bitmaps. Code that may change pixels must first forget the cached opaque spans, which writable
// row access does by itself.
struct MulTableHolder {
    TKVMulTable table;
    MulTableHolder()
    {
        // The shift divides by 256, not 255, so products round down and 255 is not neutral: 255 *
        // 255 = 65025 gives 254.
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j)
                table[i][j] = uint8_t((i * j) >> 8);
    }
};

// Imported pixels carry the platform's alpha in the fourth byte; the engine
// gives that byte no meaning and keeps it 0, as for Windows bitmap files, so
// that colour keys compare equal.
void NormaliseImported(uint32_t* pixels, size_t count)
{
    // Only the exact word 0x7F000000 is spared. Opaque black arrives as 0xFF000000 and becomes 0,
    // which stays distinct from the transparent pixel.
    for (size_t i = 0; i < count; ++i)
        if (pixels[i] != TransparentPixel)
            pixels[i] &= 0x00FFFFFFu;
}

// The image reader fills in a Windows bitmap whose pixel rows are cut short
// instead of failing, so a damaged file would load as a partly black picture.
// Uncompressed bitmaps must hold every row their header promises.
void CheckBitmapFile(const QByteArray& bytes)
{
    constexpr int FileHeaderSize = 14;
    // Thirty bytes cover each field read for the 12-byte header, which ends at offset 26; the
    // larger header needs 54 and is tested again below. Data that is shorter or has no BM mark
    // passes without an error here and is left to the image reader.
    if (bytes.size() < FileHeaderSize + 16 || !bytes.startsWith("BM"))
        return;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const uint32_t pixelOffset = qFromLittleEndian<uint32_t>(data + 10);
    const uint32_t infoSize = qFromLittleEndian<uint32_t>(data + 14);
    int64_t width = 0;
    int64_t height = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    if (infoSize == 12) {
        width = qFromLittleEndian<uint16_t>(data + 18);
        height = qFromLittleEndian<uint16_t>(data + 20);
        bitCount = qFromLittleEndian<uint16_t>(data + 24);
    } else if (infoSize >= 40 && bytes.size() >= FileHeaderSize + 40) {
        // Signed here, unlike the 16-bit sizes of the short header: a negative height marks rows
        // stored top to bottom, so only its magnitude counts as the number of rows.
        width = qFromLittleEndian<int32_t>(data + 18);
        height = qFromLittleEndian<int32_t>(data + 22);
        bitCount = qFromLittleEndian<uint16_t>(data + 28);
        compression = qFromLittleEndian<uint32_t>(data + 30);
    } else {
        return;
    }
    constexpr uint32_t Uncompressed = 0;
    constexpr uint32_t BitFields = 3;
    // Compressed rows have no fixed length, so the size of the pixel data cannot be worked out
    // from the header.
    if (compression != Uncompressed && compression != BitFields)
        return;
    // Rejecting a zero height here also keeps the division by the row count below valid.
    if (width <= 0 || height == 0 || bitCount <= 0 || bitCount > 32)
        throw EInvalidFormat(QStringLiteral("Bitmap image is not valid"));
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes. In 64 bits even the largest width times 32 fits.
    const int64_t stride = ((width * bitCount + 31) / 32) * 4;
    // Divided, not multiplied: header values near their limits would overflow.
    const int64_t rows = std::abs(height);
    // Signed, so that a pixel offset beyond the end of the data gives a negative number rather
    // than a huge one.
    const int64_t room = int64_t(bytes.size()) - int64_t(pixelOffset);
    // Rounding down loses nothing: with 10 rows of 16 bytes and 159 bytes of room, 159 / 10 = 15
    // is less than 16 and the file is refused; 160 bytes pass.
    if (room < 0 || stride > room / rows)
        throw EInvalidFormat(QStringLiteral("Bitmap image is truncated"));
}

// The overlap of a placement: dest is in destination coordinates, and sourceLeft and sourceTop
// name the source pixel that falls on its top-left corner.
struct Clip {
    TKVRect dest;
    int32_t sourceLeft = 0;
    int32_t sourceTop = 0;
};

// Clips a source of the given bounds placed at (x, y) against the destination
// bounds; false when nothing overlaps.
bool ClipPlacement(const TKVRect& destBounds, const TKVRect& sourceBounds, int32_t x, int32_t y, Clip& clip)
{
    if (!destBounds.IsValid() || !sourceBounds.IsValid())
        return false;
    TKVRect placed = sourceBounds;
    placed.Offset(x, y);
    clip.dest = destBounds;
    if (!placed.Intersects(clip.dest) || !clip.dest.Intersect(placed))
        return false;
    // A 10 x 10 source at (-3, 2) covers columns -3 to 7, of which 0 to 7 remain, so reading
    // starts at source column 0 - (-3) = 3 and row 2 - 2 = 0. This relies on source bounds that
    // start at (0, 0), as Resize makes them.
    clip.sourceLeft = KVChecked::Sub(clip.dest.Left, x);
    clip.sourceTop = KVChecked::Sub(clip.dest.Top, y);
    return true;
}

// One row of an exchange with a platform bitmap: every word, or only those
// that are not transparent. No blending and no change of the fourth byte.
void CopyRow(uint32_t* dest, const uint32_t* source, size_t count, bool skipTransparent)
{
    if (skipTransparent)
        KVPixelSpans::CopyOpaque(dest, source, count, 0);
    else
        KVPixelSpans::Copy(dest, source, count, 0);
}

}

const TKVMulTable& MulTable()
{
    // Built on the first call; the language guarantees that concurrent first calls construct it
    // once.
    static const MulTableHolder holder;
    return holder.table;
}

uint32_t TKVSpriteBitmap::ColorToPixel(TColor color)
{
    // Tested before the colour is resolved, since the marker is a pixel word and must not have its
    // bytes exchanged.
    if (color == clTransparentPixel)
        return TransparentPixel;
    // The leading :: is needed: without it the name would find this member and recurse.
    return ::ColorToPixel(ColorToRGB(color));
}

TKVSpriteBitmap::TKVSpriteBitmap(TBitmap& bitmap, bool autoTransparent) { LoadFromBitmap(bitmap, autoTransparent); }

// Copies pixels and size only; the new bitmap's reference count starts at 0, whatever the source's
// is.
TKVSpriteBitmap::TKVSpriteBitmap(const TKVSpriteBitmap& source) { Assign(source); }

TKVSpriteBitmap::TKVSpriteBitmap(const TKVRect& rect, TColor color) { SetSize(rect.Width(), rect.Height(), color); }

// Sets the size but not the contents: a reused block still holds old words, in places that no
// longer match their rows. Callers must write every pixel afterwards, as SetSize and
// LoadFromBitmap do.
void TKVSpriteBitmap::Resize(int32_t width, int32_t height)
{
    m_opaqueRows.Forget();
    if (width <= 0 || height <= 0) {
        m_bounds.Clear();
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<uint32_t>().swap(m_pixels);
        return;
    }
    // Checked before the pixels or bounds change, so a refused size keeps the old picture. 16384 x
    // 1024 is exactly MaxPixels and passes; 16384 x 1025 does not.
    if (width > MaxSide || height > MaxSide || int64_t(width) * height > MaxPixels)
        throw ERangeError(QStringLiteral("Sprite bitmap size %1 x %2 is too large").arg(width).arg(height));
    // The compositor resizes its work bitmap for every dirty area: reusing
    // the block keeps those loops free of allocation.
    m_pixels.resize(size_t(width) * size_t(height));
    // Set after the allocation, so that if it fails the old bounds still match the old pixels.
    m_bounds = TKVRect(0, 0, width, height);
}

uint32_t* TKVSpriteBitmap::ScanLine(int32_t row)
{
    // The spans are forgotten when the pointer is fetched, not when it is written through, so
    // fetch it again for writes that follow a call to OpaqueRows.
    m_opaqueRows.Forget();
    return const_cast<uint32_t*>(std::as_const(*this).ScanLine(row));
}

const uint32_t* TKVSpriteBitmap::ScanLine(int32_t row) const
{
    // An empty bitmap has height 0, so any row raises the error.
    if (row < 0 || row >= Height())
        throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range"));
    return m_pixels.data() + size_t(row) * size_t(Width());
}

TColor TKVSpriteBitmap::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return clTransparentPixel;
    const uint32_t pixel = m_pixels[size_t(y) * size_t(Width()) + size_t(x)];
    return pixel == TransparentPixel ? clTransparentPixel : PixelToColor(pixel);
}

void TKVSpriteBitmap::Assign(const TKVSpriteBitmap& source)
{
    if (&source == this)
        return;
    m_opaqueRows.Forget();
    m_pixels = source.m_pixels;
    m_bounds = source.m_bounds;
}

void TKVSpriteBitmap::LoadFromBitmap(TBitmap& bitmap, bool autoTransparent)
{
    Resize(bitmap.Width(), bitmap.Height());
    if (Empty())
        return;
    // Transparent words are copied too, because Resize may have left old pixels that would
    // otherwise show through.
    CopyFromBitmap(bitmap, 0, 0, false);
    // Must come before the colour key: ReplaceColor compares whole words, so a leftover fourth
    // byte could keep equal colours from matching.
    NormaliseImported(m_pixels.data(), m_pixels.size());
    if (autoTransparent)
        ReplaceColor(GetPixel(0, 0), clTransparentPixel);
}

void TKVSpriteBitmap::SetSize(int32_t width, int32_t height, TColor color)
{
    Resize(width, height);
    // Overwrites the whole block, including whatever Resize kept from the previous size.
    KVPixelSpans::Fill(m_pixels.data(), m_pixels.size(), ColorToPixel(color));
}

bool TKVSpriteBitmap::LoadFromStream(TStream& stream, bool autoTransparent)
{
    // No bitmap we accept takes more room in its file than its pixels do at
    // 32 bits, plus headers and colour table.
    constexpr int64_t MaxFileSize = TBitmap::MaxBytes + 1024 * 1024;
    // Measured before reading, so an oversized stream is refused without being loaded into memory.
    if (stream.Size() - stream.Position() > MaxFileSize)
        throw EInvalidFormat(QStringLiteral("Bitmap file is too large"));
    const QByteArray bytes = stream.ReadAll();
    CheckBitmapFile(bytes);
    TMemoryStream data(bytes);
    // Decoding goes into a temporary, so an error in the file is raised before this bitmap is
    // touched.
    TBitmap bitmap;
    bitmap.LoadFromStream(data);
    LoadFromBitmap(bitmap, autoTransparent);
    return true;
}

bool TKVSpriteBitmap::LoadFromFile(const QString& fileName, bool autoTransparent)
{
    TFileStream file(fileName, TFileMode::fmOpenRead);
    // LoadFromStream is virtual, so a class that overrides it changes file loading as well.
    return LoadFromStream(file, autoTransparent);
}

bool TKVSpriteBitmap::LoadFromResource(TKVResourceHelper* resourceHelper, const QString& name, bool autoTransparent)
{
    // Returns false, with the bitmap unchanged, both for a null helper and for a resource that
    // yields no bitmap.
    if (!resourceHelper)
        return false;
    const std::unique_ptr<TBitmap> bitmap = resourceHelper->CreateResourceObject(name);
    if (!bitmap)
        return false;
    LoadFromBitmap(*bitmap, autoTransparent);
    return true;
}

// Stores the word as it is, without blending, so filling with TransparentPixel erases the area.
void TKVSpriteBitmap::FillRect(const TKVRect& rect, uint32_t pixel)
{
    TKVRect clip = m_bounds;
    if (!rect.IsValid() || !clip.Intersect(rect))
        return;
    const size_t width = size_t(clip.Width());
    for (int32_t row = clip.Top; row < clip.Bottom; ++row)
        KVPixelSpans::Fill(ScanLine(row) + clip.Left, width, pixel);
}

void TKVSpriteBitmap::FrameRect(const TKVRect& rect, uint32_t pixel)
{
    if (!rect.IsValid())
        return;
    // For a rect of (2, 3, 6, 8) the sides are rows 3 and 7 and columns 2 and 5. Corners are
    // written twice, which is harmless as nothing blends. Each side is clipped separately, so a
    // side outside the bitmap is left out rather than moved to its edge.
    FillRect(TKVRect(rect.Left, rect.Top, rect.Right, rect.Top + 1), pixel);
    FillRect(TKVRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), pixel);
    FillRect(TKVRect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), pixel);
    FillRect(TKVRect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), pixel);
}

void TKVSpriteBitmap::TileRow(int32_t row, int32_t left, int32_t right, const TKVSpriteBitmap& pattern)
{
    // Clamping to the bitmap also keeps x from being negative, which the remainder below depends
    // on.
    left = std::max(left, m_bounds.Left);
    right = std::min(right, m_bounds.Right);
    if (pattern.Empty() || row < 0 || row >= Height() || left >= right)
        return;
    const uint32_t* source = pattern.ScanLine(row % pattern.Height());
    uint32_t* line = ScanLine(row);
    // One copy for each repetition of the pattern the columns cross.
    for (int32_t x = left; x < right;) {
        const int32_t column = x % pattern.Width();
        // With a pattern 4 wide and columns 3 to 10, the copies are 1 pixel from column 3, then 4
        // and 2 pixels from column 0.
        const int32_t count = std::min(right - x, pattern.Width() - column);
        KVPixelSpans::Copy(line + x, source + column, size_t(count), 0);
        x += count;
    }
}

// Reads its own rows through the const ScanLine, so this bitmap keeps its opaque spans while those
// of dest are forgotten.
void TKVSpriteBitmap::DrawTo(TKVSpriteBitmap& dest, int32_t x, int32_t y, uint8_t opacity) const
{
    Clip clip;
    if (opacity == 0 || !ClipPlacement(dest.m_bounds, m_bounds, x, y, clip))
        return;
    const size_t width = size_t(clip.dest.Width());
    for (int32_t row = 0; row < clip.dest.Height(); ++row)
        KVPixelSpans::Blend(dest.ScanLine(clip.dest.Top + row) + clip.dest.Left,
            ScanLine(clip.sourceTop + row) + clip.sourceLeft, width, opacity, 0);
}

void TKVSpriteBitmap::DrawToBitmap(TBitmap& bitmap, int32_t x, int32_t y, bool skipTransparent) const
{
    Clip clip;
    const TKVRect target(0, 0, bitmap.Width(), bitmap.Height());
    if (bitmap.Empty() || !ClipPlacement(target, m_bounds, x, y, clip))
        return;
    const size_t width = size_t(clip.dest.Width());
    for (int32_t row = 0; row < clip.dest.Height(); ++row)
        CopyRow(bitmap.ScanLine(clip.dest.Top + row) + clip.dest.Left, ScanLine(clip.sourceTop + row) + clip.sourceLeft,
            width, skipTransparent);
}

void TKVSpriteBitmap::CopyFromBitmap(const TBitmap& bitmap, int32_t x, int32_t y, bool skipTransparent)
{
    // Here the platform bitmap is the source: our bounds offset by (x, y)
    // select the region read, written back at the clipped position minus (x, y).
    Clip clip;
    // A bitmap of ours 10 wide, read at x = 5 from a source 12 wide, takes source columns 5 to 11
    // into columns 0 to 6; columns 7 to 9 keep their old pixels.
    const TKVRect source(0, 0, bitmap.Width(), bitmap.Height());
    if (bitmap.Empty() || !ClipPlacement(source, m_bounds, x, y, clip))
        return;
    const size_t width = size_t(clip.dest.Width());
    for (int32_t row = 0; row < clip.dest.Height(); ++row)
        CopyRow(ScanLine(clip.sourceTop + row) + clip.sourceLeft, bitmap.ScanLine(clip.dest.Top + row) + clip.dest.Left,
            width, skipTransparent);
}

TKVPaintedRows& TKVSpriteBitmap::OpaqueRows() const
{
    // Address, stride and size are passed on every call because Resize and Assign can move or
    // reshape the block.
    m_opaqueRows.Follow(
        reinterpret_cast<const uchar*>(m_pixels.data()), qsizetype(Width()) * 4, QSize(Width(), Height()));
    return m_opaqueRows;
}

QImage TKVSpriteBitmap::AsImage() const
{
    if (Empty())
        return QImage();
    // The image neither copies nor owns the pixels, so this bitmap must outlive it.
    return QImage(reinterpret_cast<const uchar*>(m_pixels.data()), Width(), Height(), qsizetype(Width()) * 4,
        QImage::Format_RGB32);
}

void TKVSpriteBitmap::MirrorX()
{
    if (Width() < 2 || Height() < 1)
        return;
    for (int32_t row = 0; row < Height(); ++row) {
        uint32_t* line = ScanLine(row);
        std::reverse(line, line + Width());
    }
}

std::unique_ptr<TKVSpriteBitmap> TKVSpriteBitmap::Rotate(double radians) const
{
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    const TKVRect bounds = m_bounds.RotatedBounds(radians, offsetX, offsetY);
    auto result = std::make_unique<TKVSpriteBitmap>();
    // Starts out transparent, so destination pixels that map to no source pixel stay see-through.
    // A rotated size beyond the limits raises ERangeError here.
    result->SetSize(bounds.Width(), bounds.Height(), clTransparentPixel);
    if (Empty() || result->Empty())
        return result;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Each destination pixel takes the source pixel under its centre. Sampling
    // at the integer corner instead would map the first destination row past
    // the source's exclusive edge for quarter turns and lose a whole column.
    for (int32_t i = 0; i < result->Height(); ++i) {
        uint32_t* dest = result->ScanLine(i);
        const double y = double(i) + 0.5 + offsetY;
        for (int32_t j = 0; j < result->Width(); ++j) {
            const double x = double(j) + 0.5 + offsetX;
            // Turns the destination centre back into the source; taking off 0.5 converts a centre
            // to an index. For a quarter turn (c = 0, s = 1) with offsetY = -4, row 0 has y = -3.5
            // and sx = 3, the last column of a source 4 wide. Rounding absorbs the tiny error of
            // the cosine.
            const double sx = std::nearbyint(x * c - y * s - 0.5);
            const double sy = std::nearbyint(y * c + x * s - 0.5);
            // Compared as doubles, before the conversion to an unsigned index, where a negative
            // value would be invalid.
            if (sx >= 0 && sy >= 0 && sx < Width() && sy < Height())
                dest[j] = m_pixels[size_t(sy) * size_t(Width()) + size_t(sx)];
        }
    }
    return result;
}

std::unique_ptr<TKVSpriteBitmap> TKVSpriteBitmap::RotateDegrees(double degrees) const
{
    return Rotate(degrees * KVDegreesToRadians);
}

std::unique_ptr<TKVSpriteBitmap> TKVSpriteBitmap::BlurHorizontal(double sigma) const
{
    auto result = std::make_unique<TKVSpriteBitmap>(*this);
    // Written as a negation so that NaN, like zero and negative values, returns a plain copy.
    if (Empty() || !(sigma > 0))
        return result;

    constexpr int MaxRadius = 32;
    std::array<double, 2 * MaxRadius + 1> kernel {};
    double sum = 0;
    for (int i = -MaxRadius; i <= MaxRadius; ++i) {
        const double ratio = i / sigma;
        kernel[size_t(i + MaxRadius)] = std::exp(-ratio * ratio / 2);
        sum += kernel[size_t(i + MaxRadius)];
    }
    for (double& weight : kernel)
        weight /= sum;

    // Drop outer pairs while together they weigh less than half a step of an
    // 8-bit channel; the pair that crosses that limit is dropped too.
    int radius = MaxRadius;
    double trimmed = 0;
    // With sigma 1 the pairs from 32 down to 4 weigh about 0.0003 together; the pair at 3 adds
    // 0.0089 and passes 1/510, leaving radius 2. At least one pair is always dropped, so the
    // radius lies between 1 and 31.
    while (trimmed < 1.0 / 510 && radius > 1) {
        trimmed += 2 * kernel[size_t(radius + MaxRadius)];
        --radius;
    }
    // Scales the remaining weights back to a sum of 1. Without this, sigma 1 would keep only 0.991
    // and turn a flat 255 into 253.
    sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + MaxRadius)];
    for (int i = -radius; i <= radius; ++i)
        kernel[size_t(i + MaxRadius)] /= sum;

    const int32_t width = Width();
    for (int32_t row = 0; row < Height(); ++row) {
        // Reads from this bitmap and writes to the copy, so pixels already blurred do not feed
        // into their neighbours.
        const uint32_t* source = ScanLine(row);
        uint32_t* dest = result->ScanLine(row);
        for (int32_t x = 0; x < width; ++x) {
            // Transparent pixels stay as they are, so the blur softens colours inside the shape
            // without spreading its outline.
            if (dest[x] == TransparentPixel)
                continue;
            double red = 0;
            double green = 0;
            double blue = 0;
            for (int i = -radius; i <= radius; ++i) {
                // Beyond the left and right edges the outermost pixel is repeated.
                const int32_t column = std::clamp(x - i, 0, width - 1);
                const uint32_t pixel = source[column];
                // The skipped weight is not shared among the others, so a transparent neighbour
                // counts as black and opaque pixels beside it darken.
                if (pixel == TransparentPixel)
                    continue;
                const double weight = kernel[size_t(i + MaxRadius)];
                blue += weight * (pixel & 0xFF);
                green += weight * ((pixel >> 8) & 0xFF);
                red += weight * ((pixel >> 16) & 0xFF);
            }
            const auto channel = [](double value) { return uint32_t(std::clamp(std::nearbyint(value), 0.0, 255.0)); };
            dest[x] = (dest[x] & 0xFF000000u) | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
        }
    }
    return result;
}

std::unique_ptr<TKVSpriteBitmap> TKVSpriteBitmap::Blur(double sigma) const
{
    if (sigma == 0)
        return std::make_unique<TKVSpriteBitmap>(*this);
    // The Gaussian is separable, so two one-way passes replace a square kernel: at radius 2 that
    // is 10 samples a pixel instead of 25. The quarter turn lets the row pass handle columns, and
    // the turn back restores the orientation.
    auto rows = BlurHorizontal(sigma);
    auto turned = rows->RotateDegrees(90);
    rows = turned->BlurHorizontal(sigma);
    return rows->RotateDegrees(-90);
}

void TKVSpriteBitmap::ReplaceColor(TColor oldColor, TColor newColor)
{
    if (Empty())
        return;
    const uint32_t from = ColorToPixel(oldColor);
    const uint32_t to = ColorToPixel(newColor);
    m_opaqueRows.Forget();
    // Matches the whole word, fourth byte included. Either colour may be clTransparentPixel, which
    // makes a colour see-through or fills the see-through pixels.
    std::replace(m_pixels.begin(), m_pixels.end(), from, to);
}

void TKVSpriteBitmap::Greyscale()
{
    const TKVMulTable& mul = MulTable();
    m_opaqueRows.Forget();
    for (uint32_t& pixel : m_pixels) {
        if (pixel == TransparentPixel)
            continue;
        // The weights for blue, green and red add up to 256, so the sum cannot exceed a byte. Each
        // product rounds down: white gives 27 + 150 + 76 = 253.
        const uint32_t grey
            = uint8_t(mul[28][pixel & 0xFF] + mul[151][(pixel >> 8) & 0xFF] + mul[77][(pixel >> 16) & 0xFF]);
        pixel = (pixel & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    }
}

void TKVSpriteBitmap::Release()
{
    if (m_refCount < 1)
        return;
    // The last release destroys the object, so a counted bitmap must have been created with new,
    // and the caller must not use it afterwards. The count is a plain int, without protection
    // against concurrent changes.
    if (--m_refCount == 0)
        delete this;
}
