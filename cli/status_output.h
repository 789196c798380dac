/*
 * Prints one set of two-channel counters to a stream, as a JSON line or a table.
 */
#pragma once
#include <iosfwd>

#include "link/status_commands.h"

namespace orvalenctl {

// {"ok":true,"exitCode":0,"can0":{"txComplete":N,...},"can1":{...}} on one line.
void PrintStatusJson(std::ostream& out, const StatusCounters& counters);
void PrintStatusTable(std::ostream& out, const StatusCounters& counters);

} // namespace orvalenctl
