#include "platform/TPicturePrinter.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

TPicturePrinter::TDialogResponder& Responder()
{
    static TPicturePrinter::TDialogResponder responder;
    return responder;
}

// The largest size of Picture's shape inside Room; nothing when either is empty.
QSize FitInside(QSize picture, QSize room)
{
    if (picture.isEmpty() || room.isEmpty())
        return QSize();
    return picture.scaled(room, Qt::KeepAspectRatio);
}

}

TPicturePrinter::TDialogResponder TPicturePrinter::SetDialogResponder(TDialogResponder responder)
{
    TDialogResponder previous = std::move(Responder());
    Responder() = std::move(responder);
    return previous;
}

bool TPicturePrinter::ExecuteDialog(QPrinter& printer, QWidget* parent)
{
    if (Responder())
        return Responder()(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QRect TPicturePrinter::Placement(QSize picture, QSize page)
{
    if (picture.isEmpty() || page.isEmpty())
        return QRect();
    const QSize enlarged = picture * Enlargement;
    const QSize room(page.width() - Origin.x(), page.height() - Origin.y());
    if (enlarged.width() <= room.width() && enlarged.height() <= room.height())
        return QRect(Origin, enlarged);
    // Below the origin there is room for a fair picture only on large pages;
    // on a small page the whole page is used instead of a stamp-sized copy.
    const QSize fromOrigin = FitInside(enlarged, room);
    const QSize wholePage = FitInside(enlarged, page);
    if (!fromOrigin.isEmpty() && fromOrigin.width() * 2 >= wholePage.width())
        return QRect(Origin, fromOrigin);
    return QRect(QPoint(0, 0), wholePage);
}

bool TPicturePrinter::Print(const QImage& picture, QPrinter& printer)
{
    if (picture.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target = Placement(picture.size(), page.size());
    if (target.isEmpty()) {
        painter.end();
        return false;
    }
    // Every picture pixel becomes a sharp block, as on the screen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
    // The edge as four filled strips of one printer pixel: a drawn line would
    // straddle two pixel rows on a page that is not rastered like a screen.
    const QRect t = target;
    for (const QRect& strip : { QRect(t.left(), t.top(), t.width(), 1), QRect(t.left(), t.bottom(), t.width(), 1),
             QRect(t.left(), t.top(), 1, t.height()), QRect(t.right(), t.top(), 1, t.height()) })
        painter.fillRect(strip, Qt::black);
    return painter.end();
}
