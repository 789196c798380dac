/*
 * Works out how long a reader can sleep while the rest of an answer is still on the line.
 */
#include "link/posix/answer_pause.h"

#include <algorithm>

std::chrono::microseconds LineTime(uint32_t bitRate, uint32_t bytes)
{
    constexpr uint64_t kBitsPerByte = 10;
    if (bitRate == 0)
        return std::chrono::microseconds::zero();
    return std::chrono::microseconds(uint64_t{bytes} * kBitsPerByte * 1'000'000 / bitRate);
}

std::chrono::microseconds RestOfAnswerPause(uint32_t bitRate, uint32_t bytesDue, uint32_t msLeft)
{
    // Also keeps the subtraction below from wrapping at zero.
    if (bytesDue < 2)
        return std::chrono::microseconds::zero();
    // At 9600 with 11 bytes due: 10416 less 2000 gives 8416 microseconds.
    const auto pause = LineTime(bitRate, bytesDue - 1) - kSleepLateness;
    if (pause <= std::chrono::microseconds::zero())
        return std::chrono::microseconds::zero();
    return std::min<std::chrono::microseconds>(pause, std::chrono::milliseconds(msLeft));
}
