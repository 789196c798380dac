#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <ostream>

#include "cli/device_port.h"
#include "cli/exit_codes.h"
#include "cli/interrupt_watch.h"
#include "cli/json_outcome.h"
#include "cli/status_rows.h"
#include "cli/stoppable_run.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "link/port_return.h"
#include "monitor/monitor_step.h"

namespace orvalenctl {

namespace {

using Clock = std::chrono::steady_clock;

struct StatusOptions {
    bool watch = false;
    unsigned intervalMs = 200;
    bool csv = false;
    bool keepGoing = false;
    bool delta = false;
    bool reconnect = false;
};

// How often a watch waiting for its adapter looks for it: soon enough after
// it is plugged back in, and a look at the port list costs next to nothing.
constexpr auto kReturnLookInterval = std::chrono::milliseconds(250);

CommandResult ReadCounters(CSerialPort& port, StatusCounters& counters)
{
    StatusData data{};
    const CommandResult result = ReadStatusCounters(port, data);
    if (result == CommandResult::Ok)
        counters = DecodeStatusCounters(data);
    return result;
}

// The slot after `now` on the grid start + k * interval, so a slow answer
// skips slots instead of letting the readings drift or bunch up.
Clock::time_point NextSlot(Clock::time_point start, Clock::duration interval, Clock::time_point now)
{
    const auto slots = (now - start) / interval + 1;
    return start + slots * interval;
}

StatusRowOptions RowOptions(const CliContext& context, const StatusOptions& options)
{
    StatusRowOptions rows;
    rows.format = options.csv ? StatusFormat::Csv : context.json ? StatusFormat::Json : StatusFormat::Table;
    rows.watch = options.watch;
    // A watch that outlives a lost port says in its lines where the gap is.
    rows.columns.status = options.keepGoing || options.reconnect;
    rows.columns.trend = options.delta;
    return rows;
}

// Waits until Ctrl+C for the adapter of `adapterKey` to come back, and opens
// its port; false on Ctrl+C.
bool AwaitReturn(CliContext& context, DevicePort& device, const std::string& adapterKey, InterruptWatch& interrupts)
{
    device.Port().ClosePort();
    context.err << "Serial port " << context.portPath
                << " went away. Waiting for the adapter to be plugged back in (Ctrl+C to stop)...\n";
    for (;;) {
        const std::string port = FindAdapterPort(adapterKey);
        if (!port.empty() && device.Reopen(context, port)) {
            context.err << "Serial port " << port << " is back; the watch goes on.\n";
            return true;
        }
        if (!interrupts.SleepUntil(Clock::now() + kReturnLookInterval))
            return false;
    }
}

// Stops as the desktop program's polling does: at the first missing answer or
// the second bad one in a row; a lone bad answer is only reported. With
// --keep-going every failed reading is a gap row and the watch goes on. A
// lost port writes its gap row; with --reconnect the watch waits for the
// adapter and goes on, counting deltas anew, else it ends there.
int Watch(CliContext& context, const StatusOptions& options, DevicePort& device, StatusRows& rows)
{
    InterruptWatch interrupts;
    const Clock::duration interval = std::chrono::milliseconds(options.intervalMs);
    const Clock::time_point start = Clock::now();
    // Taken while the adapter is there: once it is gone, nothing describes it.
    const std::string adapterKey = AdapterKeyOf(context.portPath);
    uint16_t badInRow = 0;
    while (!interrupts.Requested()) {
        StatusCounters counters;
        const CommandResult result = ReadCounters(device.Port(), counters);
        // A failure while Ctrl+C is pending may be the interruption's doing.
        if (result != CommandResult::Ok && interrupts.Requested())
            break;
        if (result == CommandResult::PortLost) {
            if (!options.reconnect) {
                if (options.keepGoing)
                    rows.PrintGap(PollStatus::PortLost);
                return ReportExchangeFailure(context, Command::ReadStatusCounters, result, "the status read");
            }
            rows.PrintGap(PollStatus::PortLost);
            if (!AwaitReturn(context, device, adapterKey, interrupts))
                break;
            rows.StartAnew();
            badInRow = 0;
            continue;
        }
        const MonitorVerdict verdict = JudgeMonitorAnswer(result, badInRow);
        if (verdict == MonitorVerdict::Counters) {
            rows.PrintAnswer(counters);
        } else if (options.keepGoing) {
            rows.PrintGap(PollStatusOf(result));
        } else if (verdict == MonitorVerdict::Skip) {
            context.err << "One damaged status answer skipped.\n";
        } else {
            return ReportExchangeFailure(context, Command::ReadStatusCounters, result, "the status read");
        }
        if (!interrupts.SleepUntil(NextSlot(start, interval, Clock::now())))
            break;
    }
    return kExitOk;
}

int RunStatus(CliContext& context, const StatusOptions& options)
{
    if (options.csv && context.json)
        return ReportFailure(context, ErrorKind::Usage, "--csv and --json cannot be used together.");
    DevicePort device;
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;
    StatusRows rows(context.out, RowOptions(context, options));
    rows.PrintHeader();
    if (options.watch)
        return Watch(context, options, device, rows);

    StatusCounters counters;
    const CommandResult result = ReadCounters(device.Port(), counters);
    if (result != CommandResult::Ok)
        return ReportExchangeFailure(context, Command::ReadStatusCounters, result, "the status read");
    rows.PrintAnswer(counters);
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
    verb->add_flag("--keep-going", options->keepGoing,
                   "in --watch, a failed reading writes a line with its status (no-answer, bad-answer, "
                   "foreign-answer) and the watch goes on until Ctrl+C")
        ->needs(watch);
    verb->add_flag("--delta", options->delta,
                   "in --watch, add per counter what it counted since the watch began and its rate per second "
                   "over the last second")
        ->needs(watch);
    verb->add_flag("--reconnect", options->reconnect,
                   "in --watch, when the port goes away (adapter unplugged) write a port-lost line, wait for the "
                   "same adapter to come back, then go on; deltas start anew after the gap")
        ->needs(watch);
    verb->add_flag("--csv", options->csv, "print a CSV header, then one line per reading with an ISO-8601 time");
    DescribeVerb(*verb, {"orvalenctl -p /dev/ttyUSB0 status",
                         "orvalenctl -p /dev/ttyUSB0 status --watch --interval 1000 --csv > counters.csv",
                         "orvalenctl --json status --watch --keep-going --delta --reconnect"});
    verb->callback([&chosen, options] {
        VerbRun run = [options](CliContext& context) { return RunStatus(context, *options); };
        // The watch ends on Ctrl+C as its way to stop; one reading is stoppable as any verb.
        chosen = options->watch ? run : Stoppable("the status read", run);
    });
}

} // namespace orvalenctl
