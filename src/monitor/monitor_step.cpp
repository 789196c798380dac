#include "monitor_step.h"

#include "protocol.h"
#include "serial_port.h"

MonitorVerdict JudgeMonitorAnswer(uint16_t result, uint16_t dataLength, uint16_t& errorCount)
{
    if (result == ResultOk && dataLength == kStatusDataSize) {
        errorCount = 0;
        return MonitorVerdict::Counters;
    }
    // A silent device will stay silent; waiting out another 5000 ms would
    // only freeze the window again.
    if (result == ResultNoAnswer)
        return MonitorVerdict::Stop;
    ++errorCount;
    if (errorCount < kMonitorFailuresToStop)
        return MonitorVerdict::Skip;
    errorCount = 0;
    return MonitorVerdict::Stop;
}

PollStatus StatusPollOutcome(uint16_t result, uint16_t dataLength)
{
    if (result == ResultOk && dataLength != kStatusDataSize)
        return PollStatus::BadAnswer;
    return PollStatusOf(result);
}

MonitorStepOutcome RunMonitorStep(CSerialPort& port, uint16_t& errorCount)
{
    MonitorStepOutcome outcome;
    if (!port.IsOpen())
        return outcome;
    StatusData data{};
    uint16_t dataLength = 0;
    const uint16_t result = ReadStatusCounters(port, data, dataLength);
    outcome.polled = true;
    outcome.verdict = JudgeMonitorAnswer(result, dataLength, errorCount);
    outcome.status = StatusPollOutcome(result, dataLength);
    if (outcome.verdict == MonitorVerdict::Counters)
        outcome.counters = DecodeStatusCounters(data);
    return outcome;
}
