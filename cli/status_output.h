#pragma once
#include <chrono>
#include <iosfwd>
#include <string>

#include "status_commands.h"

namespace orvalenctl {

// {"can0":{"txComplete":N,...},"can1":{...}} on one line.
void PrintStatusJson(std::ostream& out, const StatusCounters& counters);
void PrintStatusCsvHeader(std::ostream& out);
void PrintStatusCsvLine(std::ostream& out, std::chrono::system_clock::time_point at, const StatusCounters& counters);
void PrintStatusTable(std::ostream& out, const StatusCounters& counters);

// ISO-8601 in UTC with milliseconds, e.g. 2024-05-01T12:34:56.789Z.
std::string IsoTimestamp(std::chrono::system_clock::time_point at);

} // namespace orvalenctl
