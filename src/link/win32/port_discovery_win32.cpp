/*
 * Answers two questions about serial ports from two sources. Which ports exist comes from the
 * registry's SERIALCOMM list, whose value data is turned into numbers and then into names. What
 * sits behind a port comes from the device records of the "Ports" class: FindPortDevice walks them
 * until one has the wanted PortName, then takes its friendly name and instance id. A port can be
 * in the first source and have no record in the second, so the lookups then give empty results.
 */
#include "link/win32/port_discovery_win32.h"
#include "link/port_discovery.h"

#include <algorithm>
#include <cstring>
#include <windows.h>

#include <setupapi.h>

namespace {

constexpr DWORD kValueNameRoom = 260;
constexpr DWORD kValueDataRoom = 260;

// The value data is a device name such as "COM3"; it need not end in a NUL
// when it fills the room exactly.
std::string DataText(const BYTE* data, DWORD length)
{
    const char* text = reinterpret_cast<const char*>(data);
    // Cuts at the first NUL or at the given length, so "COM3" stored with its NUL as 5 bytes gives
    // 4 characters.
    return std::string(text, std::find(text, text + length, '\0'));
}

std::vector<std::string> SerialCommValueData(HKEY key)
{
    std::vector<std::string> values;
    for (DWORD index = 0;; ++index) {
        char name[kValueNameRoom];
        BYTE data[kValueDataRoom];
        // Both lengths are set anew on each pass because the call overwrites them with what it
        // stored.
        DWORD nameLength = kValueNameRoom;
        DWORD dataLength = kValueDataRoom;
        // A name or data too long for the room ends the list like its end does.
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, data, &dataLength) != ERROR_SUCCESS)
            return values;
        values.push_back(DataText(data, dataLength));
    }
}

std::string Utf8(const wchar_t* text)
{
    // With length -1 the size includes the NUL: 0 means failure and 1 an empty text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    // Drops the NUL the conversion wrote, which would otherwise count as part of the string.
    out.pop_back();
    return out;
}

// The "PortName" value of the device's own key: the COM name it was given.
std::string DevicePortName(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // This call reports failure with INVALID_HANDLE_VALUE, not with a null key.
    if (key == INVALID_HANDLE_VALUE)
        return {};
    BYTE data[kValueDataRoom];
    DWORD length = kValueDataRoom;
    DWORD type = 0;
    const LSTATUS status = RegQueryValueExA(key, "PortName", nullptr, &type, data, &length);
    RegCloseKey(key);
    // The type is checked because the query accepts any, and other data would be read as text.
    return status == ERROR_SUCCESS && type == REG_SZ ? DataText(data, length) : std::string();
}

// The name Device Manager shows, in the user's language.
std::string FriendlyName(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    // Zeroed, and offered to the call one character short, so the text ends in a NUL even if the
    // stored one does not. A name that does not fit gives an empty result.
    wchar_t name[kValueDataRoom] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr, reinterpret_cast<BYTE*>(name),
                                           sizeof name - sizeof(wchar_t), nullptr))
        return {};
    return Utf8(name);
}

std::string InstanceId(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    char id[kValueDataRoom] = {};
    if (!SetupDiGetDeviceInstanceIdA(devices, &device, id, sizeof id, nullptr))
        return {};
    return id;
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
    // The copy does not check the room; the caller's array must hold kMaxPortNumbers entries.
    std::copy(found.begin(), found.end(), numbers);
    return static_cast<int>(found.size());
}

std::vector<std::string> ListSystemSerialPorts()
{
    uint32_t numbers[kMaxPortNumbers];
    const int count = EnumerateSerialPorts(numbers);
    // A list that cannot be opened (-1) and an empty one (0) look the same to the caller.
    if (count <= 0)
        return {};
    return PortNamesFromNumbers(std::vector<uint32_t>(numbers, numbers + count));
}

namespace {

// Device Manager's record of the port named `portName`: its friendly name
// and instance id; false when it has none (a port Wine maps).
bool FindPortDevice(const std::string& portName, std::string& friendlyName, std::string& instanceId)
{
    GUID portsClass{};
    DWORD classCount = 0;
    if (!SetupDiClassGuidsFromNameA("Ports", &portsClass, 1, &classCount) || classCount == 0)
        return false;
    // Present devices only, so the record left by an unplugged adapter with the same COM name is
    // not matched.
    const HDEVINFO devices = SetupDiGetClassDevsA(&portsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    SP_DEVINFO_DATA device{};
    // SetupAPI rejects the structure unless its size is filled in first.
    device.cbSize = sizeof device;
    for (DWORD index = 0; !found && SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        // Compares in any case; a device without a PortName gives an empty string and is passed
        // over.
        if (_stricmp(DevicePortName(devices, device).c_str(), portName.c_str()) != 0)
            continue;
        friendlyName = FriendlyName(devices, device);
        instanceId = InstanceId(devices, device);
        // Set even if the friendly name or the id came back empty: the record was found.
        found = true;
    }
    // Destroyed after the loop because the lookups above still read from this set.
    SetupDiDestroyDeviceInfoList(devices);
    return found;
}

} // namespace

PortDescription DescribeSerialPort(const std::string& portName, const PortSystemFolders&)
{
    std::string friendlyName, instanceId;
    if (!FindPortDevice(portName, friendlyName, instanceId))
        return {};
    return PortDescriptionFromDevice(friendlyName, instanceId);
}

std::string PortInstanceId(const std::string& portName)
{
    std::string friendlyName, instanceId;
    // The result can be ignored: without a match the id stays empty, which is the answer for that
    // case.
    FindPortDevice(portName, friendlyName, instanceId);
    return instanceId;
}

std::vector<std::string> PortChangeFolders()
{
    // No folders are named here for a caller to watch.
    return {};
}
