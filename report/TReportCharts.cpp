// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportCharts.h"

#include "report/TReportLocale.h"
#include "settings/TProgramDictionaries.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// No more day labels than fit under a chart half a page wide.
constexpr int MostDayLabels = 8;
constexpr int MostDateLabels = 4;

QChart* NewChart(const QString& title, int scale)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPixelSize(12 * scale);
    chart->setTitleFont(font);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(8 * scale);
    chart->setMargins(QMargins(2, 2, 2, 2) * scale);
    return chart;
}

QFont LabelFont(int scale)
{
    QFont font;
    font.setPixelSize(10 * scale);
    return font;
}

// The days along the bottom: day I stands at X = I; every few days a label,
// short enough to stand side by side.
QCategoryAxis* DayAxis(const TReportFigures& figures, int scale)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(LabelFont(scale));
    axis->setTitleText(TranslateText(QStringLiteral("Day")));
    axis->setTitleFont(LabelFont(scale));
    const int count = int(figures.Days.size());
    axis->setRange(-0.5, std::max(count, 1) - 0.5);
    const int most = count <= 31 ? MostDayLabels : MostDateLabels;
    const int step = std::max(1, (count + most - 1) / most);
    const QLocale locale = TReportLocale::Current();
    // Within a month the day's number says enough beside the period's dates.
    const QString format = count <= 31 ? QStringLiteral("d") : QStringLiteral("d MMM");
    for (int i = 0; i < count; i += step)
        axis->append(locale.toString(figures.Days[size_t(i)].Day, format), i);
    axis->setGridLineVisible(false);
    return axis;
}

// From 0 to above Highest, in a few whole steps.
QValueAxis* CountAxis(double highest, const QString& title, int scale)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(LabelFont(scale));
    axis->setLabelsFont(LabelFont(scale));
    // A round step (1, 2 or 5 times a power of ten), four steps at most: more
    // labels would crowd a chart as high as the dialog's.
    double step = 1;
    for (double power = 1; step * 3 < highest; power *= 10)
        for (double multiple : { 1.0, 2.0, 5.0 })
            if (step * 3 < highest)
                step = multiple * power;
    // A step above the highest value, so that no bar or point touches the top.
    const double top = (std::floor(highest / step) + 1) * step;
    axis->setRange(0, top);
    axis->setTickCount(int(top / step) + 1);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

// The series the chart shows, against the days and a count up to Highest.
void AddAxes(QChart& chart, QAbstractSeries& series, const TReportFigures& figures, double highest,
    const QString& title, int scale)
{
    chart.addSeries(&series);
    QCategoryAxis* days = DayAxis(figures, scale);
    chart.addAxis(days, Qt::AlignBottom);
    series.attachAxis(days);
    QValueAxis* counts = CountAxis(highest, title, scale);
    chart.addAxis(counts, Qt::AlignLeft);
    series.attachAxis(counts);
}

}

QChart* TReportCharts::ExercisesPerDay(const TReportFigures& figures, int scale)
{
    QChart* chart = NewChart(TranslateText(QStringLiteral("Exercises per day")), scale);
    auto* set = new QBarSet(QString());
    set->setColor(QColor(0x42, 0xA5, 0xF5));
    set->setBorderColor(QColor(0x1E, 0x88, 0xE5));
    int highest = 0;
    for (const TDayFigures& day : figures.Days) {
        set->append(day.Exercises);
        highest = std::max(highest, day.Exercises);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.8);
    AddAxes(*chart, *series, figures, highest, TranslateText(QStringLiteral("Exercises")), scale);
    return chart;
}

QChart* TReportCharts::TimePerExercise(const TReportFigures& figures, int scale)
{
    QChart* chart = NewChart(TranslateText(QStringLiteral("Time per exercise (median)")), scale);
    auto* series = new QLineSeries;
    QPen pen(QColor(0x43, 0xA0, 0x47));
    pen.setWidth(3 * scale);
    series->setPen(pen);
    series->setPointsVisible(true);
    double highest = 0;
    for (size_t i = 0; i < figures.Days.size(); ++i) {
        if (!figures.Days[i].MedianMilliseconds)
            continue;
        const double seconds = double(*figures.Days[i].MedianMilliseconds) / 1000.0;
        series->append(double(i), seconds);
        highest = std::max(highest, seconds);
    }
    AddAxes(*chart, *series, figures, highest, TranslateText(QStringLiteral("Seconds")), scale);
    return chart;
}
