#include "cli/stray_failure.h"

#include <exception>
#include <iostream>
#include <string>

#include "cli/exit_codes.h"
#include "cli/json_outcome.h"

namespace orvalenctl {

namespace {

int ReportStray(bool json, std::ostream& out, std::ostream& err, const std::string& what)
{
    const CliContext context{{}, json, out, err, std::cin, {}};
    // Whatever was under way when it came is not known to be done.
    const std::string message =
        "orvalenctl stopped on an unexpected failure: " + what + ". What the command was doing may not be complete.";
    try {
        return ReportFailure(context, ErrorKind::System, message);
    } catch (...) {
        // Not even the report could be written: the status still tells.
        return kExitSystem;
    }
}

} // namespace

int RunCatchingStrays(bool json, std::ostream& out, std::ostream& err, const std::function<int()>& run)
{
    try {
        return run();
    } catch (const std::exception& error) {
        return ReportStray(json, out, err, error.what());
    } catch (...) {
        return ReportStray(json, out, err, "an unknown exception");
    }
}

} // namespace orvalenctl
