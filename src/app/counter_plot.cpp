/*
 * Plots the rates of the ticked counters over the last kSpan, with axes, a legend and a read-out
 * of the values under the pointer. Refresh takes the rate series from the history and fixes the
 * right end of the time window (end_, with wallEnd_ as its wall-clock time) and the top of the
 * rate scale (top_). Painting and the read-out then work from that stored state alone, so the
 * picture changes its data only with the next Refresh. Pixel positions are worked out anew at each
 * paint, as they depend on the size, the font and top_. end_ is empty while the history holds no
 * answers, and the conversions between time and pixels dereference it, so their callers test it
 * first.
 */
#include "app/counter_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "monitor/counter_row.h"
#include "res/dialogs_main.h"
#include "res/texts_counter_view.h"
#include "widgets/contrast.h"
#include "widgets/ui_text.h"

namespace {

using Clock = CounterHistory::Clock;

// These count intervals, not marks: the loops run from 0 up to and including the value, so 5 gives
// six grid lines with their labels.
constexpr int kRateTicks = 5;
constexpr int kTimeTicks = 5;
constexpr int kLineWidth = 2;
// Answers further apart than this belong to different runs (or a device
// that went silent): the line breaks there rather than bridging the gap.
constexpr auto kGapBreak = std::chrono::seconds(5);

// A counter's hue: CAN0's twelve counters on multiples of 30 degrees, CAN1's
// between them, so all 24 lines differ; neighbours in the table (Tx and Rx
// complete of both channels above all) land far apart on the circle.
QColor WantedColour(int index)
{
    // Worked through for twelve counters per channel: counter 1 gets hue 150 on CAN0 and 255 on
    // CAN1, counter 2 gets 300 and 405 - 360 = 45. CAN1 is also a little darker.
    const int counter = index % kCountersPerChannel;
    const bool can1 = index >= kCountersPerChannel;
    const int hue = (counter * 150 + (can1 ? 105 : 0)) % 360;
    return QColor::fromHsl(hue, 220, can1 ? 100 : 120);
}

// A round upper end for the rate axis: 1, 2 or 5 times a power of ten.
double NiceCeiling(double value)
{
    // Rates of zero end here too, which keeps log10 away from 0 and the axis end at 1 or more, so
    // that BuildLine can divide by it.
    if (value <= 1.0)
        return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    // For 37 the power is 10 and the steps offer 10, 20 and then 50, which is taken. The step of
    // 10 serves values above five times the power: 72 gives 100.
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (value <= step * power)
            return step * power;
    }
    // Reached when no step compared as large enough, which rounding in log10 could cause just at a
    // power of ten.
    return 10.0 * power;
}

QString RateTick(double value)
{
    // Four significant digits without trailing zeros: a top of 1 is labelled 0.2, 0.4 and so on,
    // while 50000 turns into 5e+04, which keeps the label column narrow.
    return QString::number(value, 'g', 4);
}

QString RateText(double perSecond)
{
    return QtText(FormatRate(perSecond));
}

int Gap(const QFontMetrics& metrics)
{
    // Spacing follows the font, so the plot scales with it: a line height of 16 gives a gap of 8
    // and a legend sample of 40 pixels.
    return std::max(2, metrics.height() / 2);
}

int SampleWidth(const QFontMetrics& metrics)
{
    return metrics.height() * 5 / 2;
}

// The points one pixel column keeps of a line: its first, lowest, highest
// and last, in pixels.
struct Column {
    // The pixel column being gathered; BuildLine compares each new point's column with it to
    // choose between Add and a new Start.
    int x = 0;
    QPointF first, last;
    // These are pixel positions, which grow downwards, so low is the highest rate in the column
    // and high the lowest.
    double low = 0, high = 0;

    void Start(const QPointF& point, int column)
    {
        x = column;
        first = last = point;
        low = high = point.y();
    }
    void Add(const QPointF& point)
    {
        last = point;
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    // Adds at most four points however many answers fell into the column, so the polyline's size
    // is bounded by the width of the plot and short peaks still show. The extremes are drawn as a
    // vertical stroke at the first point's x.
    void AppendTo(QPolygonF& piece) const
    {
        const auto append = [&piece](const QPointF& point) {
            // A column with a single point has first, low, high and last in one place; it is added
            // once.
            if (piece.isEmpty() || piece.back() != point)
                piece.append(point);
        };
        append(first);
        append(QPointF(first.x(), low));
        append(QPointF(first.x(), high));
        append(last);
    }
};

} // namespace

