#pragma once
#include <iosfwd>

namespace orvalenctl {

// The whole command-line tool: parses `argv`, runs the chosen verb, writes
// results to `out` and messages to `err`, and returns the exit status.
// `errIsTerminal` lets progress be redrawn in place on `err`.
int RunOrvalenctl(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  bool errIsTerminal = false);
// The same, with `in` in place of standard input.
int RunOrvalenctl(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
                  bool errIsTerminal = false);

} // namespace orvalenctl
