// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the bitmap, mould and cursor tests: where the assets are
// and a plain region walk to check what the program's flood fills will see.

#include <QDir>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

inline QString AssetsDir() { return QDir::cleanPath(QStringLiteral(QUILO_TEST_DATA_DIR "/../../../assets")); }

// The 4-connected area around Start of pixels that Inside accepts, as the
// program's border fill walks it; an explicit stack, no recursion.
inline std::vector<QPoint> RegionAt(const QImage& image, QPoint start, const std::function<bool(QRgb)>& inside)
{
    std::vector<QPoint> region;
    if (!image.rect().contains(start) || !inside(image.pixel(start)))
        return region;
    std::vector<char> seen(size_t(image.width()) * image.height(), 0);
    std::vector<QPoint> stack { start };
    seen[size_t(start.y()) * image.width() + start.x()] = 1;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        region.push_back(p);
        for (const QPoint step : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
            const QPoint n = p + step;
            if (!image.rect().contains(n))
                continue;
            char& mark = seen[size_t(n.y()) * image.width() + n.x()];
            if (!mark && inside(image.pixel(n))) {
                mark = 1;
                stack.push_back(n);
            }
        }
    }
    return region;
}

inline QRgb Opaque(QRgb colour) { return qRgb(qRed(colour), qGreen(colour), qBlue(colour)); }
