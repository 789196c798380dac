#pragma once
#include <cstdint>
#include <string_view>

#include "cli_context.h"
#include "frame.h"
#include "protocol.h"
#include "serial_port.h"

namespace orvalenctl {

// The repeater's port, open for the life of the object.
class DevicePort {
public:
    DevicePort() = default;
    ~DevicePort();
    DevicePort(const DevicePort&) = delete;
    DevicePort& operator=(const DevicePort&) = delete;

    // kExitOk, or the exit status once the user has been told why the port
    // could not be opened and what to do about it.
    int Open(const CliContext& context);
    CSerialPort& Port() { return port_; }

private:
    CSerialPort port_;
};

// Tells the user why an exchange failed and returns its exit status (the
// result code). `what` names the request, e.g. "the settings read".
int ReportExchangeFailure(const CliContext& context, const CommandSpec& command, CommandResult result,
                          std::string_view what);

// Ends a command whose answer is one status byte (0 = done): with --json
// prints {"result":N,"status":N}, else `doneText` on success; tells the user
// about any failure and returns the exit status.
int ConcludeStatusExchange(const CliContext& context, const CommandSpec& command, CommandResult result, uint8_t status,
                           std::string_view what, std::string_view doneText);

} // namespace orvalenctl
