#pragma once
#include <initializer_list>
#include <string>

namespace CLI {
class App;
}

namespace orvalenctl {

// Completes the help of `verb` (a subcommand): the options of the whole tool,
// which may stand before or after the verb, then `examples`, then the tool's
// own footer (the exit status). Register the verb after the tool's options.
void DescribeVerb(CLI::App& verb, std::initializer_list<std::string> examples);

} // namespace orvalenctl
