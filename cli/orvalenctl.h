#pragma once
#include <iosfwd>

namespace orvalenctl {

// The whole command-line tool: parses `argv`, runs the chosen verb, writes
// results to `out` and messages to `err`, and returns the exit status.
int RunOrvalenctl(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
// The same, with `in` in place of standard input.
int RunOrvalenctl(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace orvalenctl
