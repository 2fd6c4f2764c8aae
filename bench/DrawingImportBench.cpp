// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a teacher's drawing: a 2000 x 2000 scan of a line drawing (grey
// paper, blurred pencil lines, noise) saved as PNG, turned into a picture by
// TDrawingImport, beside one plain decode of the same file. The goal is an
// import under one second.

#include "bench/BenchSupport.h"
#include "data/TDrawingImport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// Draws one artificial scan, encodes it once, and then has RunAgainst alternate a plain decode
// with an import of those same bytes. The import's error and point count leave the timed step
// through captured variables and are reported after the loop. Side is the width and height that
// the blur and noise loops rely on, while the drawing's coordinates are written out for 2000.
constexpr int Side = 2000;

// Blurs Image's grey levels with a box of (2 Radius + 1) pixels, across and then down.
void BoxBlur(QImage& image, int radius)
{
    // Neighbours are read from this copy, since image is overwritten during the pass. With radius
    // 2, the values 214, 214, 50, 50, 50 give 578 / 5 = 115.
    QImage copy = image;
    for (int pass = 0; pass < 2; ++pass) {
        const bool across = pass == 0;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                int sum = 0;
                for (int d = -radius; d <= radius; ++d) {
                    // Beyond the border the edge pixel is repeated, so the divisor stays the same
                    // everywhere.
                    const int sx = across ? std::clamp(x + d, 0, Side - 1) : x;
                    const int sy = across ? y : std::clamp(y + d, 0, Side - 1);
                    sum += copy.constScanLine(sy)[sx];
                }
                image.scanLine(y)[x] = uchar(sum / (2 * radius + 1));
            }
        // The downward pass must start from the result of the pass across.
        copy = image;
    }
}

QByteArray ScannedDrawing()
{
    // One byte per pixel, as BoxBlur and the noise loop index the lines.
    QImage image(Side, Side, QImage::Format_Grayscale8);
    image.fill(QColor(214, 214, 214));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(50, 50, 50), 9));
    painter.drawRect(100, 100, 1800, 1800);
    painter.drawEllipse(QPointF(700, 700), 450, 380);
    painter.drawEllipse(QPointF(1400, 1300), 380, 450);
    painter.drawPolygon(QPolygonF({ QPointF(300, 1800), QPointF(900, 1150), QPointF(1100, 1800) }));
    for (int i = 0; i < 8; ++i)
        painter.drawLine(QPointF(100, 250 + i * 200), QPointF(1900, 300 + i * 200));
    // Painting has to end before the pixels are changed directly.
    painter.end();
    BoxBlur(image, 2);
    // The fixed seed gives the same noise, and so the same file, on every run.
    QRandomGenerator random(11);
    for (int y = 0; y < Side; ++y) {
        uchar* line = image.scanLine(y);
        // The upper bound is exclusive, so noise runs from -20 to 20. Clamping comes before the
        // narrowing, where -15 would wrap to 241.
        for (int x = 0; x < Side; ++x)
            line[x] = uchar(std::clamp(int(line[x]) + random.bounded(-20, 21), 0, 255));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG");
    return bytes;
}

void BM_ImportScannedDrawing(benchmark::State& state)
{
    const QByteArray png = ScannedDrawing();
    int points = 0;
    TDrawingImport::TError error = TDrawingImport::TError::None;
    // With the default stroke of one step, a decode precedes each import.
    const BenchSupport::TMedians medians = BenchSupport::RunAgainst(
        state,
        [&] {
            QImage decoded = QImage::fromData(png);
            benchmark::DoNotOptimize(decoded.constBits());
        },
        [&] {
            const TDrawingImport::TResult result = TDrawingImport::FromBytes(png);
            error = result.Error;
            points = int(result.Points.size());
        });
    if (error != TDrawingImport::TError::None)
        state.SkipWithError("the drawing was refused");
    BenchSupport::ReportAgainst(state, medians, "decode", "import");
    state.counters["points"] = points;
}

}

// Ten iterations give ten pairs, and the reported median is the sixth smallest.
BENCHMARK(BM_ImportScannedDrawing)->MeasureProcessCPUTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchSupport::RunWithApplication(argc, argv); }
