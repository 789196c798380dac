#pragma once
#include <string>
#include <windows.h>

// Where Windows keeps its devices' records: HKLM\SYSTEM\CurrentControlSet\Enum
// on a real system, a tree of their own in tests.
struct DeviceRegistryTree {
    HKEY root = HKEY_LOCAL_MACHINE;
    std::string rootName = "HKEY_LOCAL_MACHINE";
    std::string enumPath = "SYSTEM\\CurrentControlSet\\Enum";
};

// The key whose LatencyTimer value (a DWORD, in ms) a USB serial driver
// reads for the device `instanceId` ("FTDIBUS\VID_0403+PID_6001+A10K3JQBA\0000"):
// <enumPath>\<instanceId>\Device Parameters, below the tree's root; empty
// for an empty id.
std::string LatencyTimerKeyPath(const std::string& instanceId, const DeviceRegistryTree& tree = {});

// That key with its root's name in front, as regedit shows it.
std::string LatencyTimerKeyName(const std::string& instanceId, const DeviceRegistryTree& tree = {});

// The device's latency timer in ms; kLatencyTimerUnknown when the key or the
// value is missing (a driver without the setting) or the value is not a
// DWORD.
int ReadDeviceLatencyTimer(const std::string& instanceId, const DeviceRegistryTree& tree = {});
