#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "cli/cli_context.h"
#include "link/protocol.h"

namespace orvalenctl {

// Why a run failed; its name is the "kind" of the --json error object and it
// decides the exit status.
enum class ErrorKind {
    Usage,          // bad usage or argument; nothing sent
    Port,           // the port could not be opened
    NoAnswer,       // the device stayed silent
    BadAnswer,      // the answer was damaged or incomplete
    ForeignAnswer,  // the answer came from another address or command
    Refused,        // the device answered soundly and said no
    NotThisProduct, // the device answered but is not this repeater, or runs no known firmware
    Image,          // the firmware image cannot be flashed; nothing sent
    File,           // an input file cannot be read or understood; nothing sent
    Interrupted,    // stopped by Ctrl+C
    System,         // the system refused what the run needed, e.g. a thread
    PortLost,       // the port went away during the run (adapter pulled)
};

// "usage", "port", "no-answer", ...
const char* ErrorKindName(ErrorKind kind);

// The exit status each kind ends orvalenctl with.
int ExitStatusOfKind(ErrorKind kind);

// The kind of a failed exchange (NoAnswer, BadAnswer, BadHeader).
ErrorKind ErrorKindOf(CommandResult result);

// {"ok":true,"exitCode":0, then `fields`}.
nlohmann::ordered_json SuccessObject(const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

// {"ok":false,"exitCode":N,"error":{"kind":...,"message":...}, then `fields`}.
nlohmann::ordered_json FailureObject(ErrorKind kind, const std::string& message,
                                     const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

// Prints the success object of `fields` on context.out; for --json runs.
void PrintSuccess(const CliContext& context, const nlohmann::ordered_json& fields);

// Ends a run that failed: `message` (one or more English sentences) goes to
// context.err for the person at the terminal and, with --json, the failure
// object with `fields` goes to context.out as the run's one object. Returns
// the exit status.
int ReportFailure(const CliContext& context, ErrorKind kind, const std::string& message,
                  const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

} // namespace orvalenctl