CounterPlot::CounterPlot(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events would come only while a button is held, and the read-out
    // follows a pointer that merely hovers.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QtText(kTextPlotName));
    UpdateDescription();
}

QSize CounterPlot::sizeHint() const
{
    const int line = fontMetrics().height();
    return {line * 50, line * 26};
}

QSize CounterPlot::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {line * 24, line * 12};
}

QPen CounterPlot::LinePen(int index) const
{
    const QColor base = palette().color(QPalette::Base);
    QPen pen(ShadeReadableOn(base, WantedColour(index), kGraphicContrast), kLineWidth);
    // The dashes tell the channels apart even where the shading for contrast has brought two
    // colours close together.
    pen.setStyle(index < kCountersPerChannel ? Qt::SolidLine : Qt::DashLine);
    return pen;
}

QString CounterPlot::LineLabel(int index) const
{
    return QtText(res::CounterLabelText(index));
}

// The index must be in 0 to kCounterFieldCount - 1, as it goes unchecked into lines_.
void CounterPlot::SetShown(int index, bool shown)
{
    if (shown == Shown(index))
        return;
    shown_.set(static_cast<size_t>(index), shown);
    Line& line = lines_[static_cast<size_t>(index)];
    // Cleared when switched on as well as off: a newly ticked line stays empty until the next
    // Refresh fills it, and the scale keeps its old top until then.
    line.rates.clear();
    line.drawn.clear();
    UpdateDescription();
    update();
}

void CounterPlot::Refresh(const CounterHistory& history)
{
    // With no answers the time window is gone as well, so the axes lose their time marks and the
    // pointer its read-out.
    if (history.Answers().Empty()) {
        end_.reset();
        for (Line& line : lines_)
            line.rates.clear();
    } else {
        const Clock::time_point newest = history.Answers().Newest().at;
        const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - newest);
        // The window ends at the newest answer and not at the present moment, so the plot stands
        // still when the device stops answering.
        end_ = newest;
        // Pairs end_ with the wall clock by going back from now by the answer's age: if the answer
        // is 300 ms old, wallEnd_ is now less 300 ms. TimeText derives all its labels from this
        // pair.
        wallEnd_ = QDateTime::currentDateTime().addMSecs(-age.count());
        double highest = 0.0;
        for (int index = 0; index < kCounterFieldCount; ++index) {
            if (!Shown(index))
                continue;
            std::vector<CounterHistory::RatePoint>& rates = lines_[static_cast<size_t>(index)].rates;
            history.RateSeries(index, newest - kSpan, CounterHistory::Resolution::PerSecond, rates);
            for (const CounterHistory::RatePoint& point : rates)
                highest = std::max(highest, point.perSecond);
        }
        // A tenth of headroom before rounding up: a highest rate of 90 becomes 99 and gives 100,
        // while 95 becomes 104.5 and gives 200. Only shown lines count, so hiding a tall one lets
        // the others grow at the next Refresh.
        top_ = NiceCeiling(highest * 1.1);
    }
    UpdateDescription();
    update();
}

// Gives a screen reader the plot in words: the latest and the highest rate of each shown line that
// has data. It reads the stored rates, so it has to run after they change.
void CounterPlot::UpdateDescription()
{
    QStringList lines;
    for (int index = 0; index < kCounterFieldCount; ++index) {
        const std::vector<CounterHistory::RatePoint>& rates = lines_[static_cast<size_t>(index)].rates;
        if (!Shown(index) || rates.empty())
            continue;
        double highest = 0.0;
        for (const CounterHistory::RatePoint& point : rates)
            highest = std::max(highest, point.perSecond);
        lines << QtText(kTextPlotSummaryFormat)
                     .arg(LineLabel(index), RateText(rates.back().perSecond), RateText(highest));
    }
    // The hint that nothing is ticked needs both conditions: lines that are ticked but have no
    // data yet leave the description empty instead.
    const QString text =
        lines.isEmpty() && shown_.none() ? QtText(kTextPlotNothingTicked) : lines.join(QStringLiteral("; "));
    // Refresh comes through here each time; an unchanged text is not set again, so that assistive
    // software is not notified for nothing.
    if (text != accessibleDescription())
        setAccessibleDescription(text);
}

