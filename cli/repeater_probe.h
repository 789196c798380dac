#pragma once
#include <string>
#include <vector>

#include "link/identification.h"

namespace orvalenctl {

class FrameTrace;

// A port where a device answered the identification soundly: a repeater in
// its application or boot firmware, or a device of another product.
struct PortAnswer {
    std::string port;
    IdentityOutcome outcome = IdentityOutcome::NoAnswer;
    DeviceIdentity identity;
};

// The ports among `candidates` where a device answers the identification
// soundly, in the order given. All are asked at once, each on its own
// thread, so the silent ones cost one identification time-out together, not
// one each. Ports that cannot be opened (missing, busy, no permission) and
// silent or garbled ones are left out.
// With a trace, every identification goes into it.
struct PortSearch {
    std::vector<PortAnswer> answers;
    // Empty, or why the search could not ask every port: the system refused
    // a thread. The probes already asking were waited for; `answers` is then
    // empty, for a partial list would choose wrongly.
    std::string refused;
};
PortSearch ProbePorts(const std::vector<std::string>& candidates, FrameTrace* trace = nullptr);

// Whether `answer` comes from a repeater (either firmware).
bool IsRepeater(const PortAnswer& answer);

// The ports among `candidates` where a repeater answers (ProbePorts without
// the other products), in the order given; `refused` as in PortSearch.
std::vector<std::string> FindRepeaters(const std::vector<std::string>& candidates, FrameTrace* trace,
                                       std::string& refused);

// "Cannot look for the repeater: the system refused a thread (...)."
std::string SearchRefusedText(const std::string& refused);

// "app", "boot", "none", "other": an identification's outcome in JSON.
const char* IdentityOutcomeName(IdentityOutcome outcome);

// "/dev/ttyUSB0 (repeater, application firmware V2.5)"; for another product
// its codes.
std::string DescribeAnswer(const PortAnswer& answer);

} // namespace orvalenctl
