// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TDrawingImport.h"

#include "data/TPictureBitmap.h"
#include "data/TRegionMap.h"
#include "platform/TPngCheck.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr int Width = TPictureBitmap::Width;
constexpr int Height = TPictureBitmap::Height;
constexpr uchar Paper = 255;

// The paint colours a region may get by default, and the white of the
// background, numbered as the colour points number them.
constexpr int FirstPaintCode = 1;
constexpr int PaintCodeCount = 10;
constexpr int WhiteCode = 12;

// Lines must be at least this much darker than the paper; an image with less
// contrast is blank paper.
constexpr int MinContrast = 32;
// In a drawing most of the sheet is paper: at least this share of the pixels
// lies within PaperSpread grey levels of the paper's most common level. A
// photo or a painting spreads its pixels over many levels and is refused.
constexpr double MinPaperShare = 0.5;
constexpr int PaperSpread = 32;
// A line drawing has few pixels between its ink (at most InkLevel) and its
// paper.
constexpr int InkLevel = 64;
constexpr double MaxMiddleToneShare = 0.15;
// Paper, even a greyish scan of it, is light; a darker common level is the
// even part of a photo.
constexpr int MinPaperLevel = 160;
// Black islands of at most this many pixels (8-connected) are dirt or scanner
// noise, not lines.
constexpr int MaxSpeckPixels = 6;
// Two regions that come this close across a line are neighbours.
constexpr int NeighbourReach = 3;

using TMask = std::vector<uchar>; // Width x Height, 1 = line

size_t At(int x, int y) { return size_t(y) * size_t(Width) + size_t(x); }

// The bytes are an SVG when an "<svg" element starts within the first few
// kilobytes of text that opens with a tag (after a byte order mark or space).
bool LooksLikeSvg(const QByteArray& bytes)
{
    QByteArray head = bytes.left(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    return head.startsWith('<') && head.contains("<svg");
}

// The size the drawing is fitted to: as large as the picture allows, with the
// drawing's own proportions.
QSize FittedSize(QSizeF source)
{
    const double scale = std::min(Width / source.width(), Height / source.height());
    return QSize(std::clamp(int(std::lround(source.width() * scale)), 1, Width),
        std::clamp(int(std::lround(source.height() * scale)), 1, Height));
}

struct TDecoded {
    TDrawingImport::TError Error = TDrawingImport::TError::None;
    QImage Fitted; // RGB32 on white, of the fitted size
};

TDecoded Fail(TDrawingImport::TError error) { return TDecoded { error, {} }; }

TDecoded DecodeSvg(const QByteArray& bytes)
{
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return Fail(TDrawingImport::TError::NotAnImage);
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    if (size.isEmpty() || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return Fail(TDrawingImport::TError::NotAnImage);
    if (size.width() * size.height() > double(TDrawingImport::MaxSourcePixels))
        return Fail(TDrawingImport::TError::TooLarge);
    // Rendered straight at the fitted size, so that lines stay as sharp as
    // the drawing has them.
    QImage fitted(FittedSize(size), QImage::Format_RGB32);
    fitted.fill(Qt::white);
    QPainter painter(&fitted);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(fitted.size())));
    painter.end();
    return TDecoded { TDrawingImport::TError::None, fitted };
}