int CounterPlot::LegendHeight(int width) const
{
    if (shown_.none())
        return 0;
    const QFontMetrics metrics = fontMetrics();
    const int gap = Gap(metrics);
    int rows = 1;
    int x = 0;
    for (int index = 0; index < kCounterFieldCount; ++index) {
        if (!Shown(index))
            continue;
        // An entry is the sample, a gap, the label and two gaps to its neighbour. With a width of
        // 300 and entries of 120, the third would end at 360 and so opens a second row.
        const int entry = SampleWidth(metrics) + gap + metrics.horizontalAdvance(LineLabel(index)) + 2 * gap;
        // The test of x keeps an entry wider than the whole legend on the row it starts, rather
        // than leaving an empty row above it.
        if (x > 0 && x + entry > width) {
            ++rows;
            x = 0;
        }
        x += entry;
    }
    return rows * metrics.height();
}

// Stacks the title from the top and the legend from the bottom and gives the plot area what
// remains. The left margin depends on the widest rate label and so on top_, which means the area
// can move sideways after a Refresh.
CounterPlot::Layout CounterPlot::ComputeLayout() const
{
    const QFontMetrics metrics = fontMetrics();
    const int gap = Gap(metrics);
    const int line = metrics.height();
    int labelWidth = 0;
    for (int tick = 0; tick <= kRateTicks; ++tick)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(RateTick(top_ * tick / kRateTicks)));
    const int left = gap + line + gap + labelWidth + gap;
    // The last time label is centred on the right edge of the area, so half of its width hangs
    // over.
    const int right = metrics.horizontalAdvance(QStringLiteral("00:00:00")) / 2 + gap;
    const int inner = std::max(1, width() - 2 * gap);

    Layout layout;
    layout.title = QRect(gap, gap, inner, line);
    const int legendHeight = LegendHeight(inner);
    layout.legend = QRect(gap, height() - gap - legendHeight, inner, legendHeight);
    const int top = layout.title.bottom() + 1 + gap;
    // Room for the time labels and the axis title below them; DrawAxes places both by the same
    // gaps, so the two must change together.
    const int timeLabels = gap + line + gap + line + gap;
    const int bottom = layout.legend.top() - timeLabels;
    // At least one pixel each way, so a widget squeezed below its minimum does not yield an empty
    // or negative area.
    layout.area = QRect(left, top, std::max(1, width() - left - right), std::max(1, bottom - top));
    return layout;
}

QRect CounterPlot::PlotArea() const
{
    return ComputeLayout().area;
}

// Needs end_. The newest answer lands at left + width and one that is kSpan old at left; with left
// 100 and width 500, a point half the span old lies at 350. TimeAtX is the inverse.
double CounterPlot::XOf(Clock::time_point at, const QRect& area) const
{
    const double before = std::chrono::duration<double>(*end_ - at).count();
    const double span = std::chrono::duration<double>(kSpan).count();
    return area.left() + area.width() * (1.0 - before / span);
}

Clock::time_point CounterPlot::TimeAtX(double x, const QRect& area) const
{
    const double span = std::chrono::duration<double>(kSpan).count();
    const double before = span * (1.0 - (x - area.left()) / std::max(1, area.width()));
    return *end_ - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(before));
}

// Carries the distance from end_ over to wallEnd_, since the answers' own clock need not show the
// time of day.
QString CounterPlot::TimeText(Clock::time_point at) const
{
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(*end_ - at);
    return wallEnd_.addMSecs(-before.count()).toString(QStringLiteral("HH:mm:ss"));
}

void CounterPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    // Computed once and passed on, so that axes, lines, legend and marker share one area in this
    // paint. The pointer's box comes after the lines and the legend because it has to cover them.
    const Layout layout = ComputeLayout();
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(layout.title, Qt::AlignCenter,
                     fontMetrics().elidedText(QtText(kTextPlotTitle), Qt::ElideRight, layout.title.width()));
    painter.fillRect(layout.area, colours.color(QPalette::Base));
    DrawAxes(painter, layout.area);
    DrawLines(painter, layout.area);
    DrawLegend(painter, layout.legend);
    DrawPointer(painter, layout.area);
    if (hasFocus()) {
        // Reached with Tab on its way through the view: say where the focus is.
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline is drawn one pixel beyond the rectangle's right and bottom edges, so
        // it is shrunk to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CounterPlot::DrawAxes(QPainter& painter, const QRect& area) const
{
    const QPalette& colours = palette();
    const QFontMetrics metrics = fontMetrics();
    const int gap = Gap(metrics);
    QColor grid = colours.color(QPalette::Text);
    grid.setAlpha(50);
    const QColor labels = colours.color(QPalette::WindowText);

    for (int tick = 0; tick <= kRateTicks; ++tick) {
        // Pixels grow downwards, so tick 0 is the bottom line. With a height of 200 the lines are
        // 40 pixels apart.
        const int y = area.bottom() - area.height() * tick / kRateTicks;
        painter.setPen(grid);
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(labels);
        const QRect label(0, y - metrics.height() / 2, area.left() - gap, metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, RateTick(top_ * tick / kRateTicks));
    }
    const int labelTop = area.bottom() + gap;
    if (end_) {
        const auto step = std::chrono::duration_cast<Clock::duration>(kSpan) / kTimeTicks;
        for (int tick = 0; tick <= kTimeTicks; ++tick) {
            const Clock::time_point at = *end_ - step * (kTimeTicks - tick);
            const int x = static_cast<int>(std::lround(XOf(at, area)));
            painter.setPen(grid);
            painter.drawLine(x, area.top(), x, area.bottom());
            painter.setPen(labels);
            const QString text = TimeText(at);
            const int half = metrics.horizontalAdvance(text) / 2 + 1;
            painter.drawText(QRect(x - half, labelTop, 2 * half, metrics.height()), Qt::AlignCenter, text);
        }
    }
    painter.setPen(labels);
    painter.drawText(QRect(area.left(), labelTop + metrics.height() + gap, area.width(), metrics.height()),
                     Qt::AlignCenter, QtText(kTextPlotTimeAxis));
    painter.save();
    // After the turn by -90 degrees, x runs up the screen and y to the right, so a rectangle
    // centred on x = 0 is centred on the area's height. The restore is needed before the frame is
    // drawn, which uses unturned coordinates.
    painter.translate(gap, area.center().y());
    painter.rotate(-90);
    const QString rateTitle = metrics.elidedText(QtText(kTextPlotRateAxis), Qt::ElideRight, area.height());
    painter.drawText(QRect(-area.height() / 2, 0, area.height(), metrics.height()), Qt::AlignCenter, rateTitle);
    painter.restore();

    QColor frame = colours.color(QPalette::Text);
    frame.setAlpha(140);
    painter.setPen(frame);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (shown_.none()) {
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QtText(kTextPlotNothingTicked));
    }
}

// Turns the rates into polylines in pixels, one for each unbroken run of answers. Points are
// gathered by pixel column and a column is written out once a point falls outside it. The rates
// must be in order of time.
void CounterPlot::BuildLine(Line& line, const QRect& area) const
{
    line.drawn.clear();
    if (!end_ || line.rates.empty())
        return;
    const double bottom = area.bottom() + 1;
    // Pixels per unit of rate: with a height of 200 and a top of 50, a rate of 20 is drawn 80
    // pixels above the bottom.
    const double scale = area.height() / top_;
    const Clock::time_point oldest = *end_ - kSpan;
    QPolygonF piece;
    Column column;
    bool open = false;
    Clock::time_point previous{};
    for (const CounterHistory::RatePoint& point : line.rates) {
        if (point.at < oldest)
            continue;
        const QPointF at(XOf(point.at, area), bottom - point.perSecond * scale);
        const int x = static_cast<int>(std::floor(at.x()));
        // Tested before the points are merged by column, so that a break still splits the line
        // when both of its sides fall into the same pixel column.
        if (open && point.at - previous > kGapBreak) {
            column.AppendTo(piece);
            line.drawn.push_back(std::move(piece));
            piece = QPolygonF();
            open = false;
        }
        if (open && x == column.x) {
            column.Add(at);
        } else {
            if (open)
                column.AppendTo(piece);
            column.Start(at, x);
            open = true;
        }
        previous = point.at;
    }
    // The last column is still being gathered when the points run out.
    if (open) {
        column.AppendTo(piece);
        line.drawn.push_back(std::move(piece));
    }
}

// Not const, unlike the other drawing methods, because it rebuilds each shown line's drawn pieces
// for the current area.
void CounterPlot::DrawLines(QPainter& painter, const QRect& area)
{
    painter.save();
    // Keeps the wide, smoothed strokes from spilling over the frame onto the labels.
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int index = 0; index < kCounterFieldCount; ++index) {
        if (!Shown(index))
            continue;
        Line& line = lines_[static_cast<size_t>(index)];
        BuildLine(line, area);
        painter.setPen(LinePen(index));
        for (const QPolygonF& piece : line.drawn)
            painter.drawPolyline(piece);
    }
    painter.restore();
}

