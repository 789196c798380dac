/*
 * Settles which ports a run works on and then drives one job thread per port to its end. Each job
 * thread hands its record to the shared `finish` step, which passes it to the board, the report
 * and the JSON output, stores it in the port's own slot and counts it. Meanwhile the calling
 * thread redraws the board and announces a stop, until the count reaches the number of ports. Only
 * after joining the threads does it read the records for the summary and the exit status.
 */
#include "cli/provision/run.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <set>
#include <system_error>
#include <thread>

#include "cli/interrupt_watch.h"
#include "cli/json_outcome.h"
#include "cli/json_text.h"
#include "cli/port_choice.h"
#include "cli/provision/progress_board.h"
#include "cli/provision/summary.h"
#include "cli/repeater_probe.h"
#include "cli/terminal.h"
#include "link/port_discovery.h"

namespace orvalenctl {

namespace {

// How often the live lines are drawn again.
constexpr std::chrono::milliseconds kRedrawInterval{200};

int FindAutoPorts(const CliContext& context, std::vector<std::string>& ports)
{
    const std::vector<std::string> candidates = ListSystemSerialPorts();
    context.err << "Looking for repeaters on " << candidates.size() << " listed ports ..." << std::endl;
    std::string refused;
    ports = FindRepeaters(candidates, context.trace, refused);
    if (!refused.empty())
        return ReportFailure(context, ErrorKind::System, SearchRefusedText(refused));
    // A refused search comes back without ports too, so it has to be told first; otherwise this
    // check would blame power and cables.
    if (ports.empty())
        return ReportFailure(context, ErrorKind::NoAnswer,
                             "No repeater answered on any listed port. Check power and cables, or name the ports with "
                             "--port PATH (see 'orvalenctl ports').");
    context.err << "Found " << ports.size() << ":";
    for (const std::string& port : ports)
        context.err << ' ' << port;
    context.err << std::endl;
    return kExitOk;
}

// A port's record as its --json line: the report's fields behind the common
// "ok", "exitCode" and, on failure, "error".
nlohmann::ordered_json RecordLine(const PortRecord& record, const RunInputs& inputs)
{
    if (record.exitCode == kExitOk)
        return SuccessObject(RecordJson(record, inputs));
    return FailureObject(record.kind, record.reason, RecordJson(record, inputs));
}

// A port whose job could not be started: nothing was sent to it.
PortRecord NotStarted(const std::string& port, const std::system_error& refused)
{
    PortRecord record;
    record.port = port;
    record.adapter = DescribeSerialPort(port);
    record.kind = ErrorKind::System;
    // Derived from the same kind as the record's, so the exit status and the reported error cannot
    // disagree.
    record.exitCode = ExitStatusOfKind(ErrorKind::System);
    record.reason = "not started, nothing sent: the system refused a thread (" + refused.code().message() + ")";
    record.finished = std::chrono::system_clock::now();
    return record;
}

// After every port came to its end: the report missed records, which the
// run names and fails with, unless a port's failure weighs more.
int ReportUnwrittenRecords(const CliContext& context, const ProvisionReport& report, int worst)
{
    std::string ports;
    // Filled in the order in which the ports finished, which need not be the order on the command
    // line.
    const std::vector<std::string> missing = report.NotWritten();
    for (const std::string& port : missing)
        ports += (ports.empty() ? "" : ", ") + port;
    const int status = ReportFailure(context, ErrorKind::File,
                                     report.Problem() + ". The records of " + ports +
                                         " are not in it; every port ran to its end (see the lines above).",
                                     {{"notWritten", missing}});
    return std::max(worst, status);
}

} // namespace

int ResolvePorts(const CliContext& context, std::vector<std::string>& ports)
{
    const std::vector<std::string>& given = context.portPaths;
    if (given.empty())
        return ReportFailure(context, ErrorKind::Usage,
                             "No serial port given. Add --port PATH once per repeater, or --port auto.");
    if (std::find(given.begin(), given.end(), kAutoPort) != given.end()) {
        if (given.size() > 1)
            return ReportFailure(context, ErrorKind::Usage,
                                 "--port auto finds every repeater by itself; give it alone.");
        return FindAutoPorts(context, ports);
    }
    // Ports are compared as typed, and insert() reports false for a text already seen. The
    // caller's list is assigned only after all of them have passed.
    std::set<std::string> seen;
    for (const std::string& port : given) {
        if (!seen.insert(port).second)
            return ReportFailure(context, ErrorKind::Usage,
                                 "Port " + port + " is given twice; each repeater needs its own port.");
    }
    ports = given;
    return kExitOk;
}

int RunOnPorts(const CliContext& context, const std::vector<std::string>& ports, const ProvisionPlan& plan,
               const RunInputs& inputs, ProvisionReport* report)
{
    InterruptWatch interrupts;
    StopSignal stop(interrupts.Flag());
    // A stream without a buffer drops what it is given: the board of a quiet run.
    std::ostream nowhere(nullptr);
    const bool live = context.errIsTerminal && !context.quiet;
    ProgressBoard board(context.quiet ? nowhere : context.err, live, ports, live ? TerminalColumns() : 80);
    // Sized up front, one slot per port, so the summary keeps the order of `ports` whichever
    // finishes first.
    std::vector<PortRecord> records(ports.size());
    std::mutex mutex; // guards `finished` and context.out
    std::condition_variable oneFinished;
    size_t finished = 0;

    // Runs on the port's own thread, or on the calling thread for a port that never started. The
    // board and the report are served before `mutex` is taken, so a slow disk does not hold up the
    // other ports' output. The record is moved away only after its last reader, and the count
    // rises last, so a counted port has its record in place.
    const auto finish = [&](size_t index, PortRecord record) {
        board.Finish(index, record);
        if (report != nullptr)
            report->Append(record);
        std::lock_guard lock(mutex);
        if (context.json)
            context.out << JsonLine(RecordLine(record, inputs)) << std::endl;
        records[index] = std::move(record);
        ++finished;
        oneFinished.notify_one();
    };
    std::vector<std::thread> jobs;
    // With the room reserved, emplace_back never has to move threads already running; what can
    // still fail in it is the start of the new one.
    jobs.reserve(ports.size());
    for (size_t index = 0; index < ports.size(); ++index) {
        try {
            // `index` is copied because the loop goes on changing it. Everything else is held by
            // reference, which is why the threads must be joined before this function returns.
            jobs.emplace_back([&, index] { finish(index, ProvisionPort(ports[index], plan, board.Row(index), stop)); });
        } catch (const std::system_error& refused) {
            // The ports under way stop at their next safe point; the rest never start.
            stop.NameCause(ErrorKind::System, "as the system refused a thread for another port");
            // Comes after NameCause: a job may look at `stop` as soon as the request is up and
            // should then find the cause named.
            interrupts.Request();
            // Starts at `index` itself, whose thread never ran. With four ports and a refusal at
            // index 2, jobs 0 and 1 run on while 2 and 3 get records here, so `finished` still
            // reaches 4 and the loop below ends.
            for (size_t left = index; left < ports.size(); ++left)
                finish(left, NotStarted(ports[left], refused));
            break;
        }
    }

    bool stopAnnounced = false;
    std::unique_lock lock(mutex);
    while (finished < ports.size()) {
        // Wakes when a port finishes, when the interval is over, or for no reason at all; each
        // case just leads to one more redraw, and the loop condition decides about the end.
        oneFinished.wait_for(lock, kRedrawInterval);
        // Released while the board writes, so that a slow terminal does not keep finishing ports
        // waiting in `finish`.
        lock.unlock();
        if (interrupts.Requested() && !stopAnnounced) {
            board.Note(stop.Kind() == ErrorKind::Interrupted ? "Ctrl+C: every port stops after its current exchange."
                                                             : "The system refused a thread: every port under way "
                                                               "stops after its current exchange.");
            stopAnnounced = true;
        }
        board.Redraw();
        lock.lock();
    }
    lock.unlock();
    // Destroying a thread that was not joined would terminate the program, and the jobs still
    // refer to this function's variables.
    for (std::thread& job : jobs)
        job.join();
    // The last port may have finished after the loop's latest redraw, so the final state is drawn
    // once more.
    board.Redraw();

    if (!context.json)
        PrintSummary(context.out, records);
    const int worst = WorstExitStatus(records);
    if (report != nullptr && !report->Problem().empty())
        return ReportUnwrittenRecords(context, *report, worst);
    return worst;
}

} // namespace orvalenctl
