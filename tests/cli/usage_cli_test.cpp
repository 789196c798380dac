#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>

#include "serial_port.h"

namespace {

using testsupport::CliOnDevice;
using testsupport::CliRun;
using testsupport::RunCli;

constexpr const char* kDevice = "<device>";

struct UsageCase {
    const char* name;
    std::vector<std::string> args; // kDevice stands for the virtual repeater's port
    const char* reason;
};

const UsageCase kUsageCases[] = {
    {"noVerb", {"--port", kDevice}, "No command given"},
    {"unknownVerb", {"--port", kDevice, "frobnicate"}, "not expected: frobnicate"},
    {"unknownSettingsAction", {"--port", kDevice, "settings", "erase"}, "not expected: erase"},
    {"noPort", {"identify"}, "No serial port given. Add --port PATH"},
    {"settingsWithoutAction", {"--port", kDevice, "settings"}, "settings needs one of: read, write FILE, defaults"},
    {"writeWithoutFile", {"--port", kDevice, "settings", "write"}, "FILE is required"},
    {"intervalWithoutWatch", {"--port", kDevice, "status", "--interval", "100"}, "--interval requires --watch"},
    {"intervalZero", {"--port", kDevice, "status", "--watch", "--interval", "0"}, "--interval"},
    {"intervalNotANumber", {"--port", kDevice, "status", "--watch", "--interval", "often"}, "--interval"},
    {"csvWithJson", {"--port", kDevice, "--json", "status", "--csv"}, "--csv and --json cannot be used together"},
};

class BadUsage : public CliOnDevice, public testing::WithParamInterface<UsageCase> {};

TEST_P(BadUsage, ExitTwoWithAHintAndNothingSent)
{
    std::vector<std::string> args = GetParam().args;
    std::replace(args.begin(), args.end(), std::string(kDevice), device.PortPath());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    ExpectNothingSentSoFar();
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BadUsage, testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Help, ListsTheVerbsAndExitStatusOnStandardOutput)
{
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.exit, 0);
    for (const char* verb : {"ports", "identify", "settings", "status", "reset-can", "Exit status"})
        EXPECT_NE(run.out.find(verb), std::string::npos) << verb;
}

TEST(UnopenablePort, MissingDeviceIsNamed)
{
    const CliRun run = RunCli({"--port", "/dev/ttyOrvalenMissing", "identify"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("/dev/ttyOrvalenMissing does not exist. Run 'orvalenctl ports'"), std::string::npos)
        << run.err;
}

using UnopenableDevicePort = CliOnDevice;

TEST_F(UnopenableDevicePort, PortHeldByAnotherProgramIsNamed)
{
    CSerialPort holder;
    ASSERT_TRUE(holder.OpenPort(device.PortPath(), 115200));
    const CliRun run = RunCli({"--port", device.PortPath(), "status"});
    holder.ClosePort();
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("is in use by another program"), std::string::npos) << run.err;
}

// Root may open any file, so the refusal is met by an unprivileged child.
TEST(UnopenablePort, MissingPermissionPointsToDialout)
{
    const testsupport::TempFolder folder;
    const std::string locked = folder.WriteText("locked", "");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const auto refused = [&] {
        const CliRun run = RunCli({"--port", locked, "identify"});
        return run.exit == 1 && run.err.find("'dialout' group") != std::string::npos;
    };
    EXPECT_EQ(testsupport::RunUnprivileged(refused), testsupport::Unprivileged::Holds);
}

TEST(Ports, JsonListIncludesTheDevicePublishedByAVirtualRepeater)
{
    sim::HostOptions options;
    options.publish = true;
    options.publishName = "cli-test-" + std::to_string(::getpid());
    sim::VirtualRepeater device(sim::DeviceConfig{}, options);
    ASSERT_TRUE(device.Start());
    ASSERT_FALSE(device.PublishedLink().empty());
    const CliRun run = RunCli({"--json", "ports"});
    EXPECT_EQ(run.exit, 0);
    const auto ports = nlohmann::json::parse(run.out);
    ASSERT_TRUE(ports.is_array());
    EXPECT_NE(std::find(ports.begin(), ports.end(), device.PortPath()), ports.end()) << run.out;
}

} // namespace
