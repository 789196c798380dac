#include "cli/system_examples.h"

#include <string_view>
#include <utility>

namespace orvalenctl {

namespace {

// In this order: the variable set before a command names a port itself. The
// quotes keep cmd from taking the space before "&&" into the value.
constexpr std::pair<std::string_view, std::string_view> kWindowsNames[] = {
    {"ORVALEN_PORT=/dev/ttyUSB0 orvalenctl", "set \"ORVALEN_PORT=COM5\" && orvalenctl"},
    {"/dev/ttyUSB0", "COM5"},
    {"/dev/ttyUSB1", "COM6"},
    {"$ORVALEN_PORT", "%ORVALEN_PORT%"},
    {"-p COM5 flash application.bin", "-p COM5 flash C:\\Firmware\\application.bin"},
};

} // namespace

std::string ForThisSystem(std::string text)
{
    for (const auto& [posixName, windowsName] : kWindowsNames) {
        for (size_t at = text.find(posixName); at != std::string::npos;
             at = text.find(posixName, at + windowsName.size()))
            text.replace(at, posixName.size(), windowsName);
    }
    return text;
}

} // namespace orvalenctl
