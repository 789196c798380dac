/*
 * Checks that a counter is printed as a plain unsigned decimal and that CounterAt maps the flat
 * index 0 to 23 onto can0 first and can1 second.
 */
#include <gtest/gtest.h>

#include "monitor/counter_text.h"

namespace {

struct CounterTextCase {
    uint32_t value;
    const char* text;
};

TEST(CounterText, ShowsUnsignedDecimalWithoutPaddingOrGrouping)
{
    // The last three values straddle 2^31, where formatting as a signed number would turn
    // negative.
    const CounterTextCase cases[] = {
        {0, "0"},
        {300, "300"},
        {1000000, "1000000"},
        {0x7FFFFFFF, "2147483647"},
        {0x80000000, "2147483648"},
        {0xFFFFFFFF, "4294967295"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCounter(c.value), c.text) << c.value;
}

TEST(CounterText, IndexRunsThroughCan0ThenCan1InAnswerOrder)
{
    StatusCounters counters;
    for (int k = 0; k < kCountersPerChannel; ++k) {
        counters.can0[k] = 100 + k;
        counters.can1[k] = 200 + k;
    }
    for (int index = 0; index < kCounterFieldCount; ++index) {
        // Index 12 is the first of can1: 200 + 12 - 12 = 200.
        const uint32_t expected = index < kCountersPerChannel ? 100 + index : 200 + index - kCountersPerChannel;
        EXPECT_EQ(CounterAt(counters, index), expected) << index;
    }
}

} // namespace
