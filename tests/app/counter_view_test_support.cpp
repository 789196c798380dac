/*
 * Gives counter view tests their access to the window, the virtual repeater and exported files.
 * Table and cell reads go through View(), which opens the view on first use, so a test can read a
 * cell without opening it first. Polling is driven by clicking the window's own button, while
 * faults and counter values are set on the repeater's side.
 */
#include "app/counter_view_test_support.h"

#include <QFile>

namespace countertest {

std::vector<QString> FileLines(const QString& path)
{
    QFile file(path);
    std::vector<QString> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QList<QByteArray> parts = file.readAll().split('\n');
    for (const QByteArray& part : parts)
        lines.push_back(QString::fromUtf8(part));
    // "a\nb\n" splits into "a", "b" and an empty part after the final newline; only that one is
    // dropped, so blank lines inside the file survive.
    if (!lines.empty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

CCounterView& CounterViewTest::View()
{
    if (!Window().CounterView())
        Window().OnCounterView();
    return *Window().CounterView();
}

QTableView* CounterViewTest::Table()
{
    return View().findChild<QTableView*>(QStringLiteral("counterTable"));
}

QVariant CounterViewTest::CellData(int row, int column, int role)
{
    QAbstractItemModel* model = Table()->model();
    return model->data(model->index(row, column), role);
}

QString CounterViewTest::Cell(int row, int column)
{
    return CellData(row, column, Qt::DisplayRole).toString();
}

void CounterViewTest::StartPolling()
{
    if (!Window().PortOpen())
        OpenLink();
    // StopPolling clicks the same button, so polling must be off here.
    Click(1054);
    ASSERT_TRUE(Window().Monitoring());
}

void CounterViewTest::StopPolling()
{
    Click(1054);
    ASSERT_FALSE(Window().Monitoring());
}

bool CounterViewTest::WaitForAnswers(uint64_t count, int timeoutMs)
{
    return guitest::WaitUntil([&] { return Answers() >= count; }, timeoutMs);
}

void CounterViewTest::InjectStatusFault(sim::FaultKind kind, uint32_t skip, uint32_t count)
{
    Repeater().InjectFault({kStatusFunction, -1, kind, skip, count, 0});
}

void CounterViewTest::ChangeDeviceCounters(const std::function<void(StatusCounters&)>& change)
{
    Repeater().WithModel([&](sim::RepeaterModel& m) {
        // The change works on a copy; the model sees it only at SetCounters.
        StatusCounters counters = m.Counters();
        change(counters);
        m.SetCounters(counters);
    });
}

} // namespace countertest
