#pragma once
#include "sim/virtual_repeater.h"

namespace testsupport {

// A repeater that restarts quickly, so firmware switches stay out of a test's
// running time and tests can pause briefly.
sim::DeviceConfig QuickDevice(sim::Firmware startIn = sim::Firmware::Application);

// One fault on `functionCode` (any sub-code): `skip` matching requests pass
// first, then `count` of them are hit (0 = all from then on).
sim::FaultRule FaultOn(uint8_t functionCode, sim::FaultKind kind, uint32_t skip = 0, uint32_t count = 1,
                       uint32_t param = 0);

} // namespace testsupport
