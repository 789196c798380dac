/*
 * Finds the port for a run that names none. The system's serial ports are listed and probed
 * together, and the answers that pass as a repeater are counted. Exactly one puts its port into
 * the context for the verb that follows; none or several become a usage failure that lists who
 * answered. Progress goes to the error stream, which keeps the output stream for results.
 */
#include "cli/port_choice.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/json_outcome.h"
#include "cli/repeater_probe.h"
#include "link/port_discovery.h"

namespace orvalenctl {

namespace {

// One entry of the "answered" array. The identity numbers are written whatever the outcome, so
// read them together with "outcome".
nlohmann::ordered_json AnswerObject(const PortAnswer& answer)
{
    return {{"port", answer.port},
            {"outcome", IdentityOutcomeName(answer.outcome)},
            {"versionMajor", answer.identity.versionMajor},
            {"versionMinor", answer.identity.versionMinor},
            {"productCode", answer.identity.productCode},
            {"firmwareKind", answer.identity.firmwareKind}};
}

// "1 listed port", "3 listed ports"
std::string PortCount(size_t count)
{
    return std::to_string(count) + (count == 1 ? " listed port" : " listed ports");
}

// "A (...), B (...)"
std::string AnswerList(const std::vector<PortAnswer>& answers)
{
    std::string list;
    for (const PortAnswer& answer : answers)
        list += (list.empty() ? "" : ", ") + DescribeAnswer(answer);
    return list;
}

// Called for any count but one. With zero repeaters the message still lists other devices that
// answered, since a wrong product or a damaged answer helps to find the fault.
int ReportNoSingleRepeater(const CliContext& context, size_t listed, const std::vector<PortAnswer>& answers,
                           size_t repeaters)
{
    std::string message;
    if (repeaters == 0) {
        message = "No repeater answered (" + PortCount(listed) + " asked)";
        message += answers.empty() ? "." : "; answered: " + AnswerList(answers) + ".";
        message += " Check power and cable, or name the port with --port PATH (see 'orvalenctl ports').";
    } else {
        message = "Several repeaters answered: " + AnswerList(answers) + ". Choose one with --port PATH.";
    }
    nlohmann::ordered_json answered = nlohmann::ordered_json::array();
    for (const PortAnswer& answer : answers)
        answered.push_back(AnswerObject(answer));
    return ReportFailure(context, ErrorKind::Usage, message, {{"answered", answered}});
}

} // namespace

bool PortToBeFound(const CliContext& context)
{
    return context.portPaths.empty() || context.portPath == kAutoPort;
}

int FindTheOneRepeater(CliContext& context)
{
    const std::vector<std::string> candidates = ListSystemSerialPorts();
    context.err << "Looking for the repeater on " << PortCount(candidates.size()) << " ..." << std::endl;
    const PortSearch search = ProbePorts(candidates, context.trace);
    // A refused search ends here as a system failure, before the count, so it is not reported as a
    // missing repeater.
    if (!search.refused.empty())
        return ReportFailure(context, ErrorKind::System, SearchRefusedText(search.refused));
    const std::vector<PortAnswer>& answers = search.answers;
    size_t repeaters = 0;
    // Points into `search.answers`, so `search` must stay alive and unchanged until the port is
    // copied below. With several repeaters it holds the last one, which the count check keeps from
    // being used.
    const PortAnswer* chosen = nullptr;
    for (const PortAnswer& answer : answers) {
        if (IsRepeater(answer)) {
            ++repeaters;
            chosen = &answer;
        }
    }
    if (repeaters != 1)
        return ReportNoSingleRepeater(context, candidates.size(), answers, repeaters);
    context.err << "Using " << DescribeAnswer(*chosen) << '.' << std::endl;
    context.portPath = chosen->port;
    return kExitOk;
}

} // namespace orvalenctl
