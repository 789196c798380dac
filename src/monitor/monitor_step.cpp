#include "monitor/monitor_step.h"

#include "link/serial_port.h"

MonitorVerdict JudgeMonitorAnswer(CommandResult result, uint16_t& errorCount)
{
    if (result == CommandResult::Ok) {
        errorCount = 0;
        return MonitorVerdict::Counters;
    }
    // A silent device will stay silent; waiting out another 5000 ms would
    // only freeze the window again. A lost port brings nothing more at all.
    if (result == CommandResult::NoAnswer || result == CommandResult::PortLost)
        return MonitorVerdict::Stop;
    ++errorCount;
    if (errorCount < kMonitorFailuresToStop)
        return MonitorVerdict::Skip;
    errorCount = 0;
    return MonitorVerdict::Stop;
}

MonitorStepOutcome RunMonitorStep(CSerialPort& port, uint16_t& errorCount)
{
    MonitorStepOutcome outcome;
    if (!port.IsOpen())
        return outcome;
    StatusData data{};
    const CommandResult result = ReadStatusCounters(port, data);
    outcome.polled = true;
    outcome.verdict = JudgeMonitorAnswer(result, errorCount);
    outcome.status = PollStatusOf(result);
    if (outcome.verdict == MonitorVerdict::Counters)
        outcome.counters = DecodeStatusCounters(data);
    return outcome;
}
