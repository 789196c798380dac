#pragma once
#include <functional>
#include <iosfwd>

namespace orvalenctl {

// Runs `run` and returns its exit status. An exception that reaches here,
// which would otherwise end the program in an abort with no JSON and the
// exit status of "no answer", ends the run as a failure of kind "system"
// instead: its words on `err` and, when `json`, the failure object on `out`.
int RunCatchingStrays(bool json, std::ostream& out, std::ostream& err, const std::function<int()>& run);

} // namespace orvalenctl
