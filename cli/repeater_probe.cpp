#include "repeater_probe.h"

#include <thread>

#include "frame.h"
#include "identification.h"
#include "serial_port.h"

namespace orvalenctl {

namespace {

bool RepeaterAnswers(const std::string& path)
{
    CSerialPort port;
    if (!port.OpenPort(path, kLinkBitRate))
        return false;
    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port, identity);
    const IdentityOutcome outcome = ClassifyIdentity(result, identity);
    port.ClosePort();
    return outcome == IdentityOutcome::Application || outcome == IdentityOutcome::Boot;
}

} // namespace

std::vector<std::string> FindRepeaters(const std::vector<std::string>& candidates)
{
    // One flag per candidate, each written by its own thread only.
    std::vector<char> answered(candidates.size(), 0);
    std::vector<std::thread> probes;
    for (size_t index = 0; index < candidates.size(); ++index)
        probes.emplace_back([&, index] { answered[index] = RepeaterAnswers(candidates[index]) ? 1 : 0; });
    for (std::thread& probe : probes)
        probe.join();
    std::vector<std::string> found;
    for (size_t index = 0; index < candidates.size(); ++index) {
        if (answered[index] != 0)
            found.push_back(candidates[index]);
    }
    return found;
}

} // namespace orvalenctl
