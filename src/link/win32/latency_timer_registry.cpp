/*
 * Finds a device's latency timer in the registry: the instance id gives the key's path, and the
 * path gives either the name to show or the value itself.
 */
#include "link/win32/latency_timer_registry.h"

#include <climits>

#include "link/usb_latency.h"

std::string LatencyTimerKeyPath(const std::string& instanceId, const DeviceRegistryTree& tree)
{
    // Without this an empty id would yield a path that names no device.
    if (instanceId.empty())
        return {};
    return tree.enumPath + "\\" + instanceId + "\\Device Parameters";
}

std::string LatencyTimerKeyName(const std::string& instanceId, const DeviceRegistryTree& tree)
{
    const std::string path = LatencyTimerKeyPath(instanceId, tree);
    return path.empty() ? path : tree.rootName + "\\" + path;
}

int ReadDeviceLatencyTimer(const std::string& instanceId, const DeviceRegistryTree& tree)
{
    const std::string path = LatencyTimerKeyPath(instanceId, tree);
    if (path.empty())
        return kLatencyTimerUnknown;
    DWORD value = 0;
    // Goes in as the room for the value and comes back as the bytes stored.
    DWORD size = sizeof value;
    // RRF_RT_REG_DWORD refuses every other type; a DWORD written with fewer
    // bytes is not refused everywhere, so its size is checked here.
    if (RegGetValueA(tree.root, path.c_str(), "LatencyTimer", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
            ERROR_SUCCESS ||
        size != sizeof value)
        return kLatencyTimerUnknown;
    // From 0x80000000 up the value does not fit an int and could pass for a negative time.
    return value > INT_MAX ? kLatencyTimerUnknown : static_cast<int>(value);
}
