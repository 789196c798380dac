/*
 * Tests the cyclic reading of the CAN counters: start, stop, failure, closing, and loss of the
 * device. Clicking Monitor toggles polling; a timer in the window then sends status requests, and
 * the answers fill the counter fields. The tests wait in WaitUntil, which lets the window's timer
 * run, and judge progress by the status requests that the simulated repeater has recorded. Faults
 * are placed by how many requests they let pass, so the outcome does not depend on timing. Values
 * are compared after polling has stopped, when no further step can change them.
 */
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <vector>

#include "res/texts_app.h"
#include "res/texts_monitor.h"
#include "support/gui_test_support.h"
#include "support/hang_bound.h"
#include "support/quick_device.h"
#include "update/update_sequence.h"

namespace {

namespace idc = res::idc;

using guitest::kLinkButtons;
using guitest::Utf8;
using guitest::WaitUntil;
using testsupport::HangBound;

// Used both to count requests and to aim the faults, so the two refer to the same frames.
constexpr uint8_t kStatusFunction = 0x04;
constexpr int kFirstCounterField = idc::Can0CounterFirst;
// The counter fields have consecutive ids from the first CAN0 field on; AllCounterFieldsEmpty
// relies on there being no gap.
constexpr int kCounterFields = 24;
// Generous: covers the 5000 ms answer time-out of a silent device.
constexpr int kStopWaitMs = 8000;

class MonitorPolling : public guitest::MainWindowTest {
protected:
    // Opens the link and starts polling, without waiting for a first request. A failed ASSERT
    // leaves this helper and not the test that called it.
    void StartPolling()
    {
        OpenLink();
        Click(idc::Monitor);
        ASSERT_TRUE(Window().Monitoring());
    }

    // Counts since the last ClearReceivedFrames. The identification sent while opening has another
    // function code and is not included; the size check guards frames too short to have one.
    size_t StatusRequests()
    {
        const auto frames = Repeater().ReceivedFrames();
        return static_cast<size_t>(std::count_if(frames.begin(), frames.end(), [](const auto& frame) {
            return frame.size() > 1 && frame[1] == kStatusFunction;
        }));
    }

    // True as soon as at least this many requests were seen, false when the time runs out first.
    bool WaitForStatusRequests(size_t count, int timeoutMs = 3000)
    {
        return WaitUntil([&] { return StatusRequests() >= count; }, timeoutMs);
    }

    bool WaitForStop(int timeoutMs = kStopWaitMs)
    {
        return WaitUntil([&] { return !Window().Monitoring(); }, timeoutMs);
    }

    // Lets the first "skip" status requests pass and spoils the next "count" of them. With skip 1
    // and count 2, request 1 is answered well and requests 2 and 3 are hit.
    void InjectStatusFault(sim::FaultKind kind, uint32_t skip, uint32_t count, uint32_t param = 0)
    {
        Repeater().InjectFault({kStatusFunction, -1, kind, skip, count, param});
    }

    bool AllCounterFieldsEmpty()
    {
        for (int i = 0; i < kCounterFields; ++i) {
            if (!Text(kFirstCounterField + i).isEmpty())
                return false;
        }
        return true;
    }

