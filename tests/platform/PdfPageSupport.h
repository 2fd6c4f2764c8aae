// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a printed PDF back as pixels, through poppler's pdftoppm (installed
// by scripts/setup.sh), to see where and how sharply a picture came out.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// The PDF's first page as an image at Dpi (fractions allowed), or only the
// part Crop of it; a null image when pdftoppm fails.
inline QImage PdfPage(const QString& pdf, double dpi, QRect crop = QRect())
{
    const QString stem = pdf + QStringLiteral("-page");
    QStringList arguments { QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi, 'f', 4),
        QStringLiteral("-singlefile") };
    if (!crop.isNull())
        arguments << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y")
                  << QString::number(crop.y()) << QStringLiteral("-W") << QString::number(crop.width())
                  << QStringLiteral("-H") << QString::number(crop.height());
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), arguments << pdf << stem);
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel of Page that is not white.
inline QRect InkBounds(const QImage& page)
{
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}
