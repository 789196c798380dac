/*
 * Joins a virtual repeater and a host port for a test, and asks the device's model which firmware
 * it runs.
 */
#include "support/repeater_on_port.h"

#include "support/eventually.h"

namespace testsupport {

RepeaterOnPort::RepeaterOnPort(const sim::DeviceConfig& config, const sim::HostOptions& host) : device(config, host)
{
    // The port is opened only after the device has started.
    ready_ = device.Start() && port.OpenPort(device.PortPath(), 115200);
}

RepeaterOnPort::~RepeaterOnPort()
{
    port.ClosePort();
    device.Stop();
}

sim::Firmware RepeaterOnPort::Running()
{
    return device.WithModel([](sim::RepeaterModel& m) { return m.Running(); });
}

bool RepeaterOnPort::Runs(sim::Firmware firmware)
{
    return Eventually([&] { return Running() == firmware; });
}

} // namespace testsupport
