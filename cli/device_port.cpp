#include "device_port.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "exit_codes.h"
#include "status_reply.h"
#include "usb_latency.h"

namespace orvalenctl {

namespace {

void ExplainBusy(const CliContext& context, const PortOpenInfo& info)
{
    std::ostream& err = context.err;
    err << "Serial port " << context.portPath << " is in use by ";
    if (info.holderPid != 0)
        err << (info.holderProgram.empty() ? "another program" : info.holderProgram) << " (process " << info.holderPid
            << ")";
    else
        err << "another program (perhaps Orvalen or orvalen-sim)";
    err << ". Close that program and try again.\n";
}

void ExplainOpenFailure(const CliContext& context, const PortOpenInfo& info)
{
    std::ostream& err = context.err;
    const std::string& path = context.portPath;
    switch (info.error) {
    case PortOpenError::NotFound:
        err << "Serial port " << path << " does not exist. Run 'orvalenctl ports' to list the ports of this machine.\n";
        return;
    case PortOpenError::Busy:
        ExplainBusy(context, info);
        return;
    case PortOpenError::PermissionDenied:
        err << "No permission to open serial port " << path
            << ". Add your user to the 'dialout' group (sudo usermod -aG dialout $USER), then log in again.\n";
        return;
    case PortOpenError::PathLoops:
        err << "Serial port path " << path
            << " leads through symbolic links that loop (or nest too deep). Give the device's own path, e.g. "
               "/dev/ttyUSB0.\n";
        return;
    case PortOpenError::PathTooLong:
        err << "Serial port path " << path.substr(0, 60) << (path.size() > 60 ? "..." : "")
            << " is longer than this system allows. Give the device's own path, e.g. /dev/ttyUSB0.\n";
        return;
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
    err << "Serial port " << path << " could not be set to " << kLinkBitRate
        << " bit/s 8N1. Check that it is a serial device.\n";
}

// Told once per run, on the open that found the adapter slow.
void WarnAboutLatency(const CliContext& context, const PortOpenInfo& info)
{
    if (!LatencyTimerSlowsExchanges(info.latencyTimerMs))
        return;
    context.err << "Warning: the USB serial adapter of " << context.portPath << " holds received bytes for "
                << info.latencyTimerMs << " ms (its latency timer), which slows every exchange. Lower it to 1 ms: "
                << "echo 1 | sudo tee " << info.latencyTimerPath << "\n  or for good with a udev rule: "
                << LatencyUdevRule() << "\n";
}

} // namespace

DevicePort::~DevicePort()
{
    port_.ClosePort();
}

int DevicePort::Open(const CliContext& context)
{
    if (context.portPaths.size() > 1) {
        context.err << "This command works on one port; give --port once. Only flash and provision take several.\n";
        return kExitUsage;
    }
    if (context.portPath.empty()) {
        context.err << "No serial port given. Add --port PATH (see 'orvalenctl ports').\n";
        return kExitUsage;
    }
    if (port_.OpenPort(context.portPath, kLinkBitRate)) {
        WarnAboutLatency(context, port_.LastOpenInfo());
        return kExitOk;
    }
    ExplainOpenFailure(context, port_.LastOpenInfo());
    return kExitPortUnavailable;
}

int ReportExchangeFailure(const CliContext& context, const CommandSpec& command, CommandResult result,
                          std::string_view what)
{
    std::ostream& err = context.err;
    switch (result) {
    case CommandResult::NoAnswer:
        err << "No answer from the repeater on " << context.portPath << " to " << what << " within " << command.timeoutMs
            << " ms. Check that it is powered and connected to this port.\n";
        break;
    case CommandResult::BadAnswer:
        err << "The answer to " << what
            << " was incomplete or damaged. Check the cable and that no other program uses the line, then try again.\n";
        break;
    case CommandResult::BadHeader:
        err << "The answer to " << what
            << " came from another address or command. Check that only the repeater is on this line, then try again.\n";
        break;
    case CommandResult::Ok:
    case CommandResult::BadArgument:
        err << "The exchange for " << what << " failed (result " << ResultCode(result) << ").\n";
        break;
    }
    return ExitStatusOf(result);
}

int ConcludeStatusExchange(const CliContext& context, const CommandSpec& command, CommandResult result, uint8_t status,
                           std::string_view what, std::string_view doneText)
{
    const StatusReply reply = JudgeStatusReply(result, status);
    if (context.json) {
        nlohmann::ordered_json object{{"result", ResultCode(result)}};
        if (reply == StatusReply::Done || reply == StatusReply::Refused)
            object["status"] = status;
        context.out << object.dump() << '\n';
    }
    switch (reply) {
    case StatusReply::Done:
        if (!context.json)
            context.out << doneText << '\n';
        return kExitOk;
    case StatusReply::Refused:
        context.err << "The repeater refused " << what << " (status byte " << unsigned{status}
                    << "). Check the repeater and try again.\n";
        return kExitRefused;
    case StatusReply::NoAnswer:
    case StatusReply::BadAnswer:
    case StatusReply::BadHeader:
        break;
    }
    return ReportExchangeFailure(context, command, result, what);
}

} // namespace orvalenctl
