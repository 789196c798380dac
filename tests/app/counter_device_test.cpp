/*
 * Drives the main window and its counter view against virtual repeaters, then checks both the
 * history in memory and the CSV file the log left behind. Fixture helpers play the user's steps,
 * and the tests put them in the order open, start the log, poll, then close or reset, since a log
 * has to be running before the event that should end or mark it. Expected deltas rest on the
 * simulator adding 7 to CAN0 Tx complete between polls: n answers give 7 * (n - 1), the first one
 * being the base.
 */
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "app/counter_view_test_support.h"
#include "monitor/counter_log.h"
#include "res/dialogs_main.h"
#include "res/texts_counter_view.h"
#include "res/texts_monitor.h"

// A counter history and a counter log hold one device: another port or a
// repeater that says it is another starts a new one; Close and Open to the
// same repeater go on. A CAN reset restarts the counters, never wraps them.
namespace {

using countertest::CounterViewTest;
using countertest::FileLines;
using countertest::kCan0TxComplete;
using guitest::Utf8;
using Col = CounterTableModel::Column;

class CounterDevice : public CounterViewTest {
protected:
    QLabel* Label(const char* name) { return View().findChild<QLabel*>(QString::fromLatin1(name)); }
    void ToggleLog() { guitest::Click(View().findChild<QWidget*>(QStringLiteral("logButton"))); }
    // The save dialog is answered from `files_.answer`, so the path must be set before the click.
    // One button both starts and ends a log: called while a log runs, this would end it and fail
    // the check.
    void StartLog(const QString& file)
    {
        files_.answer = folder_.filePath(file);
        ToggleLog();
        ASSERT_TRUE(View().Logging());
    }
    void PollAFewTimes()
    {
        StartPolling();
        ASSERT_TRUE(WaitForAnswers(Answers() + 3));
        StopPolling();
    }
    void ChoosePort(const std::string& path)
    {
        auto* list = Control<QComboBox>(res::idc::PortList);
        const int index = list->findData(QByteArray::fromStdString(path));
        ASSERT_GE(index, 0) << path;
        list->setCurrentIndex(index);
    }
    void Reopen()
    {
        Click(res::idc::Close);
        OpenLink();
    }
    // Every row's status, the header's left out.
    std::vector<QString> LogStatuses(const QString& file)
    {
        // The status is the last comma-separated field, so a row ending in `,ok` gives `ok`. A
        // header alone gives an empty list.
        std::vector<QString> statuses;
        const std::vector<QString> lines = FileLines(folder_.filePath(file));
        for (size_t i = 1; i < lines.size(); ++i)
            statuses.push_back(lines[i].section(QLatin1Char(','), -1));
        return statuses;
    }
    // Needs at least two rows, so that an ok row really stands before the closing one; the last is
    // checked and popped, then the rest must be ok.
    void ExpectEveryRowOkThenLast(const QString& file, const char* last)
    {
        std::vector<QString> statuses = LogStatuses(file);
        ASSERT_GE(statuses.size(), 2u);
        EXPECT_EQ(statuses.back(), QString::fromLatin1(last));
        statuses.pop_back();
        for (const QString& status : statuses)
            EXPECT_EQ(status, QStringLiteral("ok"));
    }
};

TEST_F(CounterDevice, AnotherPortWithAnotherRepeaterStartsANewHistoryAndEndsTheLog)
{
    sim::VirtualRepeater other;
    ASSERT_TRUE(other.Start());
    SetPortList({PortPath(), other.PortPath()});
    // The first repeater has counted far more than the second.
    ChangeDeviceCounters([](StatusCounters& c) { c.can0[0] = 7943; });
    OpenLink();
    StartLog(QStringLiteral("a.csv"));
    PollAFewTimes();
    ASSERT_GT(View().History().Value(kCan0TxComplete), 7943u);

    Click(res::idc::Close);
    ChoosePort(other.PortPath());
    OpenLink();
    EXPECT_FALSE(View().Logging()) << "a log never mixes two devices";
    ExpectEveryRowOkThenLast(QStringLiteral("a.csv"), CounterLogEventName(CounterLogEvent::OtherDevice));
    EXPECT_EQ(Label("logState")->text(), Utf8(kTextLogEndedOtherDeviceFormat).arg(files_.answer));
    EXPECT_EQ(Label("pollingState")->text(), Utf8(kTextNewDeviceFormat).arg(QString::fromStdString(other.PortPath())));
    EXPECT_FALSE(View().History().HasValues());

    StartLog(QStringLiteral("b.csv"));
    PollAFewTimes();
    // A value below the first repeater's start shows that it came from the other device. In a
    // shared history this drop would have to appear as a wrap or a restart, hence the zeros
    // expected below.
    EXPECT_LT(View().History().Value(kCan0TxComplete), 7943u);
    EXPECT_EQ(View().History().Delta(kCan0TxComplete), 7 * (Answers() - 1))
        << "counted from this device's first answer";
    EXPECT_EQ(View().History().Wraps(kCan0TxComplete), 0u);
    EXPECT_EQ(View().History().Restarts(kCan0TxComplete), 0u);
    EXPECT_TRUE(Cell(kCan0TxComplete, Col::State).isEmpty());
    ToggleLog();
    for (const QString& status : LogStatuses(QStringLiteral("b.csv")))
        EXPECT_EQ(status, QStringLiteral("ok"));
}

struct ReopenCase {
    const char* name;
    int minorAfter; // the repeater's application version after Close; -1: as before
    bool continues;
};

TEST_F(CounterDevice, CloseAndOpenToTheSameRepeaterGoOnAnotherIdentityStartsAfresh)
{
    const ReopenCase cases[] = {
        {"the same repeater", -1, true},
        {"a repeater that says another version", 9, false},
    };
    OpenLink();
    int n = 0;
    for (const ReopenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QStringLiteral("log%1.csv").arg(++n);
        StartLog(file);
        PollAFewTimes();
        // By the second case this is at least 9, as the first case's history went on (3, then 3
        // more, then 3 more), while a new history starts from none and is stopped after about 3.
        // That gap lets the comparison after reopening tell the two apart.
        const uint64_t answersBefore = Answers();

        if (c.minorAfter >= 0)
            Repeater().WithModel([&](sim::RepeaterModel& m) { m.Config().appMinor = uint8_t(c.minorAfter); });
        Reopen();
        EXPECT_EQ(View().Logging(), c.continues);
        EXPECT_EQ(View().History().HasValues(), c.continues);
        PollAFewTimes();
        EXPECT_EQ(Answers() > answersBefore, c.continues);
        EXPECT_EQ(View().History().Delta(kCan0TxComplete), 7 * (Answers() - 1));
        if (View().Logging()) {
            ToggleLog();
            for (const QString& status : LogStatuses(file))
                EXPECT_EQ(status, QStringLiteral("ok"));
        } else {
            ExpectEveryRowOkThenLast(file, CounterLogEventName(CounterLogEvent::OtherDevice));
        }
    }
}

// The repeater starts its counters afresh on a CAN reset: the view shows a
// restart, no wrap, and counts what came after the reset from zero; the log
// marks the reset.
TEST_F(CounterDevice, ACanResetIsARestartOfTheCountersNotAWrap)
{
    OpenLink();
    StartLog(QStringLiteral("reset.csv"));
    PollAFewTimes();
    const uint64_t before = View().History().Delta(kCan0TxComplete);

    Click(res::idc::ResetCan);
    ExpectMessage(kTextCanResetOk, false);
    PollAFewTimes();
    ToggleLog();

    EXPECT_EQ(View().History().Wraps(kCan0TxComplete), 0u);
    EXPECT_EQ(View().History().Restarts(kCan0TxComplete), 1u);
    // After a reset the whole reading is new traffic, so it is added to what was counted before: a
    // delta of 14 and a counter now at 21 give 35. Taken for a wrap, the step would add almost
    // 2^32.
    EXPECT_EQ(View().History().Delta(kCan0TxComplete), before + View().History().Value(kCan0TxComplete));
    EXPECT_EQ(Cell(kCan0TxComplete, Col::State), Utf8(kTextRestartMarkerFormat).arg(1));
    const std::vector<QString> statuses = LogStatuses(QStringLiteral("reset.csv"));
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), QStringLiteral("can-reset")), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), QStringLiteral("ok")), long(statuses.size()) - 1);
}

} // namespace
