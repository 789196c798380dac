/*
 * Turns what Windows tells of its ports into numbers, names and descriptions by plain text rules,
 * and builds the start-up port list from whatever the system reports. The text functions touch no
 * shared state; the list and its count are globals that are replaced together on each build.
 */
#include "link/port_discovery.h"

#include <cstdlib>

std::vector<std::string> g_portNames;
int g_portCount = 0;
PortSystemFolders g_portSystemFolders;

std::vector<uint32_t> PortNumbersFromValueData(const std::vector<std::string>& valueData)
{
    std::vector<uint32_t> numbers;
    for (const std::string& text : valueData) {
        // Counts accepted texts, so those without "COM" use up none of the limit.
        if (numbers.size() >= static_cast<size_t>(kMaxPortNumbers))
            break;
        if (text.find("COM") == std::string::npos)
            continue;
        // The number is read from the fourth character on wherever "COM"
        // stands, so "XCOM7" gives 0, as the system's own list would.
        unsigned long n = 0;
        for (size_t i = 3; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            n = n * 10 + static_cast<unsigned long>(text[i] - '0');
        numbers.push_back(static_cast<uint32_t>(n));
    }
    return numbers;
}

std::vector<std::string> PortNamesFromNumbers(const std::vector<uint32_t>& numbers)
{
    std::vector<std::string> names;
    // No numbers means nothing was found, and the caller still gets names to offer.
    if (numbers.empty()) {
        for (int n = 1; n <= kMaxPortNumbers; ++n)
            names.push_back("COM" + std::to_string(n));
        return names;
    }
    for (uint32_t n : numbers)
        names.push_back("COM" + std::to_string(n));
    return names;
}

std::string ByIdPath(const PortDescription& adapter, const PortSystemFolders& folders)
{
    return adapter.byIdName.empty() ? std::string() : folders.byIdFolder + "/" + adapter.byIdName;
}

namespace {

// "FTDIBUS\\VID_0403+PID_6001+A10K3JQBA\\0000": FTDI's own driver puts the
// serial number in the middle part, with the adapter's port letter after it.
std::string FtdiSerialNumber(const std::string& instanceId)
{
    const size_t first = instanceId.find('\\');
    const size_t last = instanceId.rfind('\\');
    // Equal positions mean one backslash or none, so there is no middle part to cut out.
    if (first == last)
        return {};
    const std::string middle = instanceId.substr(first + 1, last - first - 1);
    const size_t vid = middle.find('+');
    const size_t pid = vid == std::string::npos ? vid : middle.find('+', vid + 1);
    // At least two characters must follow the second plus: one of the serial number and the port
    // letter.
    if (pid == std::string::npos || middle.size() - pid < 3)
        return {};
    // In the example above the second plus is at 17 of 27 characters, so 8 are taken from 18 on:
    // A10K3JQB, without the final A.
    return middle.substr(pid + 1, middle.size() - pid - 2);
}

std::string UsbSerialNumber(const std::string& instanceId)
{
    const std::string tail = instanceId.substr(instanceId.rfind('\\') + 1);
    return tail.find('&') == std::string::npos ? tail : std::string();
}

} // namespace

PortDescription PortDescriptionFromDevice(const std::string& friendlyName, const std::string& instanceId)
{
    PortDescription adapter;
    adapter.description = friendlyName;
    // The search runs from the end, so an earlier " (COM" in the name itself stays.
    if (const size_t open = friendlyName.rfind(" (COM"); open != std::string::npos && friendlyName.back() == ')')
        adapter.description.erase(open);
    // Without a second backslash the tail would be the device's own id, not a serial number.
    if (instanceId.rfind("USB\\", 0) == 0 && instanceId.find('\\', 4) != std::string::npos)
        adapter.serialNumber = UsbSerialNumber(instanceId);
    else if (instanceId.rfind("FTDIBUS\\", 0) == 0)
        adapter.serialNumber = FtdiSerialNumber(instanceId);
    return adapter;
}

void BuildPortNameList()
{
    g_portNames = ListSystemSerialPorts();
    if (g_portNames.empty())
        g_portNames = PortNamesFromNumbers({});
    // Counted after the fallback, so the count covers those names too.
    g_portCount = static_cast<int>(g_portNames.size());
}
