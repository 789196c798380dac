#pragma once
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/provision/job.h"
#include "cli/provision/report.h"

namespace orvalenctl {

// The ports a multi-port verb works on: every --port as given, or with
// "--port auto" every listed port where a repeater answers. Returns kExitOk,
// or the exit status once the user has been told what is wrong.
int ResolvePorts(const CliContext& context, std::vector<std::string>& ports);

// Runs `plan` on every port at once, one thread and one open port each, with
// a live line per port on context.err; a port that fails never stops the
// others, and Ctrl+C stops each after its current exchange. Each finished
// port goes to `report` (when given) and, with --json, as a JSON line to
// context.out; then the summary table follows (without --json). Returns 0
// when every port succeeded, else the highest exit status among them.
int RunOnPorts(const CliContext& context, const std::vector<std::string>& ports, const ProvisionPlan& plan,
               const RunInputs& inputs, ProvisionReport* report);

} // namespace orvalenctl
