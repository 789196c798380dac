/*
 * Lists the machine's serial ports, either as one JSON array or as tab-separated text lines. Both
 * forms draw on the same three sources: the port list, the adapter description and the latency
 * timer. The text form also collects slow ports and prints advice for them on the error stream
 * after the list. Finding no port is still a success.
 */
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <ostream>

#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "cli/words.h"
#include "link/port_discovery.h"
#include "link/usb_latency.h"

namespace orvalenctl {

namespace {

// An unknown text becomes JSON null, so a reader can tell it from a value without testing for "".
nlohmann::json TextOrNull(const std::string& text)
{
    return text.empty() ? nlohmann::json() : nlohmann::json(text);
}

// "FTDI FT232R USB UART, serial A10K1B2C, /dev/serial/by-id/usb-FTDI_...";
// empty where the system knows nothing of the port.
std::string DescriptionLine(const PortDescription& adapter)
{
    std::string line = adapter.description;
    // Puts a comma only between parts that exist: with no description, a serial number and no
    // by-id path the line is just "serial A10K1B2C".
    const auto add = [&line](const std::string& part) {
        if (!part.empty())
            line += (line.empty() ? "" : ", ") + part;
    };
    // The empty case is passed on as an empty string, so that the bare label "serial " is never
    // added.
    add(adapter.serialNumber.empty() ? std::string() : "serial " + adapter.serialNumber);
    add(ByIdPath(adapter));
    return line;
}

nlohmann::ordered_json PortObject(const std::string& path, int latencyTimerMs, const PortDescription& adapter)
{
    nlohmann::ordered_json port;
    port["path"] = path;
    // Set to null first, so the key is present, and in the same place, when the timer is unknown.
    port["latencyTimerMs"] = nullptr;
    if (latencyTimerMs != kLatencyTimerUnknown)
        port["latencyTimerMs"] = latencyTimerMs;
    port["description"] = TextOrNull(adapter.description);
    port["serialNumber"] = TextOrNull(adapter.serialNumber);
    port["byId"] = TextOrNull(ByIdPath(adapter));
    return port;
}

int RunPorts(CliContext& context)
{
    const std::vector<std::string> ports = ListSystemSerialPorts();
    // The JSON form returns before the advice and the "No serial ports found" hint; without ports
    // it prints an empty array.
    if (context.json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const std::string& port : ports)
            list.push_back(PortObject(port, ReadLatencyTimer(port), DescribeSerialPort(port)));
        context.out << JsonLine(list) << '\n';
        return kExitOk;
    }
    std::vector<std::string> slowPorts;
    for (const std::string& port : ports) {
        context.out << port;
        if (const std::string line = DescriptionLine(DescribeSerialPort(port)); !line.empty())
            context.out << '\t' << line;
        const int timer = ReadLatencyTimer(port);
        if (timer != kLatencyTimerUnknown)
            context.out << "\tlatency timer " << timer << " ms" << (LatencyTimerSlowsExchanges(timer) ? " (slow)" : "");
        if (LatencyTimerSlowsExchanges(timer))
            slowPorts.push_back(port);
        context.out << '\n';
    }
    // Beside the list, not in it, so scripts reading the list see ports only.
    for (const std::string& port : slowPorts)
        context.err << port << ": a latency timer above 1 ms slows every exchange. "
                    << LatencyTimerAdvice(LatencyTimerPath(port)) << '\n';
    if (ports.empty())
        context.err << "No serial ports found. Plug in the serial adapter, or start orvalen-sim.\n";
    return kExitOk;
}

} // namespace

void RegisterPortsCommand(CLI::App& app, VerbRun& chosen)
{
    CLI::App* verb = app.add_subcommand(
        "ports", "list the serial ports of this machine; for USB adapters their maker and product, serial\n"
                 "number, /dev/serial/by-id name and latency timer\n"
                 "(--json: [{\"path\":...,\"latencyTimerMs\":N|null,\"description\":...|null,"
                 "\"serialNumber\":...|null,\"byId\":...|null}], \"pathHex\" added for a path that is not UTF-8)");
    DescribeVerb(*verb, {"orvalenctl ports", "orvalenctl --json ports"});
    // Only records the choice; the caller runs it later. `chosen` is captured by reference and
    // must outlive the parsing of the command line.
    verb->callback([&chosen] { chosen = RunPorts; });
}

} // namespace orvalenctl
