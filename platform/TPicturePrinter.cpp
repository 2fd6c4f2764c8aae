// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TPicturePrinter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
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

QString TPicturePrinter::UnusedDocumentName(const QString& name)
{
    const QString base = name.isEmpty() ? QStringLiteral("print") : name;
    const auto taken = [](const QString& candidate) {
        const QString file = candidate + QStringLiteral(".pdf");
        return QFileInfo::exists(QDir::home().filePath(file)) || QFileInfo::exists(QDir::current().filePath(file));
    };
    QString candidate = base;
    for (int number = 2; taken(candidate); ++number)
        candidate = QStringLiteral("%1 %2").arg(base).arg(number);
    return candidate;
}

bool TPicturePrinter::ExecuteDialog(QPrinter& printer, QWidget* parent)
{
    // The dialog proposes the file "<document name>.pdf" in the home or the
    // current folder; a name already used there would only earn a question
    // whose default answer, No, prints nothing, and, without a window
    // manager, leaves no window with the keyboard focus.
    printer.setDocName(UnusedDocumentName(printer.docName()));
    if (Responder())
        return Responder()(printer);
    QPrintDialog dialog(&printer, parent);
    // Return and Space print; on the printer list, Space would open the list
    // and the next click only close it.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* print = buttons->button(QDialogButtonBox::Ok))
            print->setFocus(Qt::OtherFocusReason);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Without a window manager nobody hands the focus back to the form.
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
    return accepted;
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
