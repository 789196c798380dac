/*
 * Opens the one port a verb works on and turns the end of an exchange into output and an exit
 * status. A verb calls Open first and returns its value at once unless it is kExitOk, because the
 * failure has been reported by then. After its exchange on Port() it hands the result to one of
 * the two free functions and returns what they return. Failure sentences name context.portPath,
 * which Open may have filled in.
 */
#include "cli/device_port.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "cli/exit_codes.h"
#include "cli/json_outcome.h"
#include "cli/port_choice.h"
#include "cli/words.h"
#include "link/status_reply.h"
#include "link/usb_latency.h"

namespace orvalenctl {

namespace {

// Told once per run, on the open that found the adapter slow.
void WarnAboutLatency(const CliContext& context, const PortOpenInfo& info)
{
    if (!LatencyTimerSlowsExchanges(info.latencyTimerMs))
        return;
    context.err << "Warning: the USB serial adapter of " << context.portPath << " holds received bytes for "
                << info.latencyTimerMs << " ms (its latency timer), which slows every exchange. "
                << LatencyTimerAdvice(info.latencyTimerPath) << "\n";
}

} // namespace

DevicePort::~DevicePort()
{
    // Runs before the members are destroyed. tracing_ goes next, being declared after port_, so it
    // can still detach its observer from a live port.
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
    return ReportFailure(context, ErrorKind::Port, PortOpenSentence(context.portPath, port_.LastOpenInfo()));
}

bool DevicePort::Reopen(CliContext& context, const std::string& path)
{
    // Detaches the observer that carries the old path. If the open then fails, portPath is
    // unchanged and nothing is traced, so the call can simply be repeated.
    tracing_.reset();
    if (!port_.OpenPort(path, kLinkBitRate))
        return false;
    context.portPath = path;
    tracing_.emplace(context.trace, port_, context.portPath);
    return true;
}

int ReportExchangeFailure(const CliContext& context, const CommandSpec& command, CommandResult result,
                          std::string_view what, const nlohmann::ordered_json& fields)
{
    // "result" goes in first to head the object; a "result" among `fields` replaces its value but
    // keeps that place.
    nlohmann::ordered_json withResult{{"result", ResultCode(result)}};
    withResult.update(fields);
    return ReportFailure(context, ErrorKindOf(result),
                         ExchangeSentence(result, context.portPath, command.timeoutMs, what), withResult);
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
    // In these cases the status byte says nothing useful, so the report below is worded from
    // `result` alone.
    case StatusReply::NoAnswer:
    case StatusReply::BadAnswer:
    case StatusReply::BadHeader:
    case StatusReply::PortLost:
        break;
    }
    return ReportExchangeFailure(context, command, result, what, fields);
}

} // namespace orvalenctl
