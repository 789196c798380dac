#pragma once
#include "cli/cli_context.h"

namespace orvalenctl {

void RegisterPortsCommand(CLI::App& app, VerbRun& chosen);
void RegisterIdentifyCommand(CLI::App& app, VerbRun& chosen);
void RegisterSettingsCommands(CLI::App& app, VerbRun& chosen);
void RegisterStatusCommand(CLI::App& app, VerbRun& chosen);
void RegisterResetCanCommand(CLI::App& app, VerbRun& chosen);
void RegisterFlashCommand(CLI::App& app, VerbRun& chosen);
void RegisterProvisionCommand(CLI::App& app, VerbRun& chosen);
void RegisterBitTimingCommand(CLI::App& app, VerbRun& chosen);

} // namespace orvalenctl