void CounterPlot::DrawLegend(QPainter& painter, const QRect& legend) const
{
    const QFontMetrics metrics = fontMetrics();
    const int gap = Gap(metrics);
    const int sample = SampleWidth(metrics);
    int x = legend.left();
    int y = legend.top();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int index = 0; index < kCounterFieldCount; ++index) {
        if (!Shown(index))
            continue;
        const QString label = LineLabel(index);
        const int entry = sample + gap + metrics.horizontalAdvance(label) + 2 * gap;
        if (x > legend.left() && x + entry > legend.right()) {
            x = legend.left();
            y += metrics.height();
        }
        const double middle = y + metrics.height() / 2.0;
        painter.setPen(LinePen(index));
        painter.drawLine(QPointF(x, middle), QPointF(x + sample, middle));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x + sample + gap, y, entry - sample - gap, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
        x += entry;
    }
    painter.restore();
}

// Lists the time under the position and, for each shown line, the rate of the nearest answer. The
// text is empty outside the area or when no line has an answer close enough.
QString CounterPlot::ValueTextAt(QPoint position) const
{
    const QRect area = PlotArea();
    if (!end_ || !area.contains(position))
        return {};
    const Clock::time_point at = TimeAtX(position.x(), area);
    QStringList lines{TimeText(at)};
    for (int index = 0; index < kCounterFieldCount; ++index) {
        const std::vector<CounterHistory::RatePoint>& rates = lines_[static_cast<size_t>(index)].rates;
        if (!Shown(index) || rates.empty())
            continue;
        // Finds the first answer at or after the pointer's time, so the nearest is either this one
        // or the one before it. With answers at 9.6 s and 10.7 s and the pointer at 10.0 s, the
        // distances are 0.4 and 0.7 and the earlier one wins; a tie goes to the later.
        auto after = std::lower_bound(rates.begin(), rates.end(), at,
                                      [](const CounterHistory::RatePoint& p, Clock::time_point t) { return p.at < t; });
        auto nearest = after;
        if (after == rates.end() || (after != rates.begin() && at - std::prev(after)->at < after->at - at))
            nearest = std::prev(after);
        const auto distance = nearest->at > at ? nearest->at - at : at - nearest->at;
        // The same limit that breaks the line, so no value is read out in the middle of a gap.
        if (distance > kGapBreak)
            continue;
        lines << QtText(kTextPlotValueFormat).arg(LineLabel(index), RateText(nearest->perSecond));
    }
    // The first entry is the time; on its own it is not worth a box.
    return lines.size() > 1 ? lines.join(QLatin1Char('\n')) : QString();
}

void CounterPlot::DrawPointer(QPainter& painter, const QRect& area) const
{
    if (!pointer_)
        return;
    const QString text = ValueTextAt(*pointer_);
    if (text.isEmpty())
        return;
    const QPalette& colours = palette();
    QColor marker = colours.color(QPalette::Text);
    marker.setAlpha(160);
    painter.setPen(QPen(marker, 1, Qt::DotLine));
    painter.drawLine(pointer_->x(), area.top(), pointer_->x(), area.bottom());

    const QFontMetrics metrics = fontMetrics();
    const int gap = Gap(metrics);
    QRect box = metrics.boundingRect(QRect(0, 0, width(), height()), Qt::AlignLeft, text);
    box.adjust(-gap, -gap / 2, gap, gap / 2);
    // Below and to the right of the pointer by preference, moved to the left or above where the
    // box would leave the area.
    box.moveTopLeft(*pointer_ + QPoint(gap * 2, gap * 2));
    if (box.right() > area.right())
        box.moveRight(pointer_->x() - gap * 2);
    if (box.bottom() > area.bottom())
        box.moveBottom(std::max(area.top() + box.height(), pointer_->y() - gap));
    painter.setPen(colours.color(QPalette::ToolTipText));
    painter.setBrush(colours.color(QPalette::ToolTipBase));
    painter.drawRect(box);
    painter.drawText(box.adjusted(gap, gap / 2, -gap, -gap / 2), Qt::AlignLeft, text);
}

void CounterPlot::mouseMoveEvent(QMouseEvent* event)
{
    // Kept between events, so a Refresh under a resting pointer also brings the read-out up to
    // date.
    pointer_ = event->position().toPoint();
    update();
    QWidget::mouseMoveEvent(event);
}

void CounterPlot::leaveEvent(QEvent* event)
{
    pointer_.reset();
    update();
    QWidget::leaveEvent(event);
}

void CounterPlot::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void CounterPlot::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void CounterPlot::changeEvent(QEvent* event)
{
    // Colours and font metrics are read at each paint and not stored, so a repaint is all that a
    // change of either needs here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}
