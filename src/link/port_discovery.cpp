#include "link/port_discovery.h"

#include <cstdlib>

std::vector<std::string> g_portNames;
int g_portCount = 0;
PortSystemFolders g_portSystemFolders;

std::vector<uint32_t> PortNumbersFromValueData(const std::vector<std::string>& valueData)
{
    std::vector<uint32_t> numbers;
    for (const std::string& text : valueData) {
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

void BuildPortNameList()
{
    g_portNames = ListSystemSerialPorts();
    if (g_portNames.empty())
        g_portNames = PortNamesFromNumbers({});
    g_portCount = static_cast<int>(g_portNames.size());
}