    // The fields against the device's counters; only valid while no step runs.
    void ExpectFieldsShowDeviceCounters()
    {
        // Takes one copy of all counters, so every field is held against the same moment.
        const StatusCounters counters = Repeater().WithModel([](sim::RepeaterModel& m) { return m.Counters(); });
        for (int k = 0; k < kCountersPerChannel; ++k) {
            EXPECT_EQ(Text(idc::Can0CounterFirst + k), QString::number(counters.can0[k])) << "CAN0 counter " << k;
            EXPECT_EQ(Text(idc::Can1CounterFirst + k), QString::number(counters.can1[k])) << "CAN1 counter " << k;
        }
    }

};

// Gives the counters values that tell fields apart: CAN0 gets 1000, 2000, 3000 and so on, CAN1
// gets 70000, 70001 and so on. Swapped channels or shifted fields show up, and the CAN1 values do
// not fit in 16 bits.
StatusCounters DistinctCounters()
{
    StatusCounters counters;
    for (int k = 0; k < kCountersPerChannel; ++k) {
        counters.can0[k] = 1000u * static_cast<uint32_t>(k + 1);
        counters.can1[k] = 70000u + static_cast<uint32_t>(k);
    }
    counters.can1[11] = 0x80000000u; // the device counts unsigned
    return counters;
}

TEST_F(MonitorPolling, StartEmptiesTheFieldsAndTheFirstGoodAnswerFillsThemFieldByField)
{
    OpenLink();
    Repeater().WithModel([](sim::RepeaterModel& m) { m.SetCounters(DistinctCounters()); });
    // Plants a text, so that the emptiness checked after the start comes from clearing and not
    // from a field never filled.
    Control<QLineEdit>(idc::Can0CounterFirst + 5)->setText(QStringLiteral("stale"));

    Click(idc::Monitor);

    EXPECT_TRUE(AllCounterFieldsEmpty());
    EXPECT_EQ(StatusRequests(), 0u) << "the first request waits for the first timer event";
    EXPECT_EQ(Text(idc::Monitor), Utf8(kTextMonitorStopCaption));
    ExpectMessage(kTextMonitorStarted, false);
    // Close and Monitor must be enabled and the remaining link buttons disabled; the comparison
    // checks both directions.
    for (int id : kLinkButtons)
        EXPECT_EQ(Enabled(id), id == idc::Close || id == idc::Monitor) << "button " << id;

    ASSERT_TRUE(WaitUntil([&] { return !Text(idc::Can0CounterFirst).isEmpty(); }));
    // Stops polling before the comparison, as ExpectFieldsShowDeviceCounters needs a window at
    // rest.
    Click(idc::Monitor);

    ASSERT_FALSE(Window().Monitoring());
    ExpectFieldsShowDeviceCounters();
    // 0x80000000 written out in decimal; read as a signed number it would show a minus sign.
    EXPECT_EQ(Text(idc::Can1CounterFirst + 11), QStringLiteral("2147483648"));
    ExpectMessage(kTextMonitorStopped, false);
    ExpectLinkState(true);
    EXPECT_TRUE(boxes_.Boxes().empty());

    Click(idc::Monitor);
    EXPECT_TRUE(AllCounterFieldsEmpty()) << "a new run starts from empty fields";
}

TEST_F(MonitorPolling, StopByButtonKeepsTheLastValuesAndSendsNoMore)
{
    StartPolling();
    ASSERT_TRUE(WaitUntil([&] { return !Text(idc::Can0CounterFirst).isEmpty(); }));
    Click(idc::Monitor);
    // Read after the stop, so no later step can lie between this value and the end of polling.
    const QString last = Text(idc::Can0CounterFirst);
    const size_t sent = StatusRequests();

    // A condition that never holds makes this a plain wait of 500 ms during which events still
    // run, so a timer left alive would send and be noticed.
    WaitUntil([] { return false; }, 500);

    EXPECT_EQ(StatusRequests(), sent);
    EXPECT_EQ(Text(idc::Can0CounterFirst), last);
}

// Values of a link that is gone would read as live ones; stopping the polling
// itself (above) keeps them, as the link is still there.
struct LinkEnd {
    const char* name;
    // Gets the repeater as well, because some endings need the device spoiled or stopped before
    // the window acts.
    std::function<void(COrvalenDlg&, sim::VirtualRepeater&)> end;
    // Whether the port is open afterwards. The fields must be empty in either case.
    bool linkAfter;
};

class CountersAfterTheLink : public MonitorPolling, public ::testing::WithParamInterface<LinkEnd> {};

TEST_P(CountersAfterTheLink, EmptiesTheFields)
{
    StartPolling();
    ASSERT_TRUE(WaitUntil([&] { return !Text(idc::Can0CounterFirst).isEmpty(); }));
    // Polling is ended first, which keeps the values, so the emptying seen later is due to the end
    // of the link alone.
    Click(idc::Monitor);
    // Looks at the last of the 24 fields, index 23, to show that the whole range was filled before
    // it is expected to be empty.
    ASSERT_FALSE(Text(kFirstCounterField + kCounterFields - 1).isEmpty());

    GetParam().end(Window(), Repeater());

    EXPECT_EQ(Window().PortOpen(), GetParam().linkAfter);
    EXPECT_TRUE(AllCounterFieldsEmpty());
}

// Covers a plain close, a reopening that fails in identification, one that fails at the port
// itself, and one that succeeds. Even the last starts a new link, so the old values must go.
const LinkEnd kLinkEnds[] = {
    {"Close", [](COrvalenDlg& w, sim::VirtualRepeater&) { w.OnCloseLink(); }, false},
    {"OpenThatFindsNoRepeater",
     [](COrvalenDlg& w, sim::VirtualRepeater& r) {
         // The link is already open here, so the fault meets the identification of the second
         // opening.
         r.InjectFault(testsupport::FaultOn(0x2B, sim::FaultKind::BadCrc));
         w.OnOpenLink();
     },
     false},
    {"OpenThatDoesNotOpen",
     [](COrvalenDlg& w, sim::VirtualRepeater& r) {
         // With the repeater stopped, the port cannot be opened again, so identification is not
         // reached.
         r.Stop();
         w.OnOpenLink();
     },
     false},
    {"OpenAgainOnTheSameRepeater", [](COrvalenDlg& w, sim::VirtualRepeater&) { w.OnOpenLink(); }, true},
};

INSTANTIATE_TEST_SUITE_P(Ends, CountersAfterTheLink, ::testing::ValuesIn(kLinkEnds),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultSequence {
    const char* name;
    // Injected together before the run; each rule counts the requests it lets pass from the start
    // of that run.
    std::vector<sim::FaultRule> faults;
    bool stops;
};

// Each case runs until it has seen five status requests or polling stopped.
TEST_F(MonitorPolling, OneBadAnswerIsSkippedAndTwoInARowStopWithTheBox)
{
    using K = sim::FaultKind;
    // In the first case the rules hit requests 2 and 4, with a good answer between, so polling
    // goes on. In the other two, requests 2 and 3 fail; the last shows that two different kinds of
    // bad answer still count as two in a row.
    const FaultSequence cases[] = {
        {"bad good bad", {{kStatusFunction, -1, K::BadCrc, 1, 1, 0}, {kStatusFunction, -1, K::WrongFunction, 3, 1, 0}},
         false},
        {"bad bad", {{kStatusFunction, -1, K::BadCrc, 1, 2, 0}}, true},
        {"foreign then corrupt", {{kStatusFunction, -1, K::WrongAddress, 1, 1, 0}, {kStatusFunction, -1, K::BadCrc, 2, 1, 0}},
         true},
    };
    OpenLink();
    for (const FaultSequence& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one link, so faults, frames and boxes of the previous case are cleared
        // first. The request counts below then belong to this run alone.
        Repeater().ClearFaults();
        for (const sim::FaultRule& rule : c.faults)
            Repeater().InjectFault(rule);
        Repeater().ClearReceivedFrames();
        boxes_.Clear();
        Click(idc::Monitor);
        ASSERT_TRUE(Window().Monitoring());

        // Five requests reach past the last planned fault, which falls on request 4.
        ASSERT_TRUE(WaitUntil([&] { return StatusRequests() >= 5 || !Window().Monitoring(); }));

        EXPECT_EQ(Window().Monitoring(), !c.stops);
        if (!c.stops) {
            EXPECT_TRUE(boxes_.Boxes().empty());
            // Monitor is a toggle: left running, the next case's click would stop polling instead
            // of starting it.
            Click(idc::Monitor);
            continue;
        }
        // One good answer and two bad ones make three requests.
        EXPECT_EQ(StatusRequests(), 3u) << "stops on the second failure in a row";
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        EXPECT_EQ(boxes_.Boxes()[0].text, Utf8(kTextMonitorFailed));
        EXPECT_EQ(boxes_.Boxes()[0].icon, MessageIcon::Error);
        EXPECT_FALSE(Text(idc::Can0CounterFirst).isEmpty()) << "the good answer before the failures stays shown";
        ExpectMessage(kTextMonitorFailed, true);
        // Failed polling ends the monitoring but leaves the link open for other commands.
        ExpectLinkState(true);
        EXPECT_TRUE(Window().PortOpen());
    }
}

TEST_F(MonitorPolling, ErrorBoxComesAfterTheTimerIsGoneAndBeforeTheIdleState)
{
    // Set before the start, so the first two status requests fail. Opening the link does not use
    // them up, as it sends a different function code.
    InjectStatusFault(sim::FaultKind::BadCrc, 0, 2);
    // Starts as true, the wrong answer, so the test fails if the box hook never runs.
    bool monitoringUnderBox = true;
    QString captionUnderBox;
    size_t sentWhileBoxUp = 0;
    boxes_.onBox = [&](const guitest::RecordedBox&) {
        monitoringUnderBox = Window().Monitoring();
        captionUnderBox = Text(idc::Monitor);
        // Counts before and after a wait inside the hook; a timer still running under the box
        // would raise the number.
        const size_t before = StatusRequests();
        WaitUntil([] { return false; }, 450); // the user reading the box
        sentWhileBoxUp = StatusRequests() - before;
    };
    StartPolling();

    ASSERT_TRUE(WaitForStop());

    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_FALSE(monitoringUnderBox);
    // The button still offers to stop while the box is up; the return to the idle state comes
    // after it.
    EXPECT_EQ(captionUnderBox, Utf8(kTextMonitorStopCaption));
    EXPECT_EQ(sentWhileBoxUp, 0u);
    ExpectLinkState(true);
    // The hook refers to locals of this test, so it is removed before they go out of scope.
    boxes_.onBox = nullptr;
}

TEST_F(MonitorPolling, CloseWhilePollingStopsWithoutTheBox)
{
    StartPolling();
    // Makes sure polling has really sent something, so that Close meets a run in progress.
    ASSERT_TRUE(WaitForStatusRequests(1));

    Click(idc::Close);

    EXPECT_FALSE(Window().Monitoring());
    ExpectLinkState(false);
    ExpectMessage(kTextLinkReleased, false);
    const size_t sent = StatusRequests();
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(StatusRequests(), sent);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(MonitorPolling, PollingGoesOnUnderTheUserBpsDialog)
{
    StartPolling();
    size_t sentWhileOpen = 0;
    // Registered before the click, since the click does not return while the dialog is open.
    // Closing the dialog at the end of this handler is what lets the test go on.
    guitest::OnNextModal([&](QWidget* modal) {
        const size_t before = StatusRequests();
        // Waits inside the dialog's own event loop, so these three requests can come only from a
        // timer that keeps running beneath it.
        WaitForStatusRequests(before + 3);
        sentWhileOpen = StatusRequests() - before;
        modal->close();
    });

    Click(idc::UserBpsSet[0]);

    EXPECT_GE(sentWhileOpen, 3u);
    EXPECT_TRUE(Window().Monitoring());
}

// A slow answer holds the thread for several periods; the steps it missed are
// not made up in a burst afterwards.
TEST_F(MonitorPolling, SlowExchangeIsFollowedByOneStepNotABurst)
{
    std::vector<qint64> shownAt;
    QElapsedTimer clock;
    clock.start();
    QObject receiver; // ends the connection with the test's locals
    // Lets two requests pass and delays the answer to the third by 1000 ms.
    InjectStatusFault(sim::FaultKind::LateAnswer, 2, 1, 1000);
    StartPolling();
    // textChanged fires when the text differs from the old one, so this count rests on the
    // device's first counter moving on between answers. The clearing at the start has already
    // happened and is not recorded.
    QObject::connect(Control<QLineEdit>(idc::Can0CounterFirst), &QLineEdit::textChanged, &receiver, [&](const QString& text) {
        if (!text.isEmpty())
            shownAt.push_back(clock.elapsed());
    });

    // Seven periods and the late answer, when nothing else runs.
    const std::chrono::milliseconds expected{7 * kMonitorPeriodMs + 1000};
    ASSERT_TRUE(WaitUntil([&] { return shownAt.size() >= 8; }, static_cast<int>(HangBound(expected).count())));

    // Finds the gap left by the late answer. The threshold lies below the 1000 ms delay, and the
    // result points to the value before the gap, so the one after it is the late answer.
    const auto slow = std::adjacent_find(shownAt.begin(), shownAt.end(),
                                         [](qint64 a, qint64 b) { return b - a >= 900; });
    ASSERT_NE(slow, shownAt.end());
    // Paced steps need a period each (the first may come at once, the next
    // within one period by the timer's phase); a burst would fit several
    // into the same time. A busy machine only spaces steps further apart, so
    // this holds under any load.
    const qint64 slowShownAt = *(slow + 1);
    // Leaves out the late answer itself and counts what was shown after it. This may be zero,
    // since slow + 2 is at most the end.
    const auto stepsAfter = std::distance(slow + 2, shownAt.end());
    const qint64 span = shownAt.back() - slowShownAt;
    // The division rounds down, so a span of three and a half periods allows 3 + 2 = 5 steps.
    EXPECT_LE(stepsAfter, span / kMonitorPeriodMs + 2) << stepsAfter << " steps in " << span << " ms";
}

// Silence waits out the 5000 ms answer time-out once; a hung-up line does not.
class MonitorLostDevice : public MonitorPolling {};

// Silence is treated more strictly than a bad answer: one unanswered request ends polling, where a
// corrupt one would be given a second try.
TEST_F(MonitorLostDevice, SilenceStopsAfterTheFirstStep)
{
    InjectStatusFault(sim::FaultKind::Silence, 0, 0);
    StartPolling();

    // The default limit of 8000 ms leaves room for the full answer time-out before polling stops.
    ASSERT_TRUE(WaitForStop());

    EXPECT_EQ(StatusRequests(), 1u);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].text, Utf8(kTextMonitorFailed));
    // No answer ever came, so the fields stay as the start left them.
    EXPECT_TRUE(AllCounterFieldsEmpty());
    ExpectLinkState(true);
    ExpectMessage(kTextMonitorFailed, true); // no longer "monitoring started"
}

// A hung-up line is a lost port: polling stops and the link ends as Close
// ends it, with no monitoring-failure box, and the window stays usable.
TEST_F(MonitorLostDevice, HungUpLineEndsTheLinkAsCloseDoesAndTheWindowStaysUsable)
{
    // Two requests are answered normally and the line hangs up on the third, so the loss meets
    // polling in full run.
    InjectStatusFault(sim::FaultKind::HangUp, 2, 1);
    StartPolling();

    ASSERT_TRUE(WaitForStop());

    // Confirms that the stop came from the planned hang-up, since no box tells the reason.
    EXPECT_TRUE(Repeater().HungUp());
    EXPECT_TRUE(boxes_.Boxes().empty());
    ExpectLinkState(false);
    EXPECT_TRUE(Enabled(idc::Open));

    // The link has already ended by itself; a further click on Close must leave it closed.
    Click(idc::Close);
    EXPECT_FALSE(Window().PortOpen());
}

} // namespace
