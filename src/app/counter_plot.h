#pragma once
#include <QDateTime>
#include <QPen>
#include <QPolygonF>
#include <QWidget>
#include <array>
#include <bitset>
#include <optional>
#include <vector>

#include "monitor/counter_history.h"

// The rate per second of the ticked counters over the last ten minutes, one
// point a second from the history's per-second ring, drawn on QPainter from
// the widget's palette. Every line has a colour of its own; CAN0 draws
// solid, CAN1 dashed, and the legend shows both. The pointer reads the
// values at its time.
class CounterPlot : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kSpan = std::chrono::minutes(10);
    // A pixel column draws its first, lowest, highest and last point: the
    // line's shape at any history length, at a cost bound by the width.
    static constexpr int kPointsPerColumn = 4;

    explicit CounterPlot(QWidget* parent = nullptr);

    // Shows or hides counter `index`'s line; the next Refresh draws it.
    void SetShown(int index, bool shown);
    bool Shown(int index) const { return shown_.test(static_cast<size_t>(index)); }
    // The pen of counter `index`'s line, in the current palette.
    QPen LinePen(int index) const;
    // Takes every shown line from `history`, ending at its newest answer,
    // and repaints.
    void Refresh(const CounterHistory& history);

    // Where the lines are drawn, in the widget.
    QRect PlotArea() const;
    // The points counter `index`'s line had at the last paint, in the
    // widget, pieces split where polling stopped.
    const std::vector<QPolygonF>& DrawnLine(int index) const { return lines_[static_cast<size_t>(index)].drawn; }
    // What the pointer at `position` reads: the time and each shown
    // counter's rate there; empty outside the plot area or without data.
    QString ValueTextAt(QPoint position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Line {
        std::vector<CounterHistory::RatePoint> rates; // kept so a refresh allocates nothing once grown
        std::vector<QPolygonF> drawn;
    };
    struct Layout {
        QRect title;
        QRect area;
        QRect legend;
    };

    Layout ComputeLayout() const;
    int LegendHeight(int width) const;
    void DrawAxes(QPainter& painter, const QRect& area) const;
    void DrawLines(QPainter& painter, const QRect& area);
    void DrawLegend(QPainter& painter, const QRect& legend) const;
    void DrawPointer(QPainter& painter, const QRect& area) const;
    void BuildLine(Line& line, const QRect& area) const;
    double XOf(CounterHistory::Clock::time_point at, const QRect& area) const;
    CounterHistory::Clock::time_point TimeAtX(double x, const QRect& area) const;
    QString TimeText(CounterHistory::Clock::time_point at) const;
    QString LineLabel(int index) const;
    void UpdateDescription();

    std::bitset<kCounterFieldCount> shown_;
    std::array<Line, kCounterFieldCount> lines_;
    std::optional<CounterHistory::Clock::time_point> end_; // the newest answer's time
    QDateTime wallEnd_;                                    // the same instant on the wall clock
    double top_ = 1.0;                                     // the rate axis' upper end
    std::optional<QPoint> pointer_;
};
