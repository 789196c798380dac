#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/frame_trace.h"
#include "link/frame.h"
#include "link/identification.h"
#include "link/protocol.h"
#include "link/serial_port.h"

namespace orvalenctl {

// The repeater's port, open for the life of the object.
class DevicePort {
public:
    DevicePort() = default;
    ~DevicePort();
    DevicePort(const DevicePort&) = delete;
    DevicePort& operator=(const DevicePort&) = delete;

    // kExitOk, or the exit status once the user has been told why the port
    // could not be opened and what to do about it. With no port given, or
    // --port auto, the one repeater that answers is found first and its port
    // becomes context.portPath.
    int Open(CliContext& context);
    // After the port was lost: opens `path`, where its adapter is now, and
    // makes it context.portPath; false while it cannot be opened yet.
    bool Reopen(CliContext& context, const std::string& path);
    CSerialPort& Port() { return port_; }

private:
    CSerialPort port_;
    std::optional<PortTracing> tracing_;
};

// Reports a failed exchange (see ReportFailure), its result code in "result"
// beside `fields`, and returns its exit status.
int ReportExchangeFailure(const CliContext& context, const CommandSpec& command, CommandResult result,
                          std::string_view what,
                          const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

// Ends a command whose answer is one status byte (0 = done): with --json
// prints {"ok":true,"exitCode":0,"result":0,"status":0} and `fields`, else
// `doneText` on success; reports any failure and returns the exit status.
int ConcludeStatusExchange(const CliContext& context, const CommandSpec& command, CommandResult result, uint8_t status,
                           std::string_view what, std::string_view doneText,
                           const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

} // namespace orvalenctl
