#pragma once
#include "cli/cli_context.h"

namespace orvalenctl {

// What a single-port verb writes for "find the repeater by itself": given as
// --port auto, and what no --port and no ORVALEN_PORT mean.
inline constexpr const char* kAutoPort = "auto";

// True when context.portPath asks for the repeater to be found.
bool PortToBeFound(const CliContext& context);

// Asks every listed port at once and, when exactly one repeater answers,
// makes its port context.portPath and returns kExitOk. None or several end
// the run as a usage error (exit 2) that lists what answered (with --json in
// "answered"), and the exit status is returned.
int FindTheOneRepeater(CliContext& context);

} // namespace orvalenctl
