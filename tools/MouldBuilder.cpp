// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/MouldBuilder.h"

#include "platform/Exception.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A small deterministic source of numbers: the engine's output is fixed by
// the standard, unlike the library's distributions.
class Dice {
public:
    explicit Dice(unsigned seed)
        : m_engine(seed)
    {
    }
    double Uniform(double low, double high) { return low + (high - low) * double(m_engine() >> 8) / double(1u << 24); }
    int Sign() { return (m_engine() >> 31) ? 1 : -1; }

private:
    std::mt19937 m_engine;
};

// One cut line of length Length along the u axis with a knob bulging towards
// +v: a straight run, a narrow neck and a round head, then straight again.
QPainterPath EdgePath(double length, double cellShort, Dice& dice)
{
    const double centre = length * dice.Uniform(0.44, 0.56);
    const double head = cellShort * dice.Uniform(0.17, 0.19);
    const double neck = head * dice.Uniform(0.52, 0.6);
    const double reach = std::min(cellShort * dice.Uniform(0.31, 0.34), double(MouldBuilder::Margin) - 4.0);
    const double headCentre = reach - head;
    const double neckTop = headCentre - std::sqrt(head * head - neck * neck);
    // Angle of the neck point on the head circle, measured as Qt does
    // (degrees, counter-clockwise with y pointing up).
    const double neckAngle = std::atan2(headCentre - neckTop, -neck) * 180.0 / M_PI;

    QPainterPath path(QPointF(0, 0));
    path.lineTo(centre - neck * 1.6, 0);
    path.cubicTo(centre - neck * 0.7, 0, centre - neck, neckTop * 0.4, centre - neck, neckTop);
    const QRectF circle(centre - head, headCentre - head, 2 * head, 2 * head);
    // Round the far side of the head from the left neck point to the right one.
    path.arcTo(circle, neckAngle, 540.0 - 2.0 * neckAngle);
    path.cubicTo(centre + neck, neckTop * 0.4, centre + neck * 0.7, 0, centre + neck * 1.6, 0);
    path.lineTo(length, 0);
    return path;
}

// Where two strokes nearly meet, a pen can close off a few white pixels that
// belong to no piece; such pixels would be cut into no piece and leave holes
// in the finished puzzle. They join the line instead.
void BlackenStrayPockets(QImage& image, int cols, int rows)
{
    const int w = image.width() / cols;
    const int h = image.height() / rows;
    const QRgb white = qRgb(255, 255, 255);
    std::vector<char> piece(size_t(image.width()) * image.height(), 0);
    std::vector<QPoint> stack;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            stack.emplace_back(c * w + w / 2, r * h + h / 2);
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        if (!image.rect().contains(p))
            continue;
        char& mark = piece[size_t(p.y()) * image.width() + p.x()];
        if (mark || image.pixel(p) != white)
            continue;
        mark = 1;
        stack.insert(stack.end(), { p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1) });
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!piece[size_t(y) * image.width() + x])
                image.setPixel(x, y, qRgb(0, 0, 0));
}

} // namespace

std::vector<MouldSpec> MouldBuilder::Moulds()
{
    return {
        { QStringLiteral("matrijs1bis.bmp"), 3, 4, 3104u },
        { QStringLiteral("matrijs2.bmp"), 4, 4, 4104u },
        { QStringLiteral("matrijs3.bmp"), 4, 5, 4105u },
        { QStringLiteral("matrijs4.bmp"), 5, 5, 5105u },
    };
}

QImage MouldBuilder::Build(int cols, int rows, unsigned seed)
{
    if (cols < 1 || rows < 1 || Width / cols < 30 || Height / rows < 30)
        throw ERangeError(QStringLiteral("A mould of %1 x %2 pieces is not possible").arg(cols).arg(rows));
    const int w = Width / cols;
    const int h = Height / rows;
    const double cellShort = std::min(w, h);

    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, Width - 1, Height - 1);

    Dice dice(seed);
    // Vertical cuts between columns, then horizontal cuts between rows; each
    // knob points into one of the two neighbours at random.
    for (int c = 1; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            QTransform toImage(0, 1, dice.Sign(), 0, c * w, r * h);
            painter.drawPath(toImage.map(EdgePath(h, cellShort, dice)));
        }
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            QTransform toImage(1, 0, 0, dice.Sign(), c * w, r * h);
            painter.drawPath(toImage.map(EdgePath(w, cellShort, dice)));
        }
    painter.end();
    BlackenStrayPockets(image, cols, rows);
    return image;
}
