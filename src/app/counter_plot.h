#pragma once
#include <QChartView>
#include <QList>
#include <QPointF>
#include <array>
#include <vector>

#include "monitor/counter_history.h"

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

// The rate per second of the ticked counters over the last ten minutes, one
// point a second from the history's per-second ring. A counter keeps its
// colour on both channels; CAN0 draws solid, CAN1 dashed.
class CounterPlot : public QChartView {
    Q_OBJECT
public:
    static constexpr auto kSpan = std::chrono::minutes(10);

    explicit CounterPlot(QWidget* parent = nullptr);

    // Shows or hides counter `index`'s line; the next Refresh draws it.
    void SetShown(int index, bool shown);
    bool Shown(int index) const { return series_[static_cast<size_t>(index)] != nullptr; }
    // The line of counter `index`, or nullptr while it is not shown.
    const QLineSeries* Series(int index) const { return series_[static_cast<size_t>(index)]; }
    // Redraws every shown line from `history`, ending at its newest answer.
    void Refresh(const CounterHistory& history);

private:
    QLineSeries* MakeSeries(int index);

    QDateTimeAxis* timeAxis_ = nullptr;
    QValueAxis* rateAxis_ = nullptr;
    std::array<QLineSeries*, kCounterFieldCount> series_{};
    // Kept between refreshes so a refresh allocates nothing once grown.
    std::vector<CounterHistory::RatePoint> rates_;
    QList<QPointF> points_;
};
