/*
 * Checks FlashPercent against a table: the percentage is cut down to a whole number and capped at
 * 100.
 */
#include <gtest/gtest.h>

#include "update/update_progress.h"

namespace {

struct PercentCase {
    uint32_t range;
    uint32_t position;
    int percent;
};

TEST(FlashPercentTest, TakesTheRatioInSinglePrecision)
{
    // 16384 of 16388 is 99.98 percent and must give 99; 20000 of 16388 must give 100.
    const PercentCase cases[] = {
        {16388, 0, 0},      {16388, 1024, 6},    {16388, 16384, 99}, {16388, 16388, 100},
        {25600, 1024, 3},   {25600, 16384, 63},  // exact in decimal, one less in single precision
        {239616, 1024, 0},  {239616, 239616, 100}, {16388, 20000, 100}, {16388, 0xFFFFFFFF, 100},
        {100, 50, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlashPercent(c.position, c.range), c.percent) << c.position << " of " << c.range;
}

} // namespace
