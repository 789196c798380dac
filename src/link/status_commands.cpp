/*
 * Fetches the CAN counters as raw bytes, decodes them in a separate step that needs no port, and
 * sends the CAN reset.
 */
#include "link/status_commands.h"

#include <algorithm>

#include "link/frame.h"

static_assert(Command::ReadStatusCounters.AnswerDataLength() == kStatusDataSize);

CommandResult ReadStatusCounters(CSerialPort& port, StatusData& data)
{
    const CommandAnswer answer = RunTransaction(port, Command::ReadStatusCounters);
    if (answer.result == CommandResult::Ok)
        std::copy_n(answer.data.begin(), data.size(), data.begin());
    return answer.result;
}

StatusCounters DecodeStatusCounters(const StatusData& data)
{
    StatusCounters counters;
    for (int k = 0; k < kCountersPerChannel; ++k) {
        // All of can0 comes before can1: counter 0 is at bytes 0 and 48, counter 11 at 44 and 92,
        // which ends the 96 bytes.
        counters.can0[k] = GetBigEndian32(data.data() + 4 * k);
        counters.can1[k] = GetBigEndian32(data.data() + 4 * (kCountersPerChannel + k));
    }
    return counters;
}

CommandResult ResetCan(CSerialPort& port, uint8_t& status)
{
    return RunStatusCommand(port, Command::ResetCan, {}, status);
}
