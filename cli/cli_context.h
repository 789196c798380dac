#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace orvalenctl {

class FrameTrace;

// What every verb gets: the global options and where to write.
struct CliContext {
    std::string portPath; // the one --port; empty when none or several were given
    bool json = false;
    std::ostream& out; // results
    std::ostream& err; // messages for the person at the terminal
    std::istream& in;  // input a verb reads when given "-"
    // Every --port in the order given; only flash and provision take more than one.
    std::vector<std::string> portPaths;
    // `err` is a terminal, so lines may be redrawn in place.
    bool errIsTerminal = false;
    // --trace: where every port of the run writes its frames; none without.
    FrameTrace* trace = nullptr;
    // No progress on `err`, only results and failures (flash --quiet).
    bool quiet = false;
};

using VerbRun = std::function<int(CliContext&)>;

// A verb adds its subcommand to `app` and, when the user picks it, stores its
// run in `chosen`; it runs after the whole command line has been parsed.
using VerbRegistration = void (*)(CLI::App& app, VerbRun& chosen);

} // namespace orvalenctl
