#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <ostream>

#include "device_port.h"
#include "exit_codes.h"
#include "interrupt_watch.h"
#include "monitor_step.h"
#include "status_output.h"
#include "verbs.h"

namespace orvalenctl {

namespace {

using Clock = std::chrono::steady_clock;

struct StatusOptions {
    bool watch = false;
    unsigned intervalMs = 200;
    bool csv = false;
};

CommandResult ReadCounters(CSerialPort& port, StatusCounters& counters)
{
    StatusData data{};
    const CommandResult result = ReadStatusCounters(port, data);
    if (result == CommandResult::Ok)
        counters = DecodeStatusCounters(data);
    return result;
}

void PrintReading(const CliContext& context, const StatusOptions& options, const StatusCounters& counters)
{
    const auto now = std::chrono::system_clock::now();
    if (options.csv) {
        PrintStatusCsvLine(context.out, now, counters);
    } else if (context.json) {
        PrintStatusJson(context.out, counters);
    } else {
        if (options.watch)
            context.out << IsoTimestamp(now) << '\n';
        PrintStatusTable(context.out, counters);
    }
    context.out.flush();
}

// The slot after `now` on the grid start + k * interval, so a slow answer
// skips slots instead of letting the readings drift or bunch up.
Clock::time_point NextSlot(Clock::time_point start, Clock::duration interval, Clock::time_point now)
{
    const auto slots = (now - start) / interval + 1;
    return start + slots * interval;
}

// Stops as the desktop program's polling does: at the first missing answer or
// the second bad one in a row; a lone bad answer is only reported.
int Watch(const CliContext& context, const StatusOptions& options, CSerialPort& port)
{
    InterruptWatch interrupts;
    const Clock::duration interval = std::chrono::milliseconds(options.intervalMs);
    const Clock::time_point start = Clock::now();
    uint16_t badInRow = 0;
    while (!interrupts.Requested()) {
        StatusData data{};
        const CommandResult result = ReadStatusCounters(port, data);
        // A failure while Ctrl+C is pending may be the interruption's doing.
        if (result != CommandResult::Ok && interrupts.Requested())
            break;
        switch (JudgeMonitorAnswer(result, badInRow)) {
        case MonitorVerdict::Counters:
            PrintReading(context, options, DecodeStatusCounters(data));
            break;
        case MonitorVerdict::Skip:
            context.err << "One damaged status answer skipped.\n";
            break;
        case MonitorVerdict::Stop:
            return ReportExchangeFailure(context, Command::ReadStatusCounters, result, "the status read");
        }
        if (!interrupts.SleepUntil(NextSlot(start, interval, Clock::now())))
            break;
    }
    return kExitOk;
}

int RunStatus(CliContext& context, const StatusOptions& options)
{
    if (options.csv && context.json) {
        context.err << "--csv and --json cannot be used together.\n";
        return kExitUsage;
    }
    DevicePort device;
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;
    if (options.csv)
        PrintStatusCsvHeader(context.out);
    if (options.watch)
        return Watch(context, options, device.Port());

    StatusCounters counters;
    const CommandResult result = ReadCounters(device.Port(), counters);
    if (result != CommandResult::Ok)
        return ReportExchangeFailure(context, Command::ReadStatusCounters, result, "the status read");
    PrintReading(context, options, counters);
    return kExitOk;
}

} // namespace

void RegisterStatusCommand(CLI::App& app, VerbRun& chosen)
{
    auto options = std::make_shared<StatusOptions>();
    CLI::App* verb = app.add_subcommand("status", "read the twelve status counters of both CAN channels");
    CLI::Option* watch = verb->add_flag("--watch", options->watch, "keep reading until Ctrl+C, the first missing answer "
                                                                   "or the second damaged answer in a row");
    verb->add_option("--interval", options->intervalMs, "milliseconds between readings in --watch (default 200)")
        ->check(CLI::Range(1u, 3600000u))
        ->needs(watch);
    verb->add_flag("--csv", options->csv, "print a CSV header, then one line per reading with an ISO-8601 time");
    verb->callback([&chosen, options] {
        chosen = [options](CliContext& context) { return RunStatus(context, *options); };
    });
}

} // namespace orvalenctl
