/*
 * Gives a port a key that outlives a change of port name where it can, and later finds the port
 * that has this key. The search describes the ports listed now and builds their keys by the same
 * rule, so both sides must keep the same prefixes and order of choice.
 */
#include "link/port_return.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kPortPrefix = "port:";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string AdapterKey(const std::string& port, const PortDescription& description)
{
    // The port's name comes last because it may change when the adapter is plugged in again.
    if (!description.byIdName.empty())
        return "by-id:" + description.byIdName;
    if (!description.serialNumber.empty())
        return "serial:" + description.serialNumber;
    if (!description.virtualRepeaterLink.empty())
        return "sim:" + description.virtualRepeaterLink;
    return kPortPrefix + port;
}

std::string FindAdapterPort(const std::string& key)
{
    const std::vector<std::string> ports = ListSystemSerialPorts();
    if (StartsWith(key, kPortPrefix)) {
        const std::string port = key.substr(std::string(kPortPrefix).size());
        // A device path the list does not show (a by-path name, an unpublished
        // pseudo-terminal) is back once it is there again.
        std::error_code ec;
        // The error code makes a failed lookup count as absent instead of throwing.
        const bool there = std::find(ports.begin(), ports.end(), port) != ports.end() ||
                           (StartsWith(port, "/") && std::filesystem::exists(port, ec));
        return there ? port : std::string();
    }
    for (const std::string& port : ports) {
        if (AdapterKeyOf(port) == key)
            return port;
    }
    return {};
}
