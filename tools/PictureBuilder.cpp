// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureBuilder.h"

#include "data/TPictureBitmap.h"
#include "platform/Exception.h"
#include "platform/TStream.h"
#include "tools/PictureRenderer.h"
#include "tools/PictureRules.h"
#include "tools/PictureSource.h"

#include <QDir>
#include <QStringList>

// Turns each SVG source into a finished picture in memory and can write the results out as loose
// files. BuildPictures loads a folder and passes every source to BuildPicture, which renders the
// outline, derives the colour points from outline and fills, checks the rules and only then
// encodes the bitmap. Faults travel as EInvalidFormat, so a returned picture has kept all the
// rules. WritePictureFolder needs nothing but those finished pictures.
BuiltPicture BuildPicture(const PictureSource& source)
{
    BuiltPicture picture;
    picture.Name = source.Name();
    picture.Outline = PictureRenderer::RenderOutline(source);
    picture.Points = PictureAnalyzer::Analyze(source.Name(), picture.Outline, PictureRenderer::RenderFills(source));
    const QStringList broken = PictureRules::Check(source, picture.Outline, picture.Points);
    if (!broken.isEmpty())
        throw EInvalidFormat(broken.join(QLatin1Char('\n')));
    picture.Kind = source.Kind();
    picture.Bitmap = TPictureBitmap::Encode(picture.Outline);
    // The checksum is taken over the encoded bytes, not the image, so it must follow Encode.
    picture.Crc32 = PictureRenderer::Crc32(picture.Bitmap);
    return picture;
}

std::vector<BuiltPicture> BuildPictures(const QString& sourceDir)
{
    std::vector<BuiltPicture> pictures;
    QStringList problems;
    for (const PictureSource& source : PictureSource::LoadFolder(sourceDir)) {
        try {
            pictures.push_back(BuildPicture(source));
        } catch (const EInvalidFormat& e) {
            // Each message may hold several lines, one per broken rule. Errors from LoadFolder
            // arise outside this try and end the build at once.
            problems << e.Message();
        }
    }
    // Tested before the empty check: when every picture fails, the list is empty too, and the real
    // faults must be the ones reported.
    if (!problems.isEmpty())
        throw EInvalidFormat(problems.join(QLatin1Char('\n')));
    if (pictures.empty())
        throw EInvalidFormat(QStringLiteral("No pictures (*.svg) found in %1").arg(sourceDir));
    return pictures;
}

void WritePictureFolder(const std::vector<BuiltPicture>& pictures, const QString& outDir)
{
    if (!QDir().mkpath(outDir))
        throw EWriteError(QStringLiteral("Cannot create folder %1").arg(outDir));
    const QDir dir(outDir);
    for (const BuiltPicture& picture : pictures) {
        TFileStream bitmap(dir.filePath(picture.Name + QStringLiteral(".bmp")), TFileMode::fmCreate);
        bitmap.WriteBuffer(picture.Bitmap.constData(), picture.Bitmap.size());
        // The cast writes the upper half of the CRC range as negative numbers: 0xFFFFFFFF becomes
        // -1.
        QByteArray text = "crc32 " + QByteArray::number(int32_t(picture.Crc32)) + '\n';
        for (const PicturePoint& point : picture.Points)
            text += QByteArray::number(point.X) + ' ' + QByteArray::number(point.Y) + ' '
                + QByteArray::number(point.Code) + '\n';
        TFileStream points(dir.filePath(picture.Name + QStringLiteral(".points")), TFileMode::fmCreate);
        points.WriteBuffer(text.constData(), text.size());
    }
}
