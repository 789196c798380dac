// The counter view's plot: its cost bound by the width, the values under the
// pointer, the picture saved for a report.
#include <QImage>
#include <QTest>
#include <map>

#include "app/counter_plot.h"
#include "app/counter_view_test_support.h"
#include "res/dialogs_main.h"
#include "res/texts_counter_view.h"

namespace {

using countertest::CounterViewTest;
using countertest::kCan0BusOff;
using countertest::kCan0RxComplete;
using countertest::kCan0TxComplete;
using countertest::kCan1RxComplete;
using countertest::kCan1TxComplete;
using Col = CounterTableModel::Column;

// Feeds made-up answers straight into the view, past repeater and port, so minutes of history are
// there at once and the rates are exact. Ticking a counter goes through the table's check box, as
// a user does it.
class CounterViewPlot : public CounterViewTest {
protected:
    CounterPlot& Plot() { return *View().findChild<CounterPlot*>(QStringLiteral("counterPlot")); }

    // Shown and on screen, so that a repaint paints.
    void ShowView()
    {
        View().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View()));
    }

    void Tick(int row)
    {
        QAbstractItemModel* model = Table()->model();
        model->setData(model->index(row, Col::Label), Qt::Checked, Qt::CheckStateRole);
    }

    // `minutes` of answers five a second straight into the view, ending
    // now: CAN0 Tx counts 7 an answer (35/s), CAN1 Tx 10/s and 40/s by turns
    // of a second.
    void Feed(int minutes)
    {
        StatusCounters counters{};
        PollTime at = PollTime::Now();
        const int answers = minutes * 60 * 5;
        // The start goes back by the whole length and each round steps forward before it reports,
        // so the last of, say, 17 * 60 * 5 = 5100 answers falls on now. Both clocks move together.
        at.steady -= std::chrono::milliseconds(200) * answers;
        at.wall -= std::chrono::milliseconds(200) * answers;
        View().OnPollingStarted();
        for (int i = 0; i < answers; ++i) {
            at.steady += std::chrono::milliseconds(200);
            at.wall += std::chrono::milliseconds(200);
            counters.can0[0] += 7;
            // `i / 5` is the second: answers 0 to 4 add 2 each (10/s), 5 to 9 add 8 each (40/s),
            // and so on by turns.
            counters.can1[0] += (i / 5) % 2 == 0 ? 2 : 8;
            View().OnPollAnswered(at, counters);
        }
        View().OnPollingStopped(PollingStop::User);
    }
};

