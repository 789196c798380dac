/*
 * Turns the way a run ended into printed output and an exit status. A failed exchange becomes an
 * ErrorKind, and the kind alone decides both the name in the JSON error and the status, so the two
 * stay in step. ReportFailure prints and returns the status for the caller to end with.
 * PrintSuccess returns nothing, yet reports a failure instead when the trace has a problem;
 * RunCommandLine therefore looks at the trace again and corrects the status.
 */
#include "cli/json_outcome.h"

#include <ostream>

#include "cli/exit_codes.h"
#include "cli/frame_trace.h"
#include "cli/json_text.h"

namespace orvalenctl {

const char* ErrorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Usage:
        return "usage";
    case ErrorKind::Port:
        return "port";
    case ErrorKind::NoAnswer:
        return "no-answer";
    case ErrorKind::BadAnswer:
        return "bad-answer";
    case ErrorKind::ForeignAnswer:
        return "foreign-answer";
    case ErrorKind::Refused:
        return "refused";
    case ErrorKind::NotThisProduct:
        return "not-this-product";
    case ErrorKind::Image:
        return "image";
    case ErrorKind::File:
        return "file";
    case ErrorKind::Interrupted:
        return "interrupted";
    case ErrorKind::System:
        return "system";
    case ErrorKind::PortLost:
        return "port-lost";
    }
    return "usage";
}

// Several kinds may share a status, so the kind tells more than the number. For exchanges the way
// back matches ErrorKindOf: BadHeader becomes ForeignAnswer, which takes the status of BadHeader
// again.
int ExitStatusOfKind(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Usage:
    case ErrorKind::Image:
    case ErrorKind::File:
        return kExitUsage;
    case ErrorKind::Port:
        return kExitPortUnavailable;
    case ErrorKind::NoAnswer:
        return ExitStatusOf(CommandResult::NoAnswer);
    case ErrorKind::BadAnswer:
        return ExitStatusOf(CommandResult::BadAnswer);
    case ErrorKind::ForeignAnswer:
        return ExitStatusOf(CommandResult::BadHeader);
    case ErrorKind::Refused:
    case ErrorKind::NotThisProduct:
        return kExitRefused;
    case ErrorKind::Interrupted:
        return kExitInterrupted;
    case ErrorKind::System:
        return kExitSystem;
    case ErrorKind::PortLost:
        return kExitPortLost;
    }
    return kExitUsage;
}

// Meant for failed exchanges: Ok would come out as Usage, so callers have to test for success
// first.
ErrorKind ErrorKindOf(CommandResult result)
{
    switch (result) {
    case CommandResult::NoAnswer:
        return ErrorKind::NoAnswer;
    case CommandResult::BadAnswer:
        return ErrorKind::BadAnswer;
    case CommandResult::BadHeader:
        return ErrorKind::ForeignAnswer;
    case CommandResult::PortLost:
        return ErrorKind::PortLost;
    case CommandResult::Ok:
    case CommandResult::BadArgument:
        break;
    }
    return ErrorKind::Usage;
}

nlohmann::ordered_json SuccessObject(const nlohmann::ordered_json& fields)
{
    // The fixed members are placed first and ordered_json keeps that order. `fields` must be an
    // object, and a member it shares with these, such as "exitCode", replaces the value set here.
    nlohmann::ordered_json object{{"ok", true}, {"exitCode", kExitOk}};
    object.update(fields);
    return object;
}

nlohmann::ordered_json FailureObject(ErrorKind kind, const std::string& message, const nlohmann::ordered_json& fields)
{
    nlohmann::ordered_json object{{"ok", false},
                                  {"exitCode", ExitStatusOfKind(kind)},
                                  {"error", {{"kind", ErrorKindName(kind)}, {"message", message}}}};
    object.update(fields);
    return object;
}

void PrintSuccess(const CliContext& context, const nlohmann::ordered_json& fields)
{
    // A run whose trace lost lines did not do all it was asked.
    if (context.trace != nullptr && !context.trace->Problem().empty()) {
        // The run's own fields still go out with the failure, so its results are not lost.
        // MarkTold follows because RunCommandLine prints the trace's problem unless Told() says it
        // was shown.
        ReportFailure(context, ErrorKind::File, context.trace->Problem() + ".", fields);
        context.trace->MarkTold();
        return;
    }
    context.out << JsonLine(SuccessObject(fields)) << '\n';
}

int ReportFailure(const CliContext& context, ErrorKind kind, const std::string& message,
                  const nlohmann::ordered_json& fields)
{
    // The person's message is printed with or without --json; it comes without a line end, which
    // is added here.
    context.err << message << '\n';
    if (context.json)
        context.out << JsonLine(FailureObject(kind, message, fields)) << '\n';
    return ExitStatusOfKind(kind);
}

} // namespace orvalenctl
