#pragma once
#include <string>

#include "cli/cli_context.h"

namespace orvalenctl {

// Runs a verb of a few exchanges so that Ctrl+C lets the exchange under way
// finish, sends nothing more and ends the run with 130 (`interrupted`) as
// every verb does: what the verb prints on stdout is held back until it
// returns, and then printed, or given as the fields of the `interrupted`
// object. `what` names the work: "the identification".
int RunStoppable(CliContext& context, const std::string& what, const VerbRun& run);

// `run` wrapped so, as a verb's run.
VerbRun Stoppable(std::string what, VerbRun run);

} // namespace orvalenctl
