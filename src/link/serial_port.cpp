#include "link/serial_port.h"

#include <algorithm>
#include <cstring>

CSerialPort::~CSerialPort()
{
    ClosePort();
}

uint32_t CSerialPort::ReadPortTimed(uint8_t* answer, uint32_t capacity, uint32_t expected, uint32_t timeoutMs)
{
    uint8_t poll[kPollBufferSize];
    uint8_t collected[kPollBufferSize];
    uint32_t total = 0;
    const uint32_t start = ClockMs();
    for (;;) {
        ++polls_;
        const uint32_t elapsed = ClockMs() - start;
        PausePoll(expected > total ? expected - total : 0, elapsed > timeoutMs ? 1 : timeoutMs - elapsed + 1);
        if (IsOpen()) {
            const uint32_t got = ReadPort(poll);
            // A poll that would overflow the collection is dropped whole, as
            // the device never sends that much in one answer.
            if (got < kPollBufferSize && total + got <= kPollBufferSize) {
                std::memcpy(collected + total, poll, got);
                total += got;
            }
        }
        // A lost port brings nothing more; waiting out the time-out would
        // only hide the reason from the user.
        if (total >= expected || lost_)
            break;
        // Unsigned difference, so a wrapping clock does no harm.
        if (ClockMs() - start > timeoutMs)
            break;
    }
    std::memcpy(answer, collected, std::min(total, capacity));
    return total;
}

uint32_t CSerialPort::TransactPort(const uint8_t* request, uint32_t requestLength, uint8_t* answer, uint32_t capacity,
                                   uint32_t expected, uint32_t timeoutMs)
{
    if (IsOpen())
        PurgePort();
    // As in every exchange, the count is left alone (see RunTransaction).
    (void)WritePort(request, requestLength);
    return ReadPortTimed(answer, capacity, expected, timeoutMs);
}
