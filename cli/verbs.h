#pragma once
#include "cli/cli_context.h"

namespace orvalenctl {

void RegisterPortsCommand(CLI::App& app, VerbRun& chosen);
void RegisterIdentifyCommand(CLI::App& app, VerbRun& chosen);
void RegisterSettingsCommands(CLI::App& app, VerbRun& chosen);
void RegisterStatusCommand(CLI::App& app, VerbRun& chosen);
void RegisterResetCanCommand(CLI::App& app, VerbRun& chosen);
void RegisterFlashCommand(CLI::App& app, VerbRun& chosen);
void RegisterImageInfoCommand(CLI::App& app, VerbRun& chosen);
void RegisterProvisionCommand(CLI::App& app, VerbRun& chosen);
void RegisterBitTimingCommand(CLI::App& app, VerbRun& chosen);

// In the order 'orvalenctl --help' lists them. A new verb adds its file (in
// cli/CMakeLists.txt too), its declaration above and its line here.
inline constexpr VerbRegistration kVerbs[] = {
    RegisterPortsCommand,     RegisterIdentifyCommand,  RegisterSettingsCommands,
    RegisterStatusCommand,    RegisterResetCanCommand,  RegisterFlashCommand,
    RegisterImageInfoCommand, RegisterProvisionCommand, RegisterBitTimingCommand,
};

} // namespace orvalenctl
