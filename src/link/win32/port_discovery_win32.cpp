#include "link/win32/port_discovery_win32.h"
#include "link/port_discovery.h"

#include <algorithm>
#include <windows.h>

namespace {

constexpr DWORD kValueNameRoom = 260;
constexpr DWORD kValueDataRoom = 260;

// The value data is a device name such as "COM3"; it need not end in a NUL
// when it fills the room exactly.
std::string DataText(const BYTE* data, DWORD length)
{
    const char* text = reinterpret_cast<const char*>(data);
    return std::string(text, std::find(text, text + length, '\0'));
}

std::vector<std::string> SerialCommValueData(HKEY key)
{
    std::vector<std::string> values;
    for (DWORD index = 0;; ++index) {
        char name[kValueNameRoom];
        BYTE data[kValueDataRoom];
        DWORD nameLength = kValueNameRoom;
        DWORD dataLength = kValueDataRoom;
        // A name or data too long for the room ends the list like its end does.
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, data, &dataLength) != ERROR_SUCCESS)
            return values;
        values.push_back(DataText(data, dataLength));
    }
}

} // namespace

int EnumerateSerialPorts(uint32_t* numbers)
{
    if (numbers == nullptr)
        return -1;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    const std::vector<uint32_t> found = PortNumbersFromValueData(SerialCommValueData(key));
    RegCloseKey(key);
    std::copy(found.begin(), found.end(), numbers);
    return static_cast<int>(found.size());
}

std::vector<std::string> ListSystemSerialPorts()
{
    uint32_t numbers[kMaxPortNumbers];
    const int count = EnumerateSerialPorts(numbers);
    if (count <= 0)
        return {};
    return PortNamesFromNumbers(std::vector<uint32_t>(numbers, numbers + count));
}

PortDescription DescribeSerialPort(const std::string&, const PortSystemFolders&)
{
    return {};
}
