#include "platform/TPicturePrinter.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

TPicturePrinter::TDialogResponder& Responder()
{
    static TPicturePrinter::TDialogResponder responder;
    return responder;
}

// The picture's area on Printer's page when turned to Orientation.
qint64 PrintedArea(const QPrinter& printer, QSize picture, QPageLayout::Orientation orientation)
{
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(orientation);
    const QRect placed = TPicturePrinter::Placement(
        picture, layout.paintRectPixels(printer.resolution()).size(), printer.resolution());
    return qint64(placed.width()) * placed.height();
}

}

TPicturePrinter::TDialogResponder TPicturePrinter::SetDialogResponder(TDialogResponder responder)
{
    TDialogResponder previous = std::move(Responder());
    Responder() = std::move(responder);
    return previous;
}

void TPicturePrinter::ChooseOrientation(QPrinter& printer, QSize picture)
{
    const QPageLayout::Orientation current = printer.pageLayout().orientation();
    const QPageLayout::Orientation other
        = current == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (PrintedArea(printer, picture, other) > PrintedArea(printer, picture, current))
        printer.setPageOrientation(other);
}

bool TPicturePrinter::ExecuteDialog(QPrinter& printer, QWidget* parent)
{
    if (Responder())
        return Responder()(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QRect TPicturePrinter::Placement(QSize picture, QSize printable, int resolution)
{
    if (picture.isEmpty() || printable.isEmpty() || resolution <= 0)
        return QRect();
    const int margin = int(std::lround(MarginMm / 25.4 * resolution));
    const QSize room = printable - QSize(2 * margin, 2 * margin);
    if (room.isEmpty())
        return QRect();
    const int factor = std::min(room.width() / picture.width(), room.height() / picture.height());
    const QSize size = factor >= 1 ? picture * factor : picture.scaled(room, Qt::KeepAspectRatio);
    return QRect(QPoint((printable.width() - size.width()) / 2, (printable.height() - size.height()) / 2), size);
}

bool TPicturePrinter::Print(const QImage& picture, QPrinter& printer)
{
    if (picture.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target = Placement(picture.size(), page.size(), printer.resolution());
    if (target.isEmpty()) {
        painter.end();
        return false;
    }
    // Enlarged, every picture pixel stays a sharp block; only a picture that
    // must shrink is smoothed, so that no thin line drops out. A PDF would
    // otherwise hold the picture as a JPEG, blurring the lines.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < picture.width());
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(target, picture);
    // The edge as four filled strips of one printer pixel: a drawn line would
    // straddle two pixel rows on a page that is not rastered like a screen.
    const QRect t = target;
    for (const QRect& strip : { QRect(t.left(), t.top(), t.width(), 1), QRect(t.left(), t.bottom(), t.width(), 1),
             QRect(t.left(), t.top(), 1, t.height()), QRect(t.right(), t.top(), 1, t.height()) })
        painter.fillRect(strip, Qt::black);
    return painter.end();
}
