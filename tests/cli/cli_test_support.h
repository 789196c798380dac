#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "orvalenctl.h"
#include "virtual_repeater.h"

namespace clitest {

struct CliRun {
    int exit = -1;
    std::string out;
    std::string err;
};

// `input` stands in for standard input.
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& input = {})
{
    std::vector<const char*> argv{"orvalenctl"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    CliRun run;
    run.exit = orvalenctl::RunOrvalenctl(static_cast<int>(argv.size()), argv.data(), in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Polls `done` until it holds or `timeoutMs` has passed.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A file in the test's temporary folder, removed afterwards.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& content)
        : path_(testing::TempDir() + "orvalenctl_" + std::to_string(::getpid()) + "_" + name)
    {
        std::ofstream(path_) << content;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A virtual repeater answering on a pseudo-terminal, and orvalenctl pointed at it.
class CliOnDevice : public testing::Test {
protected:
    explicit CliOnDevice(sim::DeviceConfig config = Quick()) : device(config) {}

    void SetUp() override { ASSERT_TRUE(device.Start()); }
    void TearDown() override { device.Stop(); }

    static sim::DeviceConfig Quick()
    {
        sim::DeviceConfig config;
        config.restartMs = 20;
        return config;
    }

    // orvalenctl --port <device> [--json] args...
    CliRun Run(std::vector<std::string> args, bool json = false, const std::string& input = {})
    {
        std::vector<std::string> full{"--port", device.PortPath()};
        if (json)
            full.push_back("--json");
        full.insert(full.end(), args.begin(), args.end());
        return RunCli(full, input);
    }

    void Fault(uint8_t functionCode, sim::FaultKind kind, uint32_t skip = 0, uint32_t count = 1, uint32_t param = 0)
    {
        sim::FaultRule rule;
        rule.functionCode = functionCode;
        rule.kind = kind;
        rule.skip = skip;
        rule.count = count;
        rule.param = param;
        device.InjectFault(rule);
    }

    // Proves nothing went out before: the first frame the device sees is the
    // identification sent now.
    void ExpectNothingSentSoFar()
    {
        ASSERT_EQ(Run({"identify"}).exit, 0);
        const auto frames = device.ReceivedFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0][1], 0x2B);
    }

    sim::VirtualRepeater device;
};

} // namespace clitest
