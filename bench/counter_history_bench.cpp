// A week of status answers at 5 per second fed to the counter history, as a
// counter view polling for a week would: time per answer (recording it, then
// reading what the view shows: 24 deltas, rates over the last second and the
// last minute, latches), the cost of the plot's four rate series over ten
// minutes and of one log row, and the memory the history holds as the week
// goes on. `counter_history_bench [days]` (7 by default).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "monitor/counter_history.h"
#include "monitor/counter_row.h"

namespace {

using Clock = std::chrono::steady_clock;
using History = CounterHistory;

constexpr int64_t kPeriodMs = 200;
constexpr int kPlotted[] = {0, 2, 12, 23}; // two completed counts, two error counters

double NanosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Traffic of a busy bus with a fault now and then; the completed counts wrap
// within the week.
void Advance(StatusCounters& counters, int64_t answer)
{
    counters.can0[0] += 4000;
    counters.can0[1] += 3900;
    counters.can1[0] += 3900;
    counters.can1[1] += 4000;
    if (answer % 997 == 0)
        counters.can0[2] += 1;
    if (answer % 5003 == 0)
        counters.can1[11] += 3;
}

// What the view reads after every answer.
double ReadView(const History& history)
{
    double sink = 0;
    const History::Rates lastSecond = history.AllRates(std::chrono::seconds(1));
    const History::Rates lastMinute = history.AllRates(std::chrono::minutes(1));
    for (int index = 0; index < kCounterFieldCount; ++index) {
        sink += static_cast<double>(history.Delta(index)) + history.Latched(index);
        sink += lastSecond[index].value_or(0) + lastMinute[index].value_or(0);
    }
    return sink;
}

} // namespace

int main(int argc, char** argv)
{
    const int days = argc > 1 ? std::atoi(argv[1]) : 7;
    const int64_t answers = days * 24LL * 3600 * 1000 / kPeriodMs;
    const long residentBefore = PeakResidentKiB();
    History history;
    const size_t heldAtStart = history.BytesHeld();
    std::printf("counter history: %lld answers (%d days at 5 per second)\n", static_cast<long long>(answers), days);
    std::printf("  held at start: %zu bytes (answer ring %zu x %zu, second ring %zu x %zu)\n", heldAtStart,
                history.Answers().Capacity(), sizeof(History::Sample), history.Seconds().Capacity(),
                sizeof(History::Sample));

    StatusCounters counters;
    double addNs = 0;
    double readNs = 0;
    double sink = 0;
    const int64_t hour = 3600 * 1000 / kPeriodMs;
    for (int64_t answer = 0; answer < answers; ++answer) {
        Advance(counters, answer);
        const Clock::time_point at = Clock::time_point{} + std::chrono::milliseconds(answer * kPeriodMs);
        auto start = Clock::now();
        history.AddAnswer(at, counters);
        addNs += NanosecondsSince(start);
        start = Clock::now();
        sink += ReadView(history);
        readNs += NanosecondsSince(start);
        if (answer + 1 == hour || answer + 1 == 24 * hour || answer + 1 == answers)
            std::printf("  held after %7.1f h: %zu bytes\n", (answer + 1) / static_cast<double>(hour),
                        history.BytesHeld());
    }
    std::printf("  per answer: record %.0f ns, view readings %.0f ns\n", addNs / answers, readNs / answers);

    std::vector<History::RatePoint> points;
    const Clock::time_point newest = history.Answers().Newest().at;
    const int kRounds = 200;
    size_t pointCount = 0;
    auto start = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
        for (int index : kPlotted) {
            history.RateSeries(index, newest - std::chrono::minutes(10), History::Resolution::EveryAnswer, points);
            pointCount += points.size();
        }
    }
    std::printf("  plot, 4 series over 10 min (%zu points each): %.1f us\n", pointCount / (kRounds * 4),
                NanosecondsSince(start) / kRounds / 1000);

    CounterRow row;
    row.at = std::chrono::system_clock::now();
    row.counters = counters;
    row.trend = TrendOf(history);
    size_t length = 0;
    for (const CounterColumns columns : {CounterColumns{true, false}, CounterColumns{true, true}}) {
        start = Clock::now();
        for (int round = 0; round < kRounds; ++round)
            length += CounterCsvRow(row, columns).size();
        std::printf("  log row%s: %.1f us\n", columns.trend ? " with delta and rate" : "",
                    NanosecondsSince(start) / kRounds / 1000);
    }
    std::printf("  peak resident set: %ld KiB before, %ld KiB after\n", residentBefore, PeakResidentKiB());
    std::printf("  bounded: %s (held %zu at start, %zu at the end)\n",
                history.BytesHeld() == heldAtStart ? "yes" : "NO", heldAtStart, history.BytesHeld());
    return sink < 0 || length == 0 ? 1 : 0;
}
