// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as a picture bitmap and a puzzle mould to the code
// that works on their pixels: colouring regions from colour points, reading
// a coloured picture back into points, cutting rectangular pieces, and
// cleaning a mould, finding its regions and cutting shaped pieces by it.
// Whatever the bitmaps hold, each step must end, stay inside the bitmaps and
// either work or refuse the mould.
//
// Input: one byte for the puzzle size, two for where the picture's bytes end,
// then the picture's bytes, then the mould's. The last bytes double as
// colour points.

#include "activities/free_colouring/TColourPointScan.h"
#include "activities/mould_puzzle/TMouldCutter.h"
#include "activities/mould_puzzle/Tscen6.h"
#include "activities/puzzle/TPuzzleCutter.h"
#include "activities/puzzle/TPuzzleGeometry.h"
#include "platform/Exception.h"
#include "platform/TFloodFill.h"
#include "platform/TStream.h"
#include "sprites/TKVSpriteBitmap.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int PictureWidth = TPuzzleGeometry::PictureWidth;
constexpr int PictureHeight = TPuzzleGeometry::PictureHeight;

// The bitmap in Bytes, or a white picture when they hold none.
std::unique_ptr<TKVSpriteBitmap> LoadOrWhite(const QByteArray& bytes)
{
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    TMemoryStream stream(bytes);
    try {
        if (bitmap->LoadFromStream(stream, false) && !bitmap->Empty())
            return bitmap;
    } catch (const Exception&) {
    }
    bitmap->SetSize(PictureWidth, PictureHeight, TColor(0xFFFFFF));
    return bitmap;
}

// Colours the region under each point the way a picture is coloured from
// its colour points: border fill up to the black lines.
void ColourAtPoints(TKVSpriteBitmap& picture, const uint8_t* data, size_t size)
{
    const QRect area(0, 0, picture.Width(), picture.Height());
    for (size_t i = 0; i + 3 <= size && i < 3 * 40; i += 3) {
        const QPoint start(data[i] * 2 - 20, data[i + 1] * 2 - 20);
        const uint32_t pixel = TKVSpriteBitmap::ColorToPixel(TColor(0x000000));
        const TFloodRegion region = TFloodFill::Find(
            picture.Pixels(), picture.Width(), area, start, pixel, TFloodFill::ColourBits, TFillStyle::fsBorder);
        const uint32_t paint = TKVSpriteBitmap::ColorToPixel(TColor(0x102030u * (data[i + 2] % 8 + 1)));
        for (const TFloodSpan& span : region.Spans)
            for (int x = span.Left; x < span.Right; ++x) {
                if (!area.contains(x, span.Y))
                    std::abort();
                picture.ScanLine(span.Y)[x] = paint;
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int option = data[0] % TPuzzleGeometry::SizeOptionCount + 1;
    const size_t rest = size - 3;
    const size_t pictureSize = rest == 0 ? 0 : (size_t(data[1]) | size_t(data[2]) << 8) % (rest + 1);
    const auto* bytes = reinterpret_cast<const char*>(data + 3);
    auto picture = LoadOrWhite(QByteArray(bytes, qsizetype(pictureSize)));
    auto mould = LoadOrWhite(QByteArray(bytes + pictureSize, qsizetype(rest - pictureSize)));

    ColourAtPoints(*picture, data + size - std::min<size_t>(size, 120), std::min<size_t>(size, 120));
    const std::vector<TQuiloPoint> points = TColourPointScan::Collect(*picture);
    if (points.size() > size_t(TQuiloFile::MaxPoints))
        std::abort();
    for (const TQuiloPoint& point : points)
        if (point.X < 0 || point.Y < 0 || point.X >= picture->Width() || point.Y >= picture->Height())
            std::abort();

    const TPuzzleGeometry geometry = TPuzzleGeometry::ForOption(option);
    for (int cell = 1; cell <= geometry.Size(); ++cell)
        TPuzzleCutter::UniformColor(*TPuzzleCutter::CutRect(*picture, geometry.CutRect(cell)));

    const auto fitted = TPuzzleCutter::Resized(*picture, PictureWidth, PictureHeight);

    TMouldCutter::CleanMould(*mould, Tscen6::MouldExtraColor(option));
    const TMouldCutter cutter(*mould, geometry);
    if (cutter.Valid())
        for (int cell = 1; cell <= geometry.Size(); ++cell) {
            const auto piece = cutter.Cut(*fitted, cell);
            if (piece->Width() != geometry.W() + 2 * TMouldCutter::Margin
                || piece->Height() != geometry.H() + 2 * TMouldCutter::Margin)
                std::abort();
        }
    return 0;
}
