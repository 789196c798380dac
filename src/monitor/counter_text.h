#pragma once
#include <cstdint>
#include <string>

#include "link/status_commands.h"

// CAN0's twelve counters, then CAN1's: the order of the answer and of the
// window's fields.
inline constexpr int kCounterFieldCount = 2 * kCountersPerChannel;

// Counter `index` (0..23) in answer order.
uint32_t CounterAt(const StatusCounters& counters, int index);

// The counters are unsigned on the device, so a value of 2^31 or more is a
// large count, never a negative one.
std::string FormatCounter(uint32_t value);