TDecoded DecodeRaster(const QByteArray& bytes)
{
    if (TPngCheck::ChunkRunsPastTheEnd(bytes))
        return Fail(TDrawingImport::TError::NotAnImage);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return Fail(TDrawingImport::TError::NotAnImage);
    // The header's size decides before a single pixel is decoded; an image
    // that does not state its size is not read at all.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return Fail(TDrawingImport::TError::NotAnImage);
    if (qint64(size.width()) * qint64(size.height()) > TDrawingImport::MaxSourcePixels)
        return Fail(TDrawingImport::TError::TooLarge);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return Fail(TDrawingImport::TError::NotAnImage);
    // Transparent parts become white paper.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    // Smooth scaling averages the pixels a target pixel covers, so a thin
    // line shrinks into a grey that the threshold still finds.
    const QImage fitted = flat.scaled(FittedSize(QSizeF(flat.size())), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return TDecoded { TDrawingImport::TError::None, fitted };
}

// The grey levels of the fitted drawing, centred on white paper of the
// picture's size, and the place the drawing takes on it.
struct TGreyPicture {
    std::vector<uchar> Levels = std::vector<uchar>(size_t(Width) * size_t(Height), Paper);
    QRect Drawing;
};

TGreyPicture CentreOnPaper(const QImage& fitted)
{
    TGreyPicture grey;
    grey.Drawing = QRect(QPoint((Width - fitted.width()) / 2, (Height - fitted.height()) / 2), fitted.size());
    for (int y = 0; y < fitted.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(fitted.constScanLine(y));
        for (int x = 0; x < fitted.width(); ++x)
            grey.Levels[At(grey.Drawing.left() + x, grey.Drawing.top() + y)] = uchar(qGray(line[x]));
    }
    return grey;
}

// Otsu's threshold over the drawing's grey levels: the level that splits
// them into a dark and a light class lying furthest apart. Levels at or below
// it are line. Nothing is line when the image is blank (too little contrast);
// no level at all when the image is no drawing on paper.
std::optional<int> ChooseThreshold(const TGreyPicture& grey)
{
    std::array<qint64, 256> histogram {};
    for (int y = grey.Drawing.top(); y <= grey.Drawing.bottom(); ++y)
        for (int x = grey.Drawing.left(); x <= grey.Drawing.right(); ++x)
            ++histogram[grey.Levels[At(x, y)]];
    const double total = double(grey.Drawing.width()) * double(grey.Drawing.height());
    double sumAll = 0;
    for (int level = 0; level < 256; ++level)
        sumAll += double(level) * double(histogram[size_t(level)]);
    double darkCount = 0;
    double darkSum = 0;
    double bestSpread = -1;
    int threshold = -1;
    double darkMean = 0;
    double lightMean = sumAll / total;
    for (int level = 0; level < 255; ++level) {
        darkCount += double(histogram[size_t(level)]);
        darkSum += double(level) * double(histogram[size_t(level)]);
        const double lightCount = total - darkCount;
        if (darkCount == 0 || lightCount == 0)
            continue;
        const double dm = darkSum / darkCount;
        const double lm = (sumAll - darkSum) / lightCount;
        const double spread = darkCount * lightCount * (lm - dm) * (lm - dm);
        if (spread > bestSpread) {
            bestSpread = spread;
            threshold = level;
            darkMean = dm;
            lightMean = lm;
        }
    }
    if (threshold < 0 || lightMean - darkMean < MinContrast)
        return -1;
    // The paper is the most common level of the light class.
    int paperLevel = threshold + 1;
    for (int level = threshold + 1; level < 256; ++level)
        if (histogram[size_t(level)] > histogram[size_t(paperLevel)])
            paperLevel = level;
    qint64 paperPixels = 0;
    for (int level = std::max(0, paperLevel - PaperSpread); level <= std::min(255, paperLevel + PaperSpread); ++level)
        paperPixels += histogram[size_t(level)];
    if (double(paperPixels) < MinPaperShare * total)
        return std::nullopt;
    return threshold;
}

// A drawing refused for want of a closed area is a photo when a good share of
// it is neither line nor paper: the many middle tones of a photo, where a
// drawing has only the soft edges of its lines.
bool LooksLikePhoto(const TGreyPicture& grey, int threshold)
{
    std::array<qint64, 256> histogram {};
    for (int y = grey.Drawing.top(); y <= grey.Drawing.bottom(); ++y)
        for (int x = grey.Drawing.left(); x <= grey.Drawing.right(); ++x)
            ++histogram[grey.Levels[At(x, y)]];
    int paperLevel = std::min(255, threshold + 1);
    for (int level = paperLevel; level < 256; ++level)
        if (histogram[size_t(level)] > histogram[size_t(paperLevel)])
            paperLevel = level;
    qint64 middle = 0;
    for (int level = InkLevel + 1; level < 256; ++level)
        if (std::abs(level - paperLevel) > PaperSpread)
            middle += histogram[size_t(level)];
    const double total = double(grey.Drawing.width()) * double(grey.Drawing.height());
    return paperLevel < MinPaperLevel || double(middle) > MaxMiddleToneShare * total;
}

// Makes paper of every 8-connected black island of at most MaxSpeckPixels.
void RemoveSpecks(TMask& line)
{
    std::vector<uchar> seen(line.size(), 0);
    std::vector<std::pair<int, int>> island;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (!line[At(x, y)] || seen[At(x, y)])
                continue;
            island.assign(1, { x, y });
            seen[At(x, y)] = 1;
            for (size_t next = 0; next < island.size(); ++next) {
                const auto [px, py] = island[next];
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx;
                        const int ny = py + dy;
                        if (nx >= 0 && ny >= 0 && nx < Width && ny < Height && line[At(nx, ny)] && !seen[At(nx, ny)]) {
                            seen[At(nx, ny)] = 1;
                            island.emplace_back(nx, ny);
                        }
                    }
            }
            if (island.size() <= size_t(MaxSpeckPixels))
                for (const auto& [px, py] : island)
                    line[At(px, py)] = 0;
        }
}

