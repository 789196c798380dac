/*
 * Turns raw 32-bit counter readings into 64-bit totals that carry on across roll-overs and
 * restarts, and keeps timed samples of them for rates. AddAnswer opens a run if needed, folds the
 * reading into the totals, then stores one sample in the dense ring and, when due, in the sparse
 * one. Deltas are totals minus a base, so a reset moves the base and leaves the stored samples
 * usable. Rates search both rings by bisection, which works only while answers arrive in time
 * order.
 */
#include "monitor/counter_history.h"

#include <algorithm>

namespace {

using Clock = CounterHistory::Clock;
using Sample = CounterHistory::Sample;

// Index of the newest sample at or before `target`, or Size() when none is.
size_t NewestAtOrBefore(const FixedRing<Sample>& ring, Clock::time_point target)
{
    // Samples below low are at or before the target, those from high on are later; the loop closes
    // the gap between them.
    size_t low = 0;
    size_t high = ring.Size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (ring[middle].at <= target)
            low = middle + 1;
        else
            high = middle;
    }
    // low now counts the samples at or before the target, so the newest of them sits one lower.
    return low == 0 ? ring.Size() : low - 1;
}

// Index of the first sample at or after `since`.
size_t FirstFrom(const FixedRing<Sample>& ring, Clock::time_point since)
{
    const size_t before = NewestAtOrBefore(ring, since);
    // Every sample is later than since, or the ring is empty; both start at 0.
    if (before == ring.Size())
        return 0;
    return ring[before].at == since ? before : before + 1;
}

// The oldest sample of `run`, or nullptr.
const Sample* OldestOfRun(const FixedRing<Sample>& ring, uint32_t run)
{
    size_t low = 0;
    size_t high = ring.Size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        // Run numbers only grow from push to push, so the ring is sorted by run as well as by
        // time.
        if (ring[middle].run < run)
            low = middle + 1;
        else
            high = middle;
    }
    return low < ring.Size() && ring[low].run == run ? &ring[low] : nullptr;
}

double Seconds(Clock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

// Counts per second of counter `index` from `from` to `to`.
double RateBetween(const Sample& from, const Sample& to, int index)
{
    // Unsigned subtraction stays exact when the low 32 bits roll over: from 4294967290 to 10 gives
    // 16.
    const uint32_t counted = to.tallies[index] - from.tallies[index];
    // The two times must differ, or this divides by zero; both callers check that first.
    return counted / Seconds(to.at - from.at);
}

} // namespace

bool IsErrorCounter(int index)
{
    // The first two counters of a channel are the completed ones: index 13 gives 1, no error;
    // index 14 gives 2, an error.
    return index % kCountersPerChannel >= 2;
}

bool IsCounterWrap(uint32_t previous, uint32_t current)
{
    // The difference is modular: 4294967290 to 10 is a climb of 16, a wrap; 5000 to 10 would be a
    // climb of 4294962306, so a restart.
    return current < previous && current - previous < kCounterRollOverReach;
}

bool IsCounterRestart(uint32_t previous, uint32_t current)
{
    return current < previous && !IsCounterWrap(previous, current);
}

uint32_t CounterStep(uint32_t previous, uint32_t current)
{
    return IsCounterRestart(previous, current) ? current : current - previous;
}

CounterHistory::CounterHistory() : answers_(kAnswerCapacity), seconds_(kSecondCapacity) {}

void CounterHistory::AddAnswer(Clock::time_point at, const StatusCounters& counters)
{
    EnsureRun();
    TakeReading(counters);
    // Rebasing must follow TakeReading, so that what was counted up to this reading lands in the
    // base and the deltas start at zero.
    if (rebaseOnNextAnswer_) {
        Rebase();
        rebaseOnNextAnswer_ = false;
    }
    ++polls_[static_cast<int>(PollStatus::Ok)];
    lastPollAt_ = at;
    lastPollStatus_ = PollStatus::Ok;

    const Sample sample = MakeSample(at);
    answers_.Push(sample);
    // A run's first answer always goes in, even within a second of the last sample, so the sparse
    // ring knows the run from its start.
    if (seconds_.Empty() || seconds_.Newest().run != run_ || at - seconds_.Newest().at >= kSecondSpacing)
        seconds_.Push(sample);
}

void CounterHistory::AddFailure(Clock::time_point at, PollStatus status)
{
    // A failed poll opens a run too, but stores no sample, so it leaves a longer step between
    // answers.
    EnsureRun();
    ++polls_[static_cast<int>(status)];
    lastPollAt_ = at;
    lastPollStatus_ = status;
}

void CounterHistory::Stop()
{
    running_ = false;
}

void CounterHistory::Reset()
{
    Rebase();
    polls_ = {};
    // Stopped, the counts between the last reading and the next one fall
    // partly before the reset and partly after; the next run starts clean.
    rebaseOnNextAnswer_ = !running_ || !hasValues_;
}

