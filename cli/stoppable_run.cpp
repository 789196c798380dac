/*
 * Runs a verb with its stdout held in memory and decides, once it has returned, whether to release
 * that text or report an interruption. The verb works on a second context whose output is the
 * buffer, while its errors still go to the caller's stream. Stoppable packs the same run into a
 * closure for later.
 */
#include "cli/stoppable_run.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <sstream>
#include <utility>

#include "cli/exit_codes.h"
#include "cli/interrupt_watch.h"
#include "cli/json_outcome.h"

namespace orvalenctl {

namespace {

// The verb's own fields from the object it printed, without the common ones.
nlohmann::ordered_json OwnFields(const std::string& held)
{
    // With exceptions switched off, empty or malformed text gives a discarded value, which is no
    // object and so yields no fields.
    nlohmann::ordered_json object = nlohmann::ordered_json::parse(held, nullptr, false);
    if (!object.is_object())
        return nlohmann::ordered_json::object();
    for (const char* common : {"ok", "exitCode", "error"})
        object.erase(common);
    return object;
}

} // namespace

int RunStoppable(CliContext& context, const std::string& what, const VerbRun& run)
{
    const InterruptWatch interrupts;
    std::ostringstream held;
    CliContext inner{context.portPath,  context.json,          held,          context.err,  context.in,
                     context.portPaths, context.errIsTerminal, context.trace, context.quiet};
    const int status = run(inner);
    // The verb may have changed the port path in its own context; copied back here, the change
    // reaches the caller on both ways out.
    context.portPath = inner.portPath;
    if (!interrupts.Requested()) {
        context.out << held.str();
        return status;
    }
    const std::string ended = status == kExitOk ? "went through" : "did not go through";
    return ReportFailure(context, ErrorKind::Interrupted,
                         "Stopped by Ctrl+C during " + what + ": the exchange under way was let finish and " + ended +
                             "; nothing more was sent.",
                         context.json ? OwnFields(held.str()) : nlohmann::ordered_json::object());
}

VerbRun Stoppable(std::string what, VerbRun run)
{
    return [what = std::move(what), run = std::move(run)](CliContext& context) {
        return RunStoppable(context, what, run);
    };
}

} // namespace orvalenctl
