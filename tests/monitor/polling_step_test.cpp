/*
 * Checks when status polling carries on, skips an answer or stops. The first tests feed results
 * straight to JudgeMonitorAnswer; the PollingStep tests run RunMonitorStep over a port with a
 * simulated repeater at the other end and faults injected there. Both functions keep no memory of
 * their own: the run of failures lives in an error count that the caller passes by reference and
 * must hand over again at each step.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/protocol.h"
#include "monitor/monitor_step.h"
#include "support/repeater_on_port.h"

namespace {

constexpr MonitorVerdict Show = MonitorVerdict::Counters;
constexpr MonitorVerdict Skip = MonitorVerdict::Skip;
constexpr MonitorVerdict Stop = MonitorVerdict::Stop;

constexpr CommandResult kGood = CommandResult::Ok;
constexpr CommandResult kCorrupt = CommandResult::BadAnswer;
constexpr CommandResult kForeign = CommandResult::BadHeader;
constexpr CommandResult kSilent = CommandResult::NoAnswer;

struct StepSequence {
    const char* name;
    std::vector<CommandResult> answers;
    std::vector<MonitorVerdict> verdicts;
};

TEST(PollingRule, StopsOnSilenceAtOnceAndOnTwoFailuresInARow)
{
    // Corrupt and foreign answers share one count, so one of each in a row stops the polling,
    // while a good answer in between clears it. Silence stops whatever the count is. The last row
    // shows that a stop clears the count too: the third bad answer is skipped again instead of
    // stopping at once.
    const StepSequence cases[] = {
        {"good answers go on", {kGood, kGood, kGood}, {Show, Show, Show}},
        {"bad good bad never stops", {kCorrupt, kGood, kForeign, kGood, kCorrupt}, {Skip, Show, Skip, Show, Skip}},
        {"bad bad stops", {kCorrupt, kCorrupt}, {Skip, Stop}},
        {"corrupt then foreign stops", {kCorrupt, kForeign}, {Skip, Stop}},
        {"silence stops at once", {kSilent}, {Stop}},
        {"silence after a good answer", {kGood, kSilent}, {Show, Stop}},
        {"silence after one failure", {kCorrupt, kSilent}, {Skip, Stop}},
        {"count starts afresh after a stop", {kCorrupt, kCorrupt, kCorrupt, kGood}, {Skip, Stop, Skip, Show}},
    };
    for (const auto& c : cases) {
        // Each sequence starts with its own count, so a failure at the end of one row cannot
        // affect the next.
        uint16_t errorCount = 0;
        std::vector<MonitorVerdict> verdicts;
        for (const CommandResult a : c.answers)
            verdicts.push_back(JudgeMonitorAnswer(a, errorCount));
        EXPECT_EQ(verdicts, c.verdicts) << c.name;
    }
}

TEST(PollingRule, GoodAnswerClearsTheFailureCount)
{
    uint16_t errorCount = 1;
    EXPECT_EQ(JudgeMonitorAnswer(CommandResult::Ok, errorCount), Show);
    EXPECT_EQ(errorCount, 0);
}

// A polling step against the virtual repeater over a real pseudo-terminal.
class PollingStep : public testsupport::DeviceOnPort {
protected:
    // Carried from step to step within a test, as a polling loop would do; the fixture is built
    // anew for each test, so it starts at 0.
    uint16_t errorCount_ = 0;
};

TEST_F(PollingStep, GoodAnswerBringsTheDevicesCountersDecoded)
{
    StatusCounters set;
    // The can0 values have four different bytes, which exposes a swapped byte order, and the can1
    // values have the top bit set, which exposes a signed conversion.
    for (int k = 0; k < kCountersPerChannel; ++k) {
        set.can0[k] = 0x01020300u + static_cast<uint32_t>(k);
        set.can1[k] = 0x80000000u + static_cast<uint32_t>(k);
    }
    device.WithModel([&](sim::RepeaterModel& m) { m.SetCounters(set); });

    const MonitorStepOutcome outcome = RunMonitorStep(port, errorCount_);

    ASSERT_EQ(outcome.verdict, Show);
    // Read back from the device after the step, so the answer is compared with what the repeater
    // holds and not just with what the test asked it to set.
    const StatusCounters shown = device.WithModel([](sim::RepeaterModel& m) { return m.Counters(); });
    EXPECT_EQ(outcome.counters.can0, shown.can0);
    EXPECT_EQ(outcome.counters.can1, shown.can1);
    EXPECT_EQ(outcome.counters.can1[11], 0x8000000Bu);
}

TEST_F(PollingStep, OneBadFrameIsSkippedWithoutCountersAndTheNextGoodOneResets)
{
    device.InjectFault({0x04, -1, sim::FaultKind::BadCrc, 0, 1, 0});

    const MonitorStepOutcome bad = RunMonitorStep(port, errorCount_);
    EXPECT_EQ(bad.verdict, Skip);
    EXPECT_EQ(errorCount_, 1);

    // The same count goes in again, now at 1; one more failure here would stop the polling, but
    // the good answer brings it back to 0.
    const MonitorStepOutcome good = RunMonitorStep(port, errorCount_);
    EXPECT_EQ(good.verdict, Show);
    EXPECT_EQ(errorCount_, 0);
}

TEST_F(PollingStep, TwoForeignAnswersInARowStop)
{
    device.InjectFault({0x04, -1, sim::FaultKind::WrongFunction, 0, 2, 0});

    EXPECT_EQ(RunMonitorStep(port, errorCount_).verdict, Skip);
    EXPECT_EQ(RunMonitorStep(port, errorCount_).verdict, Stop);
}

TEST_F(PollingStep, ClosedPortStopsWithoutSendingAnything)
{
    port.ClosePort();

    const MonitorStepOutcome outcome = RunMonitorStep(port, errorCount_);

    EXPECT_EQ(outcome.verdict, Stop);
    // The repeater's record of received frames shows that the stop came before any request went
    // out, not from a missing answer.
    EXPECT_TRUE(device.ReceivedFrames().empty());
}

TEST_F(PollingStep, SendsTheFixedStatusRequest)
{
    RunMonitorStep(port, errorCount_);

    const auto frames = device.ReceivedFrames();
    // One step sends exactly one request; the size is asserted before the first frame is read.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0x01, 0x04, 0x01, 0xE3}));
}

} // namespace
