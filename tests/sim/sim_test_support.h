#pragma once
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "serial_port.h"
#include "virtual_repeater.h"

namespace simtest {

// Waits for a state the device reaches on its own thread, such as the end of
// a firmware restart; there is no event to wait on, so it looks every ms.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A short restart keeps firmware switches out of the test's running time.
inline sim::DeviceConfig Quick(sim::Firmware startIn = sim::Firmware::Application)
{
    sim::DeviceConfig config;
    config.restartMs = 20;
    config.startIn = startIn;
    return config;
}

// A running virtual repeater with the host's port open on it.
class DeviceOnPort : public ::testing::Test {
protected:
    explicit DeviceOnPort(sim::DeviceConfig config = Quick(), sim::HostOptions host = {})
        : device(config, host)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(port.OpenPort(device.PortPath(), 115200));
    }

    void TearDown() override
    {
        port.ClosePort();
        device.Stop();
    }

    sim::Firmware Running()
    {
        return device.WithModel([](sim::RepeaterModel& m) { return m.Running(); });
    }

    bool Runs(sim::Firmware firmware)
    {
        return Eventually([&] { return Running() == firmware; });
    }

    sim::VirtualRepeater device;
    CSerialPort port;
};

} // namespace simtest
