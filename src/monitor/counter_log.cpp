/*
 * Builds CSV lines for polls and link events and sends each through one Append, which closes the
 * file at the first failure, so Active() turns false.
 */
#include "monitor/counter_log.h"

#include "monitor/iso_timestamp.h"

const char* CounterLogEventName(CounterLogEvent event)
{
    return event == CounterLogEvent::CanReset ? "can-reset" : "other-device";
}

bool CounterLog::Start(const std::string& path)
{
    return file_.Open(path) && Append(CounterCsvHeader(kColumns));
}

bool CounterLog::Write(const CounterRow& row)
{
    return Append(CounterCsvRow(row, kColumns));
}

bool CounterLog::Note(std::chrono::system_clock::time_point at, CounterLogEvent event)
{
    static_assert(kColumns.status && !kColumns.trend, "the event's name stands in the status column");
    std::string line = IsoTimestamp(at);
    // These commas open the empty counter fields; the next one opens the status field, keeping the
    // column count of a poll row.
    line.append(kCounterFieldCount, ',');
    line += ',';
    line += CounterLogEventName(event);
    return Append(line);
}

bool CounterLog::Append(const std::string& line)
{
    if (file_.Append(line))
        return true;
    file_.Close();
    return false;
}
