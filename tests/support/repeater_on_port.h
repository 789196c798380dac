#pragma once
#include <gtest/gtest.h>

#include "link/serial_port.h"
#include "sim/virtual_repeater.h"
#include "support/quick_device.h"

namespace testsupport {

// The virtual repeater on a pseudo-terminal with the host's port open on it,
// both started on construction; the port closes before the device stops.
class RepeaterOnPort {
public:
    explicit RepeaterOnPort(const sim::DeviceConfig& config = QuickDevice(), const sim::HostOptions& host = {});
    ~RepeaterOnPort();
    RepeaterOnPort(const RepeaterOnPort&) = delete;
    RepeaterOnPort& operator=(const RepeaterOnPort&) = delete;

    bool Ready() const { return ready_; }
    sim::Firmware Running();
    // Waits until the device runs `firmware`, as after a restart.
    bool Runs(sim::Firmware firmware);

    sim::VirtualRepeater device;
    CSerialPort port;

private:
    bool ready_ = false;
};

// The same as a test fixture: a test fails at once if either side did not start.
class DeviceOnPort : public ::testing::Test, public RepeaterOnPort {
protected:
    using RepeaterOnPort::RepeaterOnPort;
    void SetUp() override { ASSERT_TRUE(Ready()); }
};

} // namespace testsupport
