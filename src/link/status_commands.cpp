#include "status_commands.h"

#include "frame.h"
#include "protocol.h"

uint16_t ReadStatusCounters(CSerialPort& port, StatusData& data, uint16_t& dataLength)
{
    StatusData answer{};
    uint16_t length = 0;
    const uint16_t result = RunTransaction(port, Command::ReadStatusCounters, nullptr, 0, answer.data(), length);
    if (result != ResultOk)
        return result;
    data = answer;
    dataLength = length;
    return result;
}

StatusCounters DecodeStatusCounters(const StatusData& data)
{
    StatusCounters counters;
    for (int k = 0; k < kCountersPerChannel; ++k) {
        counters.can0[k] = GetBigEndian32(data.data() + 4 * k);
        counters.can1[k] = GetBigEndian32(data.data() + 48 + 4 * k);
    }
    return counters;
}

uint16_t ResetCan(CSerialPort& port, uint8_t& status, uint16_t& dataLength)
{
    uint8_t data[1];
    uint16_t length = 0;
    const uint16_t result = RunTransaction(port, Command::ResetCan, nullptr, 0, data, length);
    if (result != ResultOk)
        return result;
    status = data[0];
    dataLength = length;
    return result;
}
