#pragma once
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace orvalenctl {

// The arguments after the program name, with a verb's own options that stand
// before the verb moved behind it (behind its action too, as in "settings
// write"), so "orvalenctl -q flash x.bin" reads as "orvalenctl flash -q x.bin",
// as the tool's own options are taken on either side of the verb. Anything
// that is not an option of the verb stays where it was, for the parser to
// judge; so does everything after "--".
std::vector<std::string> VerbOptionsBehindVerb(const CLI::App& app, const std::vector<std::string>& args);

} // namespace orvalenctl
