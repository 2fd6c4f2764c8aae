// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportPrinter.h"

#include "report/TReportCharts.h"
#include "report/TReportTable.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <memory>

namespace {

// Draws the report on a single page: title, period, table and, if enough height is left, two
// charts side by side. Print opens a painter on the printer and passes the printable size to
// Paint, which maps it to a page PageUnits wide, so the sizes here hold at whatever resolution.
// PaintTable returns its bottom edge, and the charts are fitted below it. Paint saves and restores
// the painter, so the helpers may change pen and font freely.
constexpr int Margin = 20;
constexpr int RowHeight = 26;
// Room for a heading on two lines.
constexpr int HeaderHeight = 44;
// The charts' letters beside the table's: a chart is laid out smaller than
// its place on the page and drawn enlarged into it.
constexpr double ChartEnlargement = 1.5;
constexpr int NameColumn = 360;

// Sized in pixels, not points, so that letters scale with the page mapping like the rest of the
// drawing.
QFont PageFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Returns the table's bottom.
int PaintTable(QPainter& painter, int top, int width, const TReportFigures& figures)
{
    const QStringList header = TReportTable::Header();
    const std::vector<QStringList> rows = TReportTable::Rows(figures);
    // Needs at least two header columns, or this divides by zero. The division rounds down, so a
    // few units may stay blank at the right edge.
    const int numberColumn = (width - NameColumn) / int(header.size() - 1);
    const auto cell = [&](int column, int y) {
        return column == 0 ? QRect(Margin, y, NameColumn, RowHeight)
                           : QRect(Margin + NameColumn + (column - 1) * numberColumn, y, numberColumn, RowHeight);
    };
    painter.fillRect(QRect(Margin, top, width, HeaderHeight), QColor(0xBB, 0xDE, 0xFB));
    painter.setFont(PageFont(14, true));
    // A cell is RowHeight high; the adjustment adds 44 - 26 = 18 below it to fill the heading.
    for (int column = 0; column < header.size(); ++column)
        painter.drawText(cell(column, top).adjusted(4, 0, -4, HeaderHeight - RowHeight),
            Qt::AlignVCenter | Qt::TextWordWrap | (column == 0 ? Qt::AlignLeft : Qt::AlignHCenter), header[column]);
    int y = top + HeaderHeight;
    for (size_t row = 0; row < rows.size(); ++row, y += RowHeight) {
        // Relies on TReportTable::Rows putting the total last.
        const bool total = row + 1 == rows.size();
        if (total)
            painter.fillRect(QRect(Margin, y, width, RowHeight), QColor(0xFF, 0xEC, 0xB3));
        else if (row % 2 == 1)
            painter.fillRect(QRect(Margin, y, width, RowHeight), QColor(0xF5, 0xF5, 0xF5));
        painter.setFont(PageFont(14, total));
        for (int column = 0; column < rows[row].size(); ++column)
            painter.drawText(cell(column, y).adjusted(6, 0, -6, 0),
                Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignHCenter), rows[row][column]);
    }
    painter.setPen(QPen(QColor(0x90, 0xA4, 0xAE), 1));
    painter.drawRect(QRect(Margin, top, width, y - top));
    return y;
}

void PaintChart(QPainter& painter, QChart* made, const QRect& target)
{
    // A chart draws through a scene.
    QGraphicsScene scene;
    // The scene owns the chart from addItem until removeItem hands it back, after which this
    // pointer deletes it.
    std::unique_ptr<QChart> chart(made);
    scene.addItem(chart.get());
    // A target 300 wide is laid out 200 wide and drawn 1.5 times larger. Both sides shrink alike,
    // so the proportions match the target when rendered.
    const QSizeF laidOut = QSizeF(target.size()) / ChartEnlargement;
    chart->resize(laidOut);
    // Lays the chart out now; otherwise the layout would wait for an event that does not come
    // before rendering.
    chart->layout()->activate();
    scene.render(&painter, target, QRectF(QPointF(0, 0), laidOut));
    scene.removeItem(chart.get());
}

}

void TReportPrinter::Paint(
    QPainter& painter, const QRect& area, const QString& title, const QString& period, const TReportFigures& figures)
{
    if (area.isEmpty())
        return;
    painter.save();
    // Same scale both ways, so nothing is stretched: an area 2000 by 3000 gives a height of one
    // and a half PageUnits. The check above keeps the width from being zero.
    const int pageHeight = PageUnits * area.height() / area.width();
    painter.setViewport(area);
    painter.setWindow(0, 0, PageUnits, pageHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    const int width = PageUnits - 2 * Margin;

    painter.setPen(Qt::black);
    painter.setFont(PageFont(28, true));
    painter.drawText(QRect(Margin, Margin, width, 40), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(PageFont(18));
    painter.drawText(QRect(Margin, Margin + 40, width, 28), Qt::AlignLeft | Qt::AlignVCenter, period);

    const int tableBottom = PaintTable(painter, Margin + 84, width, figures);
    const int chartTop = tableBottom + 20;
    const int chartWidth = (width - Margin) / 2;
    // A long table can leave little height or even a negative one; at 100 or less the charts are
    // left out.
    const int chartHeight = std::min(pageHeight - Margin - chartTop, chartWidth * 3 / 4);
    if (chartHeight > 100) {
        PaintChart(painter, TReportCharts::ExercisesPerDay(figures), QRect(Margin, chartTop, chartWidth, chartHeight));
        PaintChart(painter, TReportCharts::TimePerExercise(figures),
            QRect(Margin + chartWidth + Margin, chartTop, chartWidth, chartHeight));
    }
    painter.restore();
}

bool TReportPrinter::Print(
    QPrinter& printer, const QString& title, const QString& period, const TReportFigures& figures)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Only the size is used, since the painter's origin already lies at the corner of the
    // printable area.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    Paint(painter, QRect(QPoint(0, 0), page.size()), title, period, figures);
    return painter.end();
}
