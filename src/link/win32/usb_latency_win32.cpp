#include "link/usb_latency.h"

#include "link/win32/latency_timer_registry.h"
#include "link/win32/port_discovery_win32.h"

// The driver keeps the timer in the device's Device Parameters key, which any
// user may read; it is changed in Device Manager (README says where).
std::string LatencyTimerPath(const std::string& portName, const std::string&)
{
    return LatencyTimerKeyName(PortInstanceId(portName));
}

int ReadLatencyTimer(const std::string& portName, const std::string&)
{
    return ReadDeviceLatencyTimer(PortInstanceId(portName));
}

LatencyTimerSetting HowLatencyTimerIsSet()
{
    return LatencyTimerSetting::DeviceManager;
}
