/*
 * Turns a byte position into a whole percentage from 0 to 100, cut down rather than rounded.
 */
#include "update/update_progress.h"

#include <algorithm>

int FlashPercent(uint32_t position, uint32_t range)
{
    if (range == 0)
        return 0;
    const float ratio = static_cast<float>(std::min(position, range)) / static_cast<float>(range);
    // The float nearest to 0.04 lies just below it; multiplying in double keeps that difference,
    // so the cast gives 3.
    return std::min(static_cast<int>(static_cast<double>(ratio) * 100.0), 100);
}