// One pass of a 3 x 3 square over the mask: with Any, a pixel becomes line
// when any pixel of its square is line (dilation); otherwise only when all
// are (erosion). Outside the picture counts as paper for the dilation and as
// line for the erosion, so the frame neither grows nor eats lines.
TMask SquarePass(const TMask& in, bool any)
{
    auto get = [&](int x, int y) -> bool {
        if (x < 0 || y < 0 || x >= Width || y >= Height)
            return !any;
        return in[At(x, y)] != 0;
    };
    TMask rows(in.size());
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool a = get(x - 1, y), b = get(x, y), c = get(x + 1, y);
            rows[At(x, y)] = any ? (a || b || c) : (a && b && c);
        }
    auto getRow = [&](int x, int y) -> bool {
        if (y < 0 || y >= Height)
            return !any;
        return rows[At(x, y)] != 0;
    };
    TMask out(in.size());
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool a = getRow(x, y - 1), b = getRow(x, y), c = getRow(x, y + 1);
            out[At(x, y)] = any ? (a || b || c) : (a && b && c);
        }
    return out;
}

// Closes gaps of up to two pixels in the lines by a morphological closing
// with a 3 x 3 square. Only paper where no 3 x 3 square of paper fits turns
// into line: a gap between line ends, or a passage at most two pixels wide,
// which is the same thing to a child's flood fill. Every region that could be
// coloured (at least MinRegionDepth deep, so five pixels across) keeps its
// shape, corners included, which joining line ends by guesswork would not
// promise.
void CloseGaps(TMask& line) { line = SquarePass(SquarePass(line, true), false); }

QImage ToImage(const TMask& line)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Width; ++x)
            out[x] = line[At(x, y)] ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return image;
}

// Pairs of kept regions that come within NeighbourReach pixels of each other
// across a line, as an adjacency list indexed by label.
std::vector<std::set<int>> FindNeighbours(const TRegionMap& map, const std::vector<bool>& kept)
{
    std::vector<std::set<int>> neighbours(map.Regions().size() + 1);
    std::set<int> near;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (map.LabelAt(x, y) != 0)
                continue;
            near.clear();
            for (int dy = -NeighbourReach; dy <= NeighbourReach; ++dy)
                for (int dx = -NeighbourReach; dx <= NeighbourReach; ++dx) {
                    const int label = map.LabelAt(x + dx, y + dy);
                    if (label != 0 && kept[size_t(label)])
                        near.insert(label);
                }
            for (int a : near)
                for (int b : near)
                    if (a != b)
                        neighbours[size_t(a)].insert(b);
        }
    return neighbours;
}

