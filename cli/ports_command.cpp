#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <ostream>

#include "exit_codes.h"
#include "port_discovery.h"
#include "verbs.h"

namespace orvalenctl {

namespace {

int RunPorts(CliContext& context)
{
    const std::vector<std::string> ports = ListSystemSerialPorts();
    if (context.json) {
        context.out << nlohmann::json(ports).dump() << '\n';
        return kExitOk;
    }
    for (const std::string& port : ports)
        context.out << port << '\n';
    if (ports.empty())
        context.err << "No serial ports found. Plug in the serial adapter, or start orvalen-sim.\n";
    return kExitOk;
}

} // namespace

void RegisterPortsCommand(CLI::App& app, VerbRun& chosen)
{
    CLI::App* verb = app.add_subcommand("ports", "list the serial ports of this machine");
    verb->callback([&chosen] { chosen = RunPorts; });
}

} // namespace orvalenctl
