#pragma once
#include <iosfwd>
#include <vector>

#include "cli/provision/port_record.h"

namespace orvalenctl {

// The table at the end of a run, one row per port (port, adapter, serial
// number, version before and after, settings, result, time), then which
// ports failed and why, or that all succeeded.
void PrintSummary(std::ostream& out, const std::vector<PortRecord>& records);

// The exit status of the whole run: 0 when every port succeeded, else the
// highest exit status among the ports.
int WorstExitStatus(const std::vector<PortRecord>& records);

} // namespace orvalenctl
