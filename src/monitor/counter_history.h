#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "link/status_commands.h"
#include "monitor/counter_text.h"
#include "monitor/fixed_ring.h"
#include "monitor/poll_status.h"

// Counter `index` (0..23, answer order) counts faults: everything but the
// completed transmissions and receptions of either channel.
bool IsErrorCounter(int index);

// A counter read lower than before that rolled over past 2^32 - 1: it came
// from near the top and has climbed less than kCounterRollOverReach since.
bool IsCounterWrap(uint32_t previous, uint32_t current);
// Any other drop: the repeater started its counters afresh (CAN reset, power
// cycle) or another repeater answers.
bool IsCounterRestart(uint32_t previous, uint32_t current);
// More than a CAN channel at 1 Mbit/s counts in a quarter of an hour, far
// more than between two polls; a drop from lower than this below the top is
// no roll-over.
inline constexpr uint32_t kCounterRollOverReach = 1u << 24;

// What a counter counted between two readings: the modular difference after
// a wrap, the new value after a restart (counted from zero), which the
// modular difference would turn into a jump of billions.
uint32_t CounterStep(uint32_t previous, uint32_t current);

// The counter answers of one polling session and their recent history: the
// current values, what each counter counted since polling started (or since
// Reset), rates per second from the answer times, the error latch, and the
// rates for a plot. Fed by whoever polls; answer times are monotonic and
// never go back. Memory is fixed at construction.
class CounterHistory {
public:
    using Clock = std::chrono::steady_clock;

    // One good answer as the history keeps it. `tallies` are the counts since
    // the first answer, wraps unrolled, modulo 2^32: a difference over the
    // rings' span is far below 2^32, so it comes out exact.
    struct Sample {
        Clock::time_point at{};
        uint32_t run = 0;
        std::array<uint32_t, kCounterFieldCount> tallies{};
    };

    struct RatePoint {
        Clock::time_point at;
        double perSecond;
    };

    enum class Resolution {
        EveryAnswer, // the last kAnswerCapacity answers: 13.6 minutes at 5 answers a second
        PerSecond,   // at most one answer a second, the last kSecondCapacity: 17 minutes or more
    };

    static constexpr size_t kAnswerCapacity = 4096;
    static constexpr size_t kSecondCapacity = 1024;
    static constexpr Clock::duration kSecondSpacing = std::chrono::seconds(1);

    CounterHistory();

    // A good answer received at `at`. The first answer after construction or
    // after Stop begins a run.
    void AddAnswer(Clock::time_point at, const StatusCounters& counters);
    // A failed poll; the values keep their last reading.
    void AddFailure(Clock::time_point at, PollStatus status);
    // Polling ended; the values freeze. The next answer begins a new run
    // whose deltas go on from the last reading, including what the counters
    // counted meanwhile, unless Reset came in between.
    void Stop();
    // Deltas, wraps, latches and poll counts start again from zero: from the
    // last reading while polling, from the first answer of the next run when
    // stopped.
    void Reset();
    // The repeater cleared its counters (a CAN reset): the next reading
    // counted from zero, whatever it is, and is a restart of every counter.
    void NoteCountersCleared();
    // Everything forgotten, as constructed: the answers of another device.
    void StartOver();

    bool Running() const { return running_; }
    bool HasValues() const { return hasValues_; }
    uint32_t Value(int index) const { return values_[index]; }
    uint64_t Delta(int index) const { return totals_[index] - base_[index]; }
    uint32_t Wraps(int index) const { return wraps_[index]; }
    uint32_t Restarts(int index) const { return restarts_[index]; }
    bool Latched(int index) const { return IsErrorCounter(index) && Delta(index) > 0; }
    bool AnyLatched() const;

    // Counts per second over the last `window` before the newest answer, from
    // the answer times. The span is the shortest one of this run reaching
    // back `window` (slow polling makes it longer), or all of the run while
    // it is younger than that; empty with fewer than two answers in the run.
    std::optional<double> Rate(int index, Clock::duration window) const;
    std::optional<double> RateLastSecond(int index) const { return Rate(index, std::chrono::seconds(1)); }
    std::optional<double> RateLastMinute(int index) const { return Rate(index, std::chrono::minutes(1)); }
    // The rates of all 24 counters over `window` in one look-up.
    using Rates = std::array<std::optional<double>, kCounterFieldCount>;
    Rates AllRates(Clock::duration window) const;

    // Polls since the last Reset (or since construction), by how they ended.
    uint64_t Polls(PollStatus status) const { return polls_[static_cast<int>(status)]; }
    std::optional<Clock::time_point> LastPollAt() const { return lastPollAt_; }
    PollStatus LastPollStatus() const { return lastPollStatus_; }

    // The rate of counter `index` between consecutive answers of one run from
    // `since` on, oldest first; `points` is cleared first, so a caller that
    // keeps it allocates nothing once it has grown. A new run starts without
    // a point, so a stop shows as a gap in time.
    void RateSeries(int index, Clock::time_point since, Resolution resolution, std::vector<RatePoint>& points) const;

    const FixedRing<Sample>& Answers() const { return answers_; }
    const FixedRing<Sample>& Seconds() const { return seconds_; }
    // Everything this object holds, its rings included.
    size_t BytesHeld() const;

private:
    using Totals = std::array<uint64_t, kCounterFieldCount>;

    void EnsureRun();
    void TakeReading(const StatusCounters& counters);
    void Rebase();
    Sample MakeSample(Clock::time_point at) const;
    // The newest answer and the one its rates over `window` start from;
    // nullptr when there is no span yet.
    std::pair<const Sample*, const Sample*> RateSpan(Clock::duration window) const;
    const Sample* ReferenceBefore(const Sample& newest, Clock::time_point target) const;

    FixedRing<Sample> answers_;
    FixedRing<Sample> seconds_;
    std::array<uint32_t, kCounterFieldCount> values_{};
    Totals totals_{};
    Totals base_{};
    std::array<uint32_t, kCounterFieldCount> wraps_{};
    std::array<uint32_t, kCounterFieldCount> restarts_{};
    std::array<uint64_t, kPollStatusCount> polls_{};
    std::optional<Clock::time_point> lastPollAt_;
    PollStatus lastPollStatus_ = PollStatus::Ok;
    uint32_t run_ = 0;
    bool running_ = false;
    bool hasValues_ = false;
    bool rebaseOnNextAnswer_ = false;
    bool clearedBeforeNextAnswer_ = false;
};
