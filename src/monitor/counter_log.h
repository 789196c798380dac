#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "monitor/counter_row.h"
#include "monitor/log_file.h"

// What happened to the link between two polls, as a log row names it in its
// status column: "can-reset" (the counters start from zero), "other-device"
// (the log's last row: the link now reaches another device).
enum class CounterLogEvent { CanReset, OtherDevice };
const char* CounterLogEventName(CounterLogEvent event);

// The counter log of a polling window: the CSV header, then one row per poll,
// a failed poll as a gap row with its status, in the columns orvalenctl
// writes with `status --csv --keep-going`. A failed write ends the log; the
// polling that feeds it goes on. One log holds the polls of one device.
class CounterLog {
public:
    static constexpr CounterColumns kColumns{.status = true, .trend = false};

    // Creates (or empties) the file and writes the header.
    bool Start(const std::string& path);
    bool Write(const CounterRow& row);
    // A row with the time, empty counters and the event's name as status.
    bool Note(std::chrono::system_clock::time_point at, CounterLogEvent event);
    void Stop() { file_.Close(); }

    bool Active() const { return file_.IsOpen(); }
    const std::string& LastError() const { return file_.LastError(); }

private:
    bool Append(const std::string& line);

    LogFile file_;
};
