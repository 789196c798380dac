#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "link/status_commands.h"
#include "monitor/counter_text.h"
#include "monitor/poll_status.h"

class CounterHistory;

// The columns a counter row carries besides the time and the 24 counters.
// Each group comes after the ones before it, so a reader of the plain rows
// reads the longer ones too.
struct CounterColumns {
    bool status = false; // "status": how the poll ended; a failed poll gets a row too
    bool trend = false;  // per counter ".delta" since polling started, then per counter ".rate" per second
};

// Per counter in answer order: what it counted since polling started (or
// since the last reset) and its rate per second over the last second.
struct CounterTrend {
    std::array<uint64_t, kCounterFieldCount> delta{};
    std::array<std::optional<double>, kCounterFieldCount> perSecond{};
};
CounterTrend TrendOf(const CounterHistory& history);

// One poll as the counter log and orvalenctl write it; a failed poll has no
// counters and no trend.
struct CounterRow {
    std::chrono::system_clock::time_point at{};
    PollStatus status = PollStatus::Ok;
    std::optional<StatusCounters> counters;
    std::optional<CounterTrend> trend;
};

// A rate per second with three decimals, e.g. "23.333"; thousandths of a
// count per second are finer than any answer time.
std::string FormatRate(double perSecond);

// "can0.txComplete" .. "can1.crcError" for index 0..23.
std::string CounterColumnName(int index);

// Lines without their line end. The header: time, can0.txComplete, ...,
// can1.crcError, then status, then the 24 ".delta" and the 24 ".rate"
// columns as asked. Empty fields where a failed poll has no value.
std::string CounterCsvHeader(CounterColumns columns);
std::string CounterCsvRow(const CounterRow& row, CounterColumns columns);

// {"time":...,"status":...,"can0":{...},"can1":{...},"delta":{"can0":{...},
// "can1":{...}},"rate":{...}} on one line. "status" is there when asked and
// whenever the poll failed; a rate not known yet is null.
std::string CounterJsonRow(const CounterRow& row, CounterColumns columns);