// Greedy colouring: each region takes the first paint colour none of its
// already coloured neighbours has, starting the search at a colour that
// moves on from region to region so that the picture gets a variety. With
// ten colours a drawing would need a region touching ten others, all
// different, to run out; it then takes the colour its neighbours use least.
std::vector<int> ChooseColours(
    const std::vector<int>& labels, const std::vector<std::set<int>>& neighbours, int backgroundLabel)
{
    std::vector<int> code(neighbours.size(), 0);
    if (backgroundLabel != 0)
        code[size_t(backgroundLabel)] = WhiteCode;
    int turn = 0;
    for (int label : labels) {
        if (label == backgroundLabel)
            continue;
        std::array<int, PaintCodeCount> used {};
        for (int other : neighbours[size_t(label)])
            if (code[size_t(other)] >= FirstPaintCode && code[size_t(other)] < FirstPaintCode + PaintCodeCount)
                ++used[size_t(code[size_t(other)] - FirstPaintCode)];
        int best = -1;
        for (int k = 0; k < PaintCodeCount; ++k) {
            const int candidate = (turn + k) % PaintCodeCount;
            if (best < 0 || used[size_t(candidate)] < used[size_t(best)])
                best = candidate;
            if (used[size_t(candidate)] == 0)
                break;
        }
        code[size_t(label)] = FirstPaintCode + best;
        turn = (best + 1) % PaintCodeCount;
    }
    return code;
}

TDrawingImport::TResult Analyse(const TDecoded& decoded)
{
    TDrawingImport::TResult result;
    const TGreyPicture grey = CentreOnPaper(decoded.Fitted);
    const std::optional<int> threshold = ChooseThreshold(grey);
    if (!threshold) {
        result.Error = TDrawingImport::TError::LooksLikePhoto;
        return result;
    }
    TMask line(grey.Levels.size());
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = grey.Levels[i] <= *threshold ? 1 : 0;
    RemoveSpecks(line);
    CloseGaps(line);

    const TRegionMap map(ToImage(line));
    std::vector<bool> kept(map.Regions().size() + 1, false);
    std::vector<int> keptLabels;
    bool closedRegion = false;
    int backgroundLabel = 0;
    for (const TRegion& region : map.Regions()) {
        if (!TRegionMap::IsHittable(region))
            continue;
        kept[size_t(region.Label)] = true;
        keptLabels.push_back(region.Label);
        closedRegion = closedRegion || !region.TouchesEdge;
        // The largest region on the frame is the background; it stays white
        // as in the program's own pictures.
        if (region.TouchesEdge
            && (backgroundLabel == 0 || region.PixelCount > map.RegionOf(backgroundLabel).PixelCount))
            backgroundLabel = region.Label;
    }
    if (!closedRegion) {
        result.Error = LooksLikePhoto(grey, *threshold) ? TDrawingImport::TError::LooksLikePhoto
                                                        : TDrawingImport::TError::NoRegion;
        return result;
    }
    if (int(keptLabels.size()) > TQuiloFile::MaxPoints) {
        result.Error = TDrawingImport::TError::TooManyRegions;
        return result;
    }
    // Regions too small to hit become line, so every white pixel left belongs
    // to a region with a point.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int label = map.LabelAt(x, y);
            if (label != 0 && !kept[size_t(label)])
                line[At(x, y)] = 1;
        }
    const std::vector<int> code = ChooseColours(keptLabels, FindNeighbours(map, kept), backgroundLabel);
    for (int label : keptLabels) {
        const QPoint p = map.RegionOf(label).Interior;
        result.Points.push_back(TQuiloPoint { int16_t(p.x()), int16_t(p.y()), int16_t(code[size_t(label)]) });
    }
    result.Bitmap = TPictureBitmap::Encode(ToImage(line));
    return result;
}

}

TDrawingImport::TResult TDrawingImport::FromBytes(const QByteArray& bytes)
{
    return Import(bytes, LooksLikeSvg(bytes));
}

TDrawingImport::TResult TDrawingImport::FromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TResult result;
        result.Error = TError::NotAnImage;
        return result;
    }
    const QByteArray bytes = file.readAll();
    const bool svg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    return Import(bytes, svg || LooksLikeSvg(bytes));
}

TDrawingImport::TResult TDrawingImport::Import(const QByteArray& bytes, bool svg)
{
    const TDecoded decoded = svg ? DecodeSvg(bytes) : DecodeRaster(bytes);
    if (decoded.Error != TError::None) {
        TResult result;
        result.Error = decoded.Error;
        return result;
    }
    return Analyse(decoded);
}
