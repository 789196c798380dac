#pragma once
#include <functional>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace orvalenctl {

// What every verb gets: the global options and where to write.
struct CliContext {
    std::string portPath;
    bool json = false;
    std::ostream& out; // results
    std::ostream& err; // messages for the person at the terminal
    std::istream& in;  // input a verb reads when given "-"
};

using VerbRun = std::function<int(CliContext&)>;

// A verb adds its subcommand to `app` and, when the user picks it, stores its
// run in `chosen`; it runs after the whole command line has been parsed.
using VerbRegistration = void (*)(CLI::App& app, VerbRun& chosen);

} // namespace orvalenctl
