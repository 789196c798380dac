#include "cli/device_port.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ostream>
#include <sstream>

#include "cli/exit_codes.h"
#include "cli/json_outcome.h"
#include "cli/port_choice.h"
#include "link/usb_latency.h"
#include "monitor/status_reply.h"

namespace orvalenctl {

namespace {

void ExplainBusy(std::ostream& err, const CliContext& context, const PortOpenInfo& info)
{
    err << "Serial port " << context.portPath << " is in use by ";
    if (info.holderPid != 0)
        err << (info.holderProgram.empty() ? "another program" : info.holderProgram) << " (process " << info.holderPid
            << ")";
    else
        err << "another program (perhaps Orvalen or orvalen-sim)";
    err << ". Close that program and try again.";
}

void ExplainOpenFailure(std::ostream& err, const CliContext& context, const PortOpenInfo& info)
{
    const std::string& path = context.portPath;
    switch (info.error) {
    case PortOpenError::NotFound:
        err << "Serial port " << path << " does not exist. Run 'orvalenctl ports' to list the ports of this machine.";
        return;
    case PortOpenError::Busy:
        ExplainBusy(err, context, info);
        return;
    case PortOpenError::PermissionDenied:
        err << "No permission to open serial port " << path
            << ". Add your user to the 'dialout' group (sudo usermod -aG dialout $USER), then log in again.";
        return;
    case PortOpenError::PathLoops:
        err << "Serial port path " << path
            << " leads through symbolic links that loop (or nest too deep). Give the device's own path, e.g. "
               "/dev/ttyUSB0.";
        return;
    case PortOpenError::PathTooLong:
        err << "Serial port path " << path.substr(0, 60) << (path.size() > 60 ? "..." : "")
            << " is longer than this system allows. Give the device's own path, e.g. /dev/ttyUSB0.";
        return;
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
    err << "Serial port " << path << " could not be set to " << kLinkBitRate
        << " bit/s 8N1. Check that it is a serial device.";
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

// Why an exchange failed and what to do, in words for the user. `what`
// names the request, e.g. "the settings read".
std::string ExchangeFailureText(const CliContext& context, const CommandSpec& command, CommandResult result,
                                std::string_view what)
{
    std::ostringstream text;
    switch (result) {
    case CommandResult::NoAnswer:
        text << "No answer from the repeater on " << context.portPath << " to " << what << " within "
             << command.timeoutMs << " ms. Check that it is powered and connected to this port.";
        break;
    case CommandResult::BadAnswer:
        text << "The answer to " << what
             << " was incomplete or damaged. Check the cable and that no other program uses the line, then try again.";
        break;
    case CommandResult::BadHeader:
        text << "The answer to " << what
             << " came from another address or command. Check that only the repeater is on this line, then try again.";
        break;
    case CommandResult::Ok:
    case CommandResult::BadArgument:
        text << "The exchange for " << what << " failed (result " << ResultCode(result) << ").";
        break;
    }
    return text.str();
}

} // namespace

std::string IdentityCodes(const DeviceIdentity& identity)
{
    char codes[64];
    std::snprintf(codes, sizeof codes, "product code 0x%02X, firmware kind 0x%02X", unsigned{identity.productCode},
                  unsigned{identity.firmwareKind});
    return codes;
}

std::string OtherProductText(const std::string& portPath, const DeviceIdentity& identity)
{
    return "The device on " + portPath + " answered but is not an Orvalen repeater (" + IdentityCodes(identity) +
           "). Check that the right port is chosen.";
}

DevicePort::~DevicePort()
{
    port_.ClosePort();
}

int DevicePort::Open(CliContext& context)
{
    if (context.portPaths.size() > 1)
        return ReportFailure(
            context, ErrorKind::Usage,
            "This command works on one port; give --port once. Only flash and provision take several.");
    if (PortToBeFound(context)) {
        if (const int found = FindTheOneRepeater(context); found != kExitOk)
            return found;
    }
    if (port_.OpenPort(context.portPath, kLinkBitRate)) {
        tracing_.emplace(context.trace, port_, context.portPath);
        WarnAboutLatency(context, port_.LastOpenInfo());
        return kExitOk;
    }
    std::ostringstream why;
    ExplainOpenFailure(why, context, port_.LastOpenInfo());
    return ReportFailure(context, ErrorKind::Port, why.str());
}

int ReportExchangeFailure(const CliContext& context, const CommandSpec& command, CommandResult result,
                          std::string_view what, const nlohmann::ordered_json& fields)
{
    nlohmann::ordered_json withResult{{"result", ResultCode(result)}};
    withResult.update(fields);
    return ReportFailure(context, ErrorKindOf(result), ExchangeFailureText(context, command, result, what), withResult);
}

int ConcludeStatusExchange(const CliContext& context, const CommandSpec& command, CommandResult result, uint8_t status,
                           std::string_view what, std::string_view doneText, const nlohmann::ordered_json& fields)
{
    nlohmann::ordered_json outcome{{"result", ResultCode(result)}, {"status", status}};
    outcome.update(fields);
    switch (JudgeStatusReply(result, status)) {
    case StatusReply::Done:
        if (context.json)
            PrintSuccess(context, outcome);
        else
            context.out << doneText << '\n';
        return kExitOk;
    case StatusReply::Refused:
        return ReportFailure(context, ErrorKind::Refused,
                             "The repeater refused " + std::string(what) + " (status byte " +
                                 std::to_string(unsigned{status}) + "). Check the repeater and try again.",
                             outcome);
    case StatusReply::NoAnswer:
    case StatusReply::BadAnswer:
    case StatusReply::BadHeader:
        break;
    }
    return ReportExchangeFailure(context, command, result, what, fields);
}

} // namespace orvalenctl