void CounterHistory::NoteCountersCleared()
{
    // Before any reading there is nothing to restart from, and the first answer then just sets the
    // starting values.
    clearedBeforeNextAnswer_ = hasValues_;
}

void CounterHistory::StartOver()
{
    *this = CounterHistory();
}

bool CounterHistory::AnyLatched() const
{
    for (int index = 0; index < kCounterFieldCount; ++index) {
        if (Latched(index))
            return true;
    }
    return false;
}

std::optional<double> CounterHistory::Rate(int index, Clock::duration window) const
{
    const auto [reference, newest] = RateSpan(window);
    if (reference == nullptr)
        return std::nullopt;
    return RateBetween(*reference, *newest, index);
}

CounterHistory::Rates CounterHistory::AllRates(Clock::duration window) const
{
    Rates rates;
    const auto [reference, newest] = RateSpan(window);
    if (reference == nullptr)
        return rates;
    for (int index = 0; index < kCounterFieldCount; ++index)
        rates[index] = RateBetween(*reference, *newest, index);
    return rates;
}

void CounterHistory::RateSeries(int index, Clock::time_point since, Resolution resolution,
                                std::vector<RatePoint>& points) const
{
    points.clear();
    const FixedRing<Sample>& ring = resolution == Resolution::EveryAnswer ? answers_ : seconds_;
    // Starts at 1 because each point needs the sample before it, which may itself be older than
    // since.
    for (size_t i = std::max<size_t>(FirstFrom(ring, since), 1); i < ring.Size(); ++i) {
        const Sample& from = ring[i - 1];
        const Sample& to = ring[i];
        if (from.run == to.run && to.at > from.at)
            points.push_back({to.at, RateBetween(from, to, index)});
    }
}

size_t CounterHistory::BytesHeld() const
{
    return sizeof(*this) + answers_.BytesHeld() + seconds_.BytesHeld();
}

void CounterHistory::EnsureRun()
{
    if (running_)
        return;
    running_ = true;
    ++run_;
}

void CounterHistory::TakeReading(const StatusCounters& counters)
{
    for (int index = 0; index < kCounterFieldCount; ++index) {
        const uint32_t value = CounterAt(counters, index);
        // After a known clearing the whole value is new: 500 then 800 adds 800, where CounterStep
        // would add 300.
        if (clearedBeforeNextAnswer_) {
            ++restarts_[index];
            totals_[index] += value;
        } else if (hasValues_) {
            // All three compare with the previous reading, so values_ is overwritten only after
            // them. A first reading skips both branches and adds nothing.
            wraps_[index] += IsCounterWrap(values_[index], value) ? 1 : 0;
            restarts_[index] += IsCounterRestart(values_[index], value) ? 1 : 0;
            totals_[index] += CounterStep(values_[index], value);
        }
        values_[index] = value;
    }
    hasValues_ = true;
    clearedBeforeNextAnswer_ = false;
}

void CounterHistory::Rebase()
{
    base_ = totals_;
    wraps_ = {};
    restarts_ = {};
}

CounterHistory::Sample CounterHistory::MakeSample(Clock::time_point at) const
{
    Sample sample;
    sample.at = at;
    sample.run = run_;
    for (int index = 0; index < kCounterFieldCount; ++index)
        sample.tallies[index] = static_cast<uint32_t>(totals_[index]);
    return sample;
}

std::pair<const Sample*, const Sample*> CounterHistory::RateSpan(Clock::duration window) const
{
    if (answers_.Empty())
        return {nullptr, nullptr};
    const Sample& newest = answers_.Newest();
    const Sample* reference = ReferenceBefore(newest, newest.at - window);
    // With a single answer in the run the reference is the newest sample itself, which spans no
    // time.
    if (reference == nullptr || reference->at >= newest.at)
        return {nullptr, nullptr};
    return {reference, &newest};
}

// The newest answer of `newest`'s run at or before `target`, in either ring;
// failing that, the run's oldest answer the rings still hold.
const CounterHistory::Sample* CounterHistory::ReferenceBefore(const Sample& newest, Clock::time_point target) const
{
    const Sample* best = nullptr;
    // The dense ring is finer, the sparse one may reach further back; the later match gives the
    // shortest span. Answers at 0, 0.4, 0.8 and 1.2 s with a one-second window have target 0.2, so
    // the reference is the one at 0.
    for (const FixedRing<Sample>* ring : {&answers_, &seconds_}) {
        const size_t found = NewestAtOrBefore(*ring, target);
        if (found == ring->Size() || (*ring)[found].run != newest.run)
            continue;
        if (best == nullptr || (*ring)[found].at > best->at)
            best = &(*ring)[found];
    }
    if (best != nullptr)
        return best;
    for (const FixedRing<Sample>* ring : {&answers_, &seconds_}) {
        const Sample* oldest = OldestOfRun(*ring, newest.run);
        if (oldest != nullptr && (best == nullptr || oldest->at < best->at))
            best = oldest;
    }
    return best;
}
