/*
 * Adds the reset-can verb. Parsing only stores a runnable in `chosen`; when that runs, it opens
 * the port, sends one command and makes the exit status from the exchange result and the status
 * byte together.
 */
#include <CLI/CLI.hpp>

#include "cli/device_port.h"
#include "cli/exit_codes.h"
#include "cli/stoppable_run.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "link/status_commands.h"

namespace orvalenctl {

namespace {

int RunResetCan(CliContext& context)
{
    DevicePort device;
    // A failed open ends the run with Open's own exit status, before any command goes out.
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;

    uint8_t status = 0;
    const CommandResult result = ResetCan(device.Port(), status);
    return ConcludeStatusExchange(context, Command::ResetCan, result, status, "the CAN reset",
                                  "CAN communication reset.");
}

} // namespace

void RegisterResetCanCommand(CLI::App& app, VerbRun& chosen)
{
    CLI::App* verb = app.add_subcommand("reset-can", "reset the repeater's CAN communication");
    DescribeVerb(*verb, {"orvalenctl -p /dev/ttyUSB0 reset-can", "orvalenctl --json reset-can"});
    verb->callback([&chosen] { chosen = Stoppable("the CAN reset", RunResetCan); });
}

} // namespace orvalenctl
