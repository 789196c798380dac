/*
 * Builds device configurations and fault rules from the simulator's defaults, setting just the
 * fields a test cares about, so the others follow the simulator.
 */
#include "support/quick_device.h"

namespace testsupport {

sim::DeviceConfig QuickDevice(sim::Firmware startIn)
{
    sim::DeviceConfig device;
    device.startIn = startIn;
    device.restartMs = 20;
    return device;
}

sim::FaultRule FaultOn(uint8_t functionCode, sim::FaultKind kind, uint32_t skip, uint32_t count, uint32_t param)
{
    sim::FaultRule rule;
    rule.functionCode = functionCode;
    rule.kind = kind;
    rule.skip = skip;
    rule.count = count;
    rule.param = param;
    return rule;
}

} // namespace testsupport
