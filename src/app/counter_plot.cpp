#include "app/counter_plot.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "res/dialogs_main.h"
#include "res/texts_counter_view.h"
#include "widgets/ui_text.h"

namespace {

using Clock = CounterHistory::Clock;

// One colour per counter of a channel, told apart on a light background.
const QColor kCounterColours[kCountersPerChannel] = {
    QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44),  QColor(214, 39, 40),
    QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127),
    QColor(188, 189, 34),  QColor(23, 190, 207), QColor(0, 0, 128),     QColor(128, 0, 0),
};

// Milliseconds since the epoch of a steady time, through the wall clock now.
qint64 WallMs(Clock::time_point at, Clock::time_point steadyNow, std::chrono::system_clock::time_point wallNow)
{
    const auto wall = wallNow - std::chrono::duration_cast<std::chrono::system_clock::duration>(steadyNow - at);
    return std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count();
}

// A round upper end for the rate axis: 1, 2 or 5 times a power of ten.
double NiceCeiling(double value)
{
    if (value <= 1.0)
        return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (value <= step * power)
            return step * power;
    }
    return 10.0 * power;
}

} // namespace

CounterPlot::CounterPlot(QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->setTitle(QtText(kTextPlotTitle));
    chart->legend()->setAlignment(Qt::AlignBottom);
    timeAxis_ = new QDateTimeAxis;
    timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
    timeAxis_->setTitleText(QtText(kTextPlotTimeAxis));
    timeAxis_->setTickCount(6);
    rateAxis_ = new QValueAxis;
    rateAxis_->setTitleText(QtText(kTextPlotRateAxis));
    rateAxis_->setRange(0, 1);
    rateAxis_->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(timeAxis_, Qt::AlignBottom);
    chart->addAxis(rateAxis_, Qt::AlignLeft);
    const QDateTime now = QDateTime::currentDateTime();
    timeAxis_->setRange(now.addSecs(-std::chrono::seconds(kSpan).count()), now);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing, false);
}

QLineSeries* CounterPlot::MakeSeries(int index)
{
    auto* series = new QLineSeries;
    series->setName(QtText(res::CounterLabelText(index)));
    QPen pen(kCounterColours[index % kCountersPerChannel]);
    pen.setWidth(2);
    pen.setStyle(index < kCountersPerChannel ? Qt::SolidLine : Qt::DashLine);
    series->setPen(pen);
    chart()->addSeries(series);
    series->attachAxis(timeAxis_);
    series->attachAxis(rateAxis_);
    return series;
}

void CounterPlot::SetShown(int index, bool shown)
{
    QLineSeries*& series = series_[static_cast<size_t>(index)];
    if (shown == (series != nullptr))
        return;
    if (shown) {
        series = MakeSeries(index);
        return;
    }
    chart()->removeSeries(series);
    delete series;
    series = nullptr;
}

void CounterPlot::Refresh(const CounterHistory& history)
{
    if (history.Answers().Empty())
        return;
    const Clock::time_point newest = history.Answers().Newest().at;
    const Clock::time_point steadyNow = Clock::now();
    const auto wallNow = std::chrono::system_clock::now();
    double highest = 0.0;
    for (int index = 0; index < kCounterFieldCount; ++index) {
        QLineSeries* series = series_[static_cast<size_t>(index)];
        if (!series)
            continue;
        history.RateSeries(index, newest - kSpan, CounterHistory::Resolution::PerSecond, rates_);
        points_.clear();
        for (const CounterHistory::RatePoint& point : rates_) {
            points_.append(QPointF(double(WallMs(point.at, steadyNow, wallNow)), point.perSecond));
            highest = std::max(highest, point.perSecond);
        }
        series->replace(points_);
    }
    const qint64 end = WallMs(newest, steadyNow, wallNow);
    const qint64 spanMs = std::chrono::duration_cast<std::chrono::milliseconds>(kSpan).count();
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(end - spanMs), QDateTime::fromMSecsSinceEpoch(end));
    rateAxis_->setRange(0.0, NiceCeiling(highest * 1.1));
}
