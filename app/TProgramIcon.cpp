// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// The picture is built into the program, so the window has its icon wherever
// the program lies.
const QString IconResource = QStringLiteral(":/icons/com.kestrova.quilo.svg");

}

const std::vector<int>& TProgramIcon::Sizes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<int> sizes = { 16, 24, 32, 48, 64, 128, 256 };
    return sizes;
}

QImage TProgramIcon::Render(int size)
{
    QSvgRenderer renderer(IconResource);
    if (!renderer.isValid() || size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Drawing must be finished before the image is handed out.
    painter.end();
    return image;
}

QIcon TProgramIcon::Make()
{
    QIcon icon;
    for (int size : Sizes()) {
        const QImage image = Render(size);
        // Sizes that could not be rendered are left out; if none could, the icon is empty.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
