// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the picture colour information: LoadFiles over a generated archive
// of 40 password-protected pictures of 300 x 280, beside the cost of only
// inflating the same entries with the archive reader. Both report time per
// picture; the goal is a load under 1.5 times the raw inflate.

#include "data/PersistentClasses.h"
#include "data/TDataSecrets.h"
#include "data/TKVZipArchive.h"
#include "data/TKVZipWriter.h"
#include "data/TQuiloFiles.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"
#include "tests/common/ColourFiles.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPictures = 40;

// Draws black outlines on white that shift with n, so the bitmaps differ from one another. With n
// at most 39 they stay inside the picture: the rectangle starts no further right than 49 and the
// ellipse ends near y 209 of 280.
QByteArray Picture(int n)
{
    TBitmap bitmap(300, 280);
    bitmap.Image().fill(Qt::white);
    QPainter painter(&bitmap.Image());
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(10 + n, 10, 120, 90);
    painter.drawEllipse(150, 40 + n, 110, 130);
    painter.drawLine(0, 220, 299, 180 + n);
    painter.drawPolygon(QPolygon({ QPoint(40, 150), QPoint(120, 260), QPoint(20, 270) }));
    // The painter must let go of the image before it is read for saving.
    painter.end();
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return stream.Bytes();
}

// The checksum comes from the same bytes that go into the archive, which ties the colour file to
// its picture.
QByteArray ColourFile(const QByteArray& bmp)
{
    return ColourFileBytes(
        BitmapCrc32(bmp), { { 60, 50, 1 }, { 200, 100, 2 }, { 70, 230, 3 }, { 250, 250, 4 }, { 5, 5, 0 } });
}

struct Archive {
    QTemporaryDir dir;
    QString file;
    Archive()
    {
        RegisterPersistentClasses();
        file = dir.filePath(QStringLiteral("Pictures.zip"));
        TKVZipWriter writer(file);
        const QByteArray password = TDataSecrets::Current().PicturePassword();
        for (int n = 0; n < kPictures; ++n) {
            const QByteArray bmp = Picture(n);
            // The number is padded to two digits, so n = 7 gives picture07.bmp and
            // picture07.pci.xml.
            const QString name = QStringLiteral("picture%1").arg(n, 2, 10, QLatin1Char('0'));
            writer.AddEntry(name + QStringLiteral(".bmp"), bmp, password);
            writer.AddEntry(name + QStringLiteral(".pci.xml"), ColourFile(bmp), password);
        }
        writer.Commit();
    }
};

const Archive& TheArchive()
{
    // Built on the first call, before either timed loop starts, then shared. The temporary folder
    // lasts until the program exits.
    static const Archive archive;
    return archive;
}

void BM_LoadFiles(benchmark::State& state)
{
    const Archive& archive = TheArchive();
    const QByteArray password = TDataSecrets::Current().PicturePassword();
    auto files = TKVPersistent::Create<TQuiloFiles>();
    for (auto _ : state) {
        // One object is loaded again on each pass, so the count must come back to 40 and not grow.
        files->LoadFromArchive(TQuiloFiles::lfPictures, archive.file, password);
        if (files->ItemCount() != kPictures)
            state.SkipWithError("not every picture loaded");
    }
    // Inverting the rate gives seconds per picture: 80 ms for one pass over 40 pictures shows as
    // 0.002.
    state.counters["per_picture"] = benchmark::Counter(
        double(kPictures), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_InflateOnly(benchmark::State& state)
{
    const Archive& archive = TheArchive();
    TKVZipArchive zip;
    zip.Open(archive.file);
    zip.SetPassword(TDataSecrets::Current().PicturePassword());
    for (auto _ : state) {
        // Runs over 80 entries, a bitmap and a colour file for each picture, yet the counter below
        // divides by 40, as in BM_LoadFiles.
        for (int i = 0; i < zip.Count(); ++i) {
            QByteArray bytes = zip.ExtractToBytes(i);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.counters["per_picture"] = benchmark::Counter(
        double(kPictures), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}

BENCHMARK(BM_LoadFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication* app = nullptr;
    // Qt keeps references to these, so they must outlive app; the real arguments are left to the
    // benchmark library.
    int qtArgc = 1;
    static char name[] = "PictureLoadBench";
    char* qtArgv[] = { name, nullptr };
    if (!QGuiApplication::instance())
        app = new QGuiApplication(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete app;
    return 0;
}
