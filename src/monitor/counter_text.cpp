/*
 * Maps one flat index onto two channel arrays: with twelve each, 12 is can1[0].
 */
#include "monitor/counter_text.h"

uint32_t CounterAt(const StatusCounters& counters, int index)
{
    if (index < kCountersPerChannel)
        return counters.can0[index];
    return counters.can1[index - kCountersPerChannel];
}

std::string FormatCounter(uint32_t value)
{
    return std::to_string(value);
}