// However long the history and however narrow the plot, a pixel column
// draws a handful of points, and the line still spans the ten minutes.
TEST_F(CounterViewPlot, APixelColumnDrawsAFewPointsAtAnyLength)
{
    ShowView();
    Tick(kCan0TxComplete);
    Tick(kCan1TxComplete);
    // Longer than the ten minutes the plot covers, so the line must reach both edges.
    Feed(17);
    for (int width : {1400, 500, 260}) {
        SCOPED_TRACE(width);
        // Repainted at once, not on the next event, so `DrawnLine` is read after a painting at
        // this width.
        Plot().resize(width, Plot().height());
        Plot().repaint();
        const QRect area = Plot().PlotArea();
        for (int index : {kCan0TxComplete, kCan1TxComplete}) {
            const std::vector<QPolygonF>& line = Plot().DrawnLine(index);
            ASSERT_EQ(line.size(), 1u) << "one run, no gap";
            std::map<int, int> perColumn;
            // Grouped by whole pixel: x of 120.2 and 120.9 both count for column 120.
            for (const QPointF& point : line.front())
                ++perColumn[static_cast<int>(std::floor(point.x()))];
            for (const auto& [column, points] : perColumn)
                EXPECT_LE(points, CounterPlot::kPointsPerColumn) << "column " << column;
            EXPECT_LE(line.front().size(), CounterPlot::kPointsPerColumn * (area.width() + 1));
            EXPECT_LE(line.front().first().x(), area.left() + 3.0);
            EXPECT_GE(line.front().last().x(), area.right() - 1.0);
        }
    }
    // The alternating counter keeps its whole swing in a narrow plot.
    const QPolygonF& swing = Plot().DrawnLine(kCan1TxComplete).front();
    // The plot still has the loop's last width, 260, where a pixel stands for over two seconds and
    // so for both rates. Averaging per column would flatten the line near 25/s; the extremes have
    // to survive.
    const auto [low, high] = std::minmax_element(swing.begin(), swing.end(),
                                                 [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    EXPECT_GT(high->y() - low->y(), Plot().PlotArea().height() / 4);
}

TEST_F(CounterViewPlot, ThePointerReadsTheTimeAndEveryLinesRate)
{
    ShowView();
    Tick(kCan0TxComplete);
    Tick(kCan1TxComplete);
    Feed(3);
    Plot().repaint();
    const QRect area = Plot().PlotArea();
    // Three minutes of data fill the right part of the ten-minute axis, so a point near the right
    // edge has values and one near the left has none.
    const QPoint nearTheEnd(area.right() - 2, area.center().y());

    const QStringList lines = Plot().ValueTextAt(nearTheEnd).split(QLatin1Char('\n'));
    // The time, then one line for each of the two ticked counters. CAN0 Tx reads 7 * 5 = 35 a
    // second exactly; CAN1 Tx alternates, so its label alone is checked.
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QTime::fromString(lines[0], QStringLiteral("HH:mm:ss")).isValid()) << lines[0].toStdString();
    EXPECT_EQ(lines[1], guitest::Utf8(kTextPlotValueFormat)
                            .arg(guitest::Utf8(res::CounterLabelText(kCan0TxComplete)), QStringLiteral("35.000")));
    EXPECT_TRUE(lines[2].startsWith(guitest::Utf8(res::CounterLabelText(kCan1TxComplete))));

    EXPECT_TRUE(Plot().ValueTextAt(QPoint(area.left() + 2, area.center().y())).isEmpty())
        << "ten minutes back there was nothing yet";
    EXPECT_TRUE(Plot().ValueTextAt(area.bottomRight() + QPoint(5, 5)).isEmpty()) << "outside the plot";
    QTest::mouseMove(&Plot(), nearTheEnd);
    Plot().repaint(); // draws the reading beside the pointer
}

TEST_F(CounterViewPlot, SaveImageWritesThePlotAsPng)
{
    ShowView();
    Tick(kCan0TxComplete);
    Feed(1);
    // The name has no suffix, so the view has to add `.png` itself.
    files_.answer = folder_.filePath(QStringLiteral("report"));
    guitest::Click(View().findChild<QWidget*>(QStringLiteral("saveImage")));

    ASSERT_EQ(files_.requests.size(), 1u);
    EXPECT_EQ(files_.requests[0].title, guitest::Utf8(kTextSaveImageDialogTitle));
    EXPECT_TRUE(files_.requests[0].fileName.endsWith(QStringLiteral(".png")));
    const QImage saved(folder_.filePath(QStringLiteral("report.png")), "PNG");
    ASSERT_FALSE(saved.isNull()) << "the suffix added, the file a PNG";
    EXPECT_EQ(saved.size(), Plot().grab().toImage().size());
    EXPECT_TRUE(boxes_.Boxes().empty());

    // The folder does not exist, so the write fails. No box had come up before, which makes the
    // one found here this failure's.
    files_.answer = folder_.filePath(QStringLiteral("no/such/folder/report.png"));
    guitest::Click(View().findChild<QWidget*>(QStringLiteral("saveImage")));
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_TRUE(boxes_.Boxes()[0].text.contains(files_.answer));
    EXPECT_EQ(boxes_.Boxes()[0].icon, MessageIcon::Error);
}

} // namespace
