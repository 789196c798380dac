#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/virtual_repeater.h"
#include "support/quick_device.h"

namespace testsupport {

struct CliRun {
    int exit = -1;
    std::string out;
    std::string err;
};

// orvalenctl run in this process with `args` after the program name;
// `input` stands in for standard input.
CliRun RunCli(const std::vector<std::string>& args, const std::string& input = {});

// The lines of a run's output, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// The --json failure contract: stdout is exactly one JSON object on one line
// with "ok":false, "exitCode" equal to `exit`, "error" of `kind` whose
// message holds `says`; the run ended with `exit`.
void ExpectJsonFailure(const CliRun& run, int exit, const std::string& kind, const std::string& says);

// A virtual repeater answering on a pseudo-terminal, and orvalenctl pointed
// at it; the tool opens the port itself, so no host side is open meanwhile.
class CliOnDevice : public ::testing::Test {
protected:
    explicit CliOnDevice(const sim::DeviceConfig& config = QuickDevice()) : device(config) {}

    void SetUp() override { ASSERT_TRUE(device.Start()); }
    void TearDown() override { device.Stop(); }

    // orvalenctl --port <device> [--json] args...
    CliRun Run(const std::vector<std::string>& args, bool json = false, const std::string& input = {});

    void Fault(uint8_t functionCode, sim::FaultKind kind, uint32_t skip = 0, uint32_t count = 1, uint32_t param = 0)
    {
        device.InjectFault(FaultOn(functionCode, kind, skip, count, param));
    }

    // Proves nothing went out before: the first frame the device sees is the
    // identification sent now.
    void ExpectNothingSentSoFar();

    sim::VirtualRepeater device;
};

} // namespace testsupport
