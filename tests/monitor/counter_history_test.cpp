/*
 * Feeds CounterHistory polled readings at invented times and checks what it derives from them:
 * deltas, rates, wraps, restarts, latched errors, poll totals and plot series. The rules for a
 * single step between two readings come first, because the deltas and rates of the later tests
 * rest on them. Time enters only through At, so minutes or a whole week of polling pass without
 * waiting. Most tests drive one counter through With or Feed and leave the others at zero. Stop,
 * Reset and StartOver differ in what they keep, and the session tests pin down those differences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "monitor/counter_history.h"

namespace {

using namespace std::chrono_literals;
using Clock = CounterHistory::Clock;
using std::chrono::milliseconds;

// These are flat indexes over both channels: a can1 counter lies kCountersPerChannel, that is 12,
// behind its can0 twin, so can1.busOff is 12 + 2 = 14.
constexpr int kTx0 = 0;          // can0.txComplete
constexpr int kCrc0 = 11;        // can0.crcError
constexpr int kBusOff1 = 14;     // can1.busOff
constexpr double kExact = 1e-9;  // rates from integer counts and millisecond times

Clock::time_point At(int64_t ms)
{
    return Clock::time_point{} + milliseconds(ms);
}

// Counters with every one zero but `index`.
StatusCounters With(int index, uint32_t value)
{
    StatusCounters counters;
    if (index < kCountersPerChannel)
        counters.can0[index] = value;
    else
        counters.can1[index - kCountersPerChannel] = value;
    return counters;
}

// Feeds counter `index` the values at the given answer times.
void Feed(CounterHistory& history, int index, const std::vector<std::pair<int64_t, uint32_t>>& answers)
{
    // Each answer is built from scratch, so all other counters read zero in it. Feeding a second
    // index into the same history would therefore make the first counter drop to zero. Calling
    // Feed again with the same index simply continues the history.
    for (const auto& [ms, value] : answers)
        history.AddAnswer(At(ms), With(index, value));
}

// One pair of successive readings and what it must count as. The step is the amount to add to a
// delta; wrap and restart exclude each other, and both are false when the reading did not drop.
struct StepCase {
    const char* name;
    uint32_t previous;
    uint32_t current;
    uint32_t step;
    bool wrap;
    bool restart;
};

TEST(CounterStep, OnlyADropFromNearTheTopIsAWrapEveryOtherDropARestart)
{
    // A drop is a wrap if the distance climbed modulo 2^32 is below kCounterRollOverReach: from
    // 0xFFFFFFF0 to 0x10 it is 0x20. The two reach rows sit on either side of that limit, with
    // distances of reach - 1 and exactly reach. A restart counts from zero instead, so its step is
    // the new reading itself, as in 1000 to 5 giving 5.
    const StepCase cases[] = {
        {"rising", 5, 12, 7, false, false},
        {"unchanged", 7, 7, 0, false, false},
        {"rolled over by 0x20", 0xFFFFFFF0u, 0x10, 0x20, true, false},
        {"rolled over to zero", 0xFFFFFFFFu, 0, 1, true, false},
        {"rolled over after climbing just under the reach", 0xFFFFFFFFu - (kCounterRollOverReach - 2), 0,
         kCounterRollOverReach - 1, true, false},
        {"dropped by the reach from the top", 0xFFFFFFFFu - (kCounterRollOverReach - 1), 0, 0, false, true},
        {"dropped from 2^31 + 1 to zero", 0x80000001u, 0, 0, false, true},
        {"cleared, then counted 5", 1000, 5, 5, false, true},
        {"cleared from half the range", 0x80000000u, 3, 3, false, true},
        {"cleared to zero", 42, 0, 0, false, true},
        {"another repeater's lower count", 7943, 24, 24, false, true},
        {"rising across 2^31", 0x7FFFFFF0u, 0x80000010u, 0x20, false, false},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(CounterStep(c.previous, c.current), c.step) << c.name;
        EXPECT_EQ(IsCounterWrap(c.previous, c.current), c.wrap) << c.name;
        EXPECT_EQ(IsCounterRestart(c.previous, c.current), c.restart) << c.name;
    }
}

TEST(CounterHistory, ErrorCountersAreAllButCompletedTransmissionsAndReceptions)
{
    for (int index = 0; index < kCounterFieldCount; ++index) {
        // The remainder folds both channels onto one: indexes 0 and 12 give 0, txComplete, and 1
        // and 13 give 1, rxComplete.
        const int k = index % kCountersPerChannel;
        EXPECT_EQ(IsErrorCounter(index), k != 0 && k != 1) << index;
    }
}

// Counter value at `ms` for a rate of `before` per second up to `switchMs`
// and `after` per second from then on.
struct RateCase {
    const char* name;
    std::vector<int64_t> gapsMs; // between answers, repeated
    int64_t lastMs;              // answers up to this time
    uint32_t before;
    int64_t switchMs;
    uint32_t after;
    double lastSecond;
    double lastMinute;
};

// The products are 64-bit and the division comes last, so nothing is rounded between the two
// parts. With the rates and gaps in the table each result is a whole number, which is what lets
// the rates be compared within kExact. For the row whose rate rose, the value at 70000 ms is (10 *
// 60000 + 70 * 10000) / 1000 = 1300.
uint32_t ValueAt(const RateCase& c, int64_t ms)
{
    const int64_t head = std::min(ms, c.switchMs);
    const int64_t tail = std::max<int64_t>(0, ms - c.switchMs);
    return static_cast<uint32_t>((c.before * head + c.after * tail) / 1000);
}

TEST(CounterHistory, RatesComeFromTheAnswerTimes)
{
    // The minute figures follow from the values at both ends of the window. Where the rate rose,
    // the counter goes from 100 at 10 s to 1300 at 70 s, and 1200 / 60 is 20. Where traffic
    // stopped, it goes from 500 to 3400, and 2900 / 60 is 50 * 58 / 60.
    const RateCase cases[] = {
        {"steady 5 answers a second", {200}, 120000, 100, 120000, 0, 100.0, 100.0},
        {"jittered answer times", {190, 230, 170, 210, 200}, 120000, 100, 120000, 0, 100.0, 100.0},
        // 30 counts per answer are 150 per second only if the answers came every 200 ms.
        {"answers every 300 ms", {300}, 120000, 100, 120000, 0, 100.0, 100.0},
        {"slow polling, 5 s apart", {5000}, 300000, 10, 300000, 0, 10.0, 10.0},
        // The last minute: 50 s at 10/s and 10 s at 70/s.
        {"rate rose 10 s ago", {200}, 70000, 10, 60000, 70, 70.0, 20.0},
        {"traffic stopped 2 s ago", {200}, 70000, 50, 68000, 0, 0.0, 50.0 * 58 / 60},
        // Younger than a second: the rate over what there is.
        {"three answers so far", {200}, 400, 100, 400, 0, 100.0, 100.0},
    };
    for (const RateCase& c : cases) {
        CounterHistory history;
        size_t gap = 0;
        // The gap list is cycled until lastMs. In the 5 s row the last second holds just the
        // newest answer, so the rate has to reach back to the answer before the window instead of
        // coming out empty.
        for (int64_t ms = 0; ms <= c.lastMs; ms += c.gapsMs[gap++ % c.gapsMs.size()])
            history.AddAnswer(At(ms), With(kTx0, ValueAt(c, ms)));
        // The rates are optionals, so this has to stop the test before the lines below dereference
        // them.
        ASSERT_TRUE(history.RateLastSecond(kTx0).has_value()) << c.name;
        EXPECT_NEAR(*history.RateLastSecond(kTx0), c.lastSecond, kExact) << c.name;
        EXPECT_NEAR(*history.RateLastMinute(kTx0), c.lastMinute, kExact) << c.name;
        // A counter that never moved has a rate of zero, which is different from having no rate.
        EXPECT_EQ(*history.RateLastSecond(kCrc0), 0.0) << c.name;
        for (const auto window : {Clock::duration(1s), Clock::duration(1min)}) {
            // AllRates has to match Rate to the last bit, as the values are compared without a
            // tolerance; both must do the same arithmetic over the same answers.
            const CounterHistory::Rates all = history.AllRates(window);
            for (int index = 0; index < kCounterFieldCount; ++index)
                EXPECT_EQ(all[index], history.Rate(index, window)) << c.name << " counter " << index;
        }
    }
}

TEST(CounterHistory, NoRateBeforeTheSecondAnswer)
{
    CounterHistory history;
    EXPECT_FALSE(history.RateLastSecond(kTx0).has_value());
    history.AddAnswer(At(0), With(kTx0, 10));
    EXPECT_FALSE(history.RateLastSecond(kTx0).has_value());
    EXPECT_FALSE(history.AllRates(1s)[kTx0].has_value());
    EXPECT_FALSE(history.RateLastMinute(kTx0).has_value());
    history.AddAnswer(At(200), With(kTx0, 30));
    // The rise of 20 over 0.2 s gives 100 per second, although the answers span far less than the
    // second asked for.
    EXPECT_NEAR(*history.RateLastSecond(kTx0), 100.0, kExact);
}

struct WrapCase {
    const char* name;
    std::vector<uint32_t> values; // one answer every 200 ms
    uint64_t delta;
    uint32_t wraps;
    uint32_t restarts;
    double lastSecond;
};

TEST(CounterHistory, AWrapOrARestartIsCountedAndNeverAJump)
{
    // The roll-over row adds 0x0F up to the top and 0x10 past it, 0x1F in all over 0.4 s. In the
    // cleared row the steps are 7 and then 3, the count since zero, which makes 10. Taking the
    // plain unsigned difference from 1007 to 3 would add almost 2^32 instead.
    const WrapCase cases[] = {
        {"rising", {1, 5, 9}, 8, 0, 0, 20.0},
        {"rolled over", {0xFFFFFFF0u, 0xFFFFFFFFu, 0x0F}, 0x1F, 1, 0, 0x1F / 0.4},
        {"cleared by the repeater", {1000, 1007, 3}, 10, 0, 1, 10 / 0.4},
        {"cleared to zero", {1000, 0, 4}, 4, 0, 1, 4 / 0.4},
    };
    for (const WrapCase& c : cases) {
        CounterHistory history;
        for (size_t i = 0; i < c.values.size(); ++i)
            history.AddAnswer(At(200 * static_cast<int64_t>(i)), With(kBusOff1, c.values[i]));
        EXPECT_EQ(history.Value(kBusOff1), c.values.back()) << c.name;
        EXPECT_EQ(history.Delta(kBusOff1), c.delta) << c.name;
        EXPECT_EQ(history.Wraps(kBusOff1), c.wraps) << c.name;
        EXPECT_EQ(history.Restarts(kBusOff1), c.restarts) << c.name;
        EXPECT_NEAR(*history.RateLastSecond(kBusOff1), c.lastSecond, 1e-6) << c.name;
    }
}

// A CAN reset clears the counters: whatever the next reading is, it was
// counted from zero, even when it is higher than the last one.
TEST(CounterHistory, AfterTheCountersWereClearedTheNextReadingCountsFromZero)
{
    CounterHistory history;
    Feed(history, kBusOff1, {{0, 100}, {200, 110}});
    history.Stop();
    history.NoteCountersCleared();
    // Without the note, 110 to 150 would look like an ordinary rise of 40. After it the whole 150
    // counts, followed by 1 more for the last answer.
    Feed(history, kBusOff1, {{5000, 150}, {5200, 151}});
    EXPECT_EQ(history.Delta(kBusOff1), 10u + 150u + 1u);
    EXPECT_EQ(history.Restarts(kBusOff1), 1u);
    // The clearing applies to all counters at once, so even one that read zero throughout records
    // a restart.
    EXPECT_EQ(history.Restarts(kTx0), 1u);
    EXPECT_EQ(history.Wraps(kBusOff1), 0u);
}

TEST(CounterHistory, StartOverForgetsEverything)
{
    CounterHistory history;
    Feed(history, kBusOff1, {{0, 100}, {200, 110}});
    history.StartOver();
    EXPECT_FALSE(history.HasValues());
    EXPECT_TRUE(history.Answers().Empty());
    // After StartOver the next answer is a first answer again: 3 becomes the new base, and the
    // fall from 110 is neither a restart nor part of a delta.
    Feed(history, kBusOff1, {{400, 3}});
    EXPECT_EQ(history.Delta(kBusOff1), 0u);
    EXPECT_EQ(history.Restarts(kBusOff1), 0u);
}

TEST(CounterHistory, EveryErrorCounterThatRoseLatchesUntilReset)
{
    for (int index = 0; index < kCounterFieldCount; ++index) {
        CounterHistory history;
        // A counter that is already at 5 when polling begins does not latch; only a rise between
        // answers does.
        Feed(history, index, {{0, 5}, {200, 5}});
        EXPECT_FALSE(history.Latched(index)) << index;
        // The second 6 shows that a latch stays set when the counter stops rising.
        Feed(history, index, {{400, 6}, {600, 6}});
        EXPECT_EQ(history.Latched(index), IsErrorCounter(index)) << index;
        EXPECT_EQ(history.AnyLatched(), IsErrorCounter(index)) << index;
        history.Reset();
        EXPECT_FALSE(history.Latched(index)) << index;
        // Reset takes the last reading, 6, as the new base, so seeing 6 again must not bring the
        // latch back, while the 7 after it must.
        Feed(history, index, {{800, 6}});
        EXPECT_FALSE(history.Latched(index)) << index;
        Feed(history, index, {{1000, 7}});
        EXPECT_EQ(history.Latched(index), IsErrorCounter(index)) << index;
    }
}

TEST(CounterHistory, ACounterClearedByTheRepeaterDoesNotLatch)
{
    CounterHistory history;
    // The fall from 9 to 0 is a restart with a step of 0, so no error has been added that could
    // latch.
    Feed(history, kCrc0, {{0, 9}, {200, 0}, {400, 0}});
    EXPECT_FALSE(history.Latched(kCrc0));
    EXPECT_EQ(history.Restarts(kCrc0), 1u);
}

// A session: answers of counter kCrc0, stops and resets between them.
struct SessionStep {
    enum Kind { Answer, Stop, Reset } kind;
    int64_t ms = 0;
    uint32_t value = 0;
};

struct SessionCase {
    const char* name;
    std::vector<SessionStep> steps;
    uint64_t delta;
    bool latched;
    // Empty means that no rate may be given at all, as opposed to a rate of 0.0.
    std::optional<double> lastSecond;
};

TEST(CounterHistory, ResetAndRestartDecideWhereTheDeltasStart)
{
    using S = SessionStep;
    // Reset moves the base of the deltas but leaves the answers that rates are made from: in the
    // second row the delta is 15 - 12 = 3, while the rate still spans 15 - 10 over 0.4 s. Stop
    // does the reverse, cutting the rate but not the delta: 2 + 8 across the pause + 1 makes 11,
    // and the rate uses only the new run. A Reset while stopped drops the pause as well, because
    // the base is then the first answer of the next run.
    const SessionCase cases[] = {
        {"one run", {{S::Answer, 0, 10}, {S::Answer, 200, 12}, {S::Answer, 400, 15}}, 5, true, 5 / 0.4},
        {"reset while polling counts from the last reading",
         {{S::Answer, 0, 10}, {S::Answer, 200, 12}, {S::Reset}, {S::Answer, 400, 15}},
         3,
         true,
         5 / 0.4},
        {"reset, nothing since", {{S::Answer, 0, 10}, {S::Answer, 200, 12}, {S::Reset}}, 0, false, 2 / 0.2},
        // What the counter counted while stopped is part of the delta.
        {"restart goes on counting",
         {{S::Answer, 0, 10}, {S::Answer, 200, 12}, {S::Stop}, {S::Answer, 60000, 20}, {S::Answer, 60200, 21}},
         11,
         true,
         1 / 0.2},
        {"first answer after a restart has no rate yet",
         {{S::Answer, 0, 10}, {S::Answer, 200, 12}, {S::Stop}, {S::Answer, 60000, 20}},
         10,
         true,
         std::nullopt},
        {"reset while stopped starts from the next run's first answer",
         {{S::Answer, 0, 10}, {S::Answer, 200, 12}, {S::Stop}, {S::Reset}, {S::Answer, 60000, 20}, {S::Answer, 60200, 21}},
         1,
         true,
         1 / 0.2},
        {"reset while stopped, nothing counted since the restart",
         {{S::Answer, 0, 10}, {S::Stop}, {S::Reset}, {S::Answer, 60000, 20}, {S::Answer, 60200, 20}},
         0,
         false,
         0.0},
        {"reset before the first answer", {{S::Reset}, {S::Answer, 0, 10}, {S::Answer, 200, 13}}, 3, true, 3 / 0.2},
    };
    for (const SessionCase& c : cases) {
        CounterHistory history;
        for (const SessionStep& step : c.steps) {
            if (step.kind == S::Answer)
                history.AddAnswer(At(step.ms), With(kCrc0, step.value));
            else if (step.kind == S::Stop)
                history.Stop();
            else
                history.Reset();
        }
        EXPECT_EQ(history.Delta(kCrc0), c.delta) << c.name;
        EXPECT_EQ(history.Latched(kCrc0), c.latched) << c.name;
        // Comparing presence first makes sure that the value below is read only when there is one.
        ASSERT_EQ(history.RateLastSecond(kCrc0).has_value(), c.lastSecond.has_value()) << c.name;
        if (c.lastSecond) {
            EXPECT_NEAR(*history.RateLastSecond(kCrc0), *c.lastSecond, kExact) << c.name;
        }
    }
}

TEST(CounterHistory, StopFreezesAndTheNextPollStartsARun)
{
    CounterHistory history;
    EXPECT_FALSE(history.Running());
    EXPECT_FALSE(history.HasValues());
    // A failed poll is enough to start a run, but it brings no reading, so there are still no
    // values to show.
    history.AddFailure(At(0), PollStatus::NoAnswer);
    EXPECT_TRUE(history.Running());
    EXPECT_FALSE(history.HasValues());
    Feed(history, kTx0, {{200, 3}});
    // Stop ends the run and keeps the last values readable; the next answer starts a new run by
    // itself.
    history.Stop();
    EXPECT_FALSE(history.Running());
    EXPECT_TRUE(history.HasValues());
    EXPECT_EQ(history.Value(kTx0), 3u);
    Feed(history, kTx0, {{5000, 4}});
    EXPECT_TRUE(history.Running());
}

TEST(CounterHistory, FailedPollsAreCountedAndKeepTheValues)
{
    CounterHistory history;
    Feed(history, kTx0, {{0, 100}});
    // The failures start over five seconds after the only good answer, and each must update the
    // last status and time without touching the value.
    const std::pair<PollStatus, int64_t> failures[] = {
        {PollStatus::NoAnswer, 5200}, {PollStatus::BadAnswer, 5400}, {PollStatus::ForeignAnswer, 5600},
        {PollStatus::BadAnswer, 5800}};
    for (const auto& [status, ms] : failures) {
        history.AddFailure(At(ms), status);
        EXPECT_EQ(history.LastPollStatus(), status);
        EXPECT_EQ(history.LastPollAt(), At(ms));
        EXPECT_EQ(history.Value(kTx0), 100u);
    }
    EXPECT_EQ(history.Polls(PollStatus::Ok), 1u);
    EXPECT_EQ(history.Polls(PollStatus::NoAnswer), 1u);
    EXPECT_EQ(history.Polls(PollStatus::BadAnswer), 2u);
    EXPECT_EQ(history.Polls(PollStatus::ForeignAnswer), 1u);
    // The rate after a gap spans it.
    Feed(history, kTx0, {{6000, 700}});
    // Failed polls add no readings, so the rate goes back to the answer at 0 ms: (700 - 100) / 6 s
    // is 100, even though that answer is much older than a second.
    EXPECT_NEAR(*history.RateLastSecond(kTx0), 100.0, kExact);
    EXPECT_EQ(history.LastPollStatus(), PollStatus::Ok);
    // Reset clears the poll totals along with the deltas and latches.
    history.Reset();
    EXPECT_EQ(history.Polls(PollStatus::BadAnswer), 0u);
}

TEST(CounterHistory, RateSeriesHasAPointPerAnswerOrPerSecondAndAGapAtARestart)
{
    CounterHistory history;
    for (int64_t ms = 0; ms <= 10000; ms += 200)
        history.AddAnswer(At(ms), With(kTx0, static_cast<uint32_t>(ms / 10))); // 100 per second
    history.Stop();
    // The second run begins at 1000, exactly where the first one ended. A point joining the two
    // runs would have a rate of 0 at 60000 ms and fail the check for 200.
    for (int64_t ms = 60000; ms <= 62000; ms += 200)
        history.AddAnswer(At(ms), With(kTx0, static_cast<uint32_t>(1000 + (ms - 60000) / 5))); // 200 per second

    struct SeriesCase {
        CounterHistory::Resolution resolution;
        Clock::time_point since;
        size_t points;
    };
    // A point needs an earlier answer in its own run, so 51 answers give 50 points and 11 give 10.
    // From 9000 ms on there are 6 answers and still 6 points, because the first is measured
    // against the answer at 8800 ms, before the start asked for.
    const SeriesCase cases[] = {
        {CounterHistory::Resolution::EveryAnswer, At(0), 50 + 10},
        {CounterHistory::Resolution::EveryAnswer, At(9000), 6 + 10},
        {CounterHistory::Resolution::PerSecond, At(0), 10 + 2},
    };
    std::vector<CounterHistory::RatePoint> points;
    for (const SeriesCase& c : cases) {
        // The same vector serves all cases, so RateSeries has to replace its contents; appending
        // would break the size check from the second case on.
        history.RateSeries(kTx0, c.since, c.resolution, points);
        ASSERT_EQ(points.size(), c.points);
        for (const auto& point : points)
            EXPECT_NEAR(point.perSecond, point.at < At(60000) ? 100.0 : 200.0, kExact);
        EXPECT_EQ(points.back().at, At(62000));
    }
}

TEST(CounterHistory, AWeekAt5HzHoldsNoMoreMemoryThanTheFirstAnswer)
{
    CounterHistory history;
    // Taken before any answer, so the test demands that the history holds all its memory from
    // construction on and never grows.
    const size_t heldAtStart = history.BytesHeld();
    constexpr int64_t kWeekMs = 7 * 24 * 3600 * 1000LL;
    constexpr uint32_t kStep = 10000; // per answer: wraps every 86 minutes
    StatusCounters counters;
    uint64_t answers = 0;
    for (int64_t ms = 0; ms <= kWeekMs; ms += 200, ++answers) {
        counters.can0[0] += kStep;
        // This counter rises at answers 0, 1000, 2000 and so on. The rise at answer 0 is already
        // in the first reading and so belongs to the base, which is why (answers - 1) / 1000 is
        // expected below.
        counters.can1[11] += answers % 1000 == 0 ? 1 : 0;
        history.AddAnswer(At(ms), counters);
    }
    EXPECT_EQ(history.BytesHeld(), heldAtStart);
    EXPECT_EQ(history.Answers().Size(), CounterHistory::kAnswerCapacity);
    EXPECT_EQ(history.Seconds().Size(), CounterHistory::kSecondCapacity);
    // Both rings still reach back over ten minutes for the plot.
    for (const auto* ring : {&history.Answers(), &history.Seconds()})
        EXPECT_GE(ring->Newest().at - (*ring)[0].at, std::chrono::minutes(10));
    // The delta must be kept in 64 bits: 3,024,000 steps of 10000 make 30,240,000,000, well past
    // what the 32-bit counter itself can hold.
    EXPECT_EQ(history.Delta(0), (answers - 1) * kStep);
    EXPECT_GT(history.Wraps(0), 0u);
    EXPECT_EQ(history.Delta(kCounterFieldCount - 1), (answers - 1) / 1000);
    EXPECT_NEAR(*history.RateLastSecond(0), kStep * 5.0, kExact);
    EXPECT_NEAR(*history.RateLastMinute(0), kStep * 5.0, kExact);
}

} // namespace
