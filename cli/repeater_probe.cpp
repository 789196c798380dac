/*
 * Asks many serial ports at once who is connected and sorts out the repeaters. ProbePorts gives
 * each candidate its own thread, which opens the port, reads the identification and closes it
 * again; silent ports and those that do not open are dropped. FindRepeaters filters what remains,
 * and the functions after it put answers and refusals into words. If the system refuses a thread,
 * the search as a whole counts as failed and yields no answers.
 */
#include "cli/repeater_probe.h"

#include <optional>
#include <system_error>
#include <thread>

#include "cli/frame_trace.h"
#include "cli/words.h"
#include "link/frame.h"
#include "link/serial_port.h"

namespace orvalenctl {

namespace {

std::optional<PortAnswer> AskIdentity(const std::string& path, FrameTrace* trace)
{
    CSerialPort port;
    if (!port.OpenPort(path, kLinkBitRate))
        return std::nullopt;
    // Declared after the port, so it is destroyed before it and never outlives the port it refers
    // to.
    const PortTracing tracing(trace, port, path);
    PortAnswer answer{path, IdentityOutcome::NoAnswer, {}};
    const CommandResult result = ReadIdentification(port, answer.identity);
    answer.outcome = ClassifyIdentity(result, answer.identity);
    port.ClosePort();
    if (result != CommandResult::Ok)
        return std::nullopt;
    return answer;
}

} // namespace

PortSearch ProbePorts(const std::vector<std::string>& candidates, FrameTrace* trace)
{
    // One slot per candidate, each written by its own thread only.
    std::vector<std::optional<PortAnswer>> answers(candidates.size());
    std::vector<std::thread> probes;
    probes.reserve(candidates.size());
    PortSearch search;
    // A refusal ends the loop through its condition; the probes already started are still joined
    // below.
    for (size_t index = 0; index < candidates.size() && search.refused.empty(); ++index) {
        try {
            probes.emplace_back([&, index] { answers[index] = AskIdentity(candidates[index], trace); });
        } catch (const std::system_error& refused) {
            search.refused = refused.code().message();
        }
    }
    // Has to happen before either return: the threads write into `answers`, and a thread destroyed
    // unjoined would terminate the program.
    for (std::thread& probe : probes)
        probe.join();
    if (!search.refused.empty())
        return search;
    // Goes by slot, so the answers come in the order of the candidates and not in the order of
    // arrival.
    for (std::optional<PortAnswer>& answer : answers) {
        if (answer)
            search.answers.push_back(std::move(*answer));
    }
    return search;
}

bool IsRepeater(const PortAnswer& answer)
{
    // A device in its boot firmware counts too, so it can be found even when its application is
    // not running.
    return answer.outcome == IdentityOutcome::Application || answer.outcome == IdentityOutcome::Boot;
}

std::vector<std::string> FindRepeaters(const std::vector<std::string>& candidates, FrameTrace* trace,
                                       std::string& refused)
{
    std::vector<std::string> found;
    PortSearch search = ProbePorts(candidates, trace);
    // When this is not empty the result is empty as well, so callers have to check it before
    // concluding that no repeater is there.
    refused = search.refused;
    for (const PortAnswer& answer : search.answers) {
        if (IsRepeater(answer))
            found.push_back(answer.port);
    }
    return found;
}

std::string SearchRefusedText(const std::string& refused)
{
    return "Cannot look for the repeater: the system refused a thread (" + refused +
           "); the ports already asked were waited for and nothing else was sent. Name the port with --port PATH, "
           "or allow this user more processes.";
}

const char* IdentityOutcomeName(IdentityOutcome outcome)
{
    switch (outcome) {
    case IdentityOutcome::Application:
        return "app";
    case IdentityOutcome::Boot:
        return "boot";
    case IdentityOutcome::NoAnswer:
        return "none";
    case IdentityOutcome::OtherProduct:
        break;
    }
    // Reached by OtherProduct through its break, and by a value without a case of its own.
    return "other";
}

std::string DescribeAnswer(const PortAnswer& answer)
{
    // Expects an answer from a port that did reply, as ProbePorts returns them: an outcome other
    // than Application or Boot is worded as another device.
    if (!IsRepeater(answer))
        return answer.port + " (another device: " + IdentityCodes(answer.identity) + ")";
    const char* firmware = answer.outcome == IdentityOutcome::Application ? "application" : "boot";
    return answer.port + " (repeater, " + firmware + " firmware V" + std::to_string(answer.identity.versionMajor) +
           "." + std::to_string(answer.identity.versionMinor) + ")";
}

} // namespace orvalenctl
