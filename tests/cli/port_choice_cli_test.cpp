// Finding the port: -p, ORVALEN_PORT, and --port auto (or no port at all),
// which asks every listed port at once and uses the one repeater that
// answers. Virtual repeaters are published in a port list of the test's own.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "link/protocol.h"
#include "support/cli_run.h"
#include "support/private_ports.h"
#include "support/quick_device.h"
#include "support/temp_folder.h"
#include "support/update_support.h"

namespace {

using namespace testsupport;

// Placeholder for tables built before any device runs, when its path is not yet known. Substituted
// swaps it for the real path at run time.
constexpr const char* kDevice = "<device>";
// Paired with a --port argument in portBeforeEnvironment: if the variable won over the argument,
// the run would go to a port that does not exist.
constexpr const char* kAbsentPort = "/dev/orvalen-no-such-port";

// Answers identification like the quick device but with another product code, so a search has to
// ask it and then pass it over.
sim::DeviceConfig OtherProduct()
{
    sim::DeviceConfig config = QuickDevice();
    config.productCode = 0xC2;
    return config;
}

// Devices published in a port list of the test's own.
class PublishedDevices {
public:
    // Each name uses the count before the push, giving unit0, unit1 and so on. An empty list
    // leaves Started() true, which the case with no devices relies on.
    explicit PublishedDevices(const std::vector<sim::DeviceConfig>& devices)
    {
        for (const sim::DeviceConfig& config : devices) {
            const std::string name = "unit" + std::to_string(devices_.size());
            devices_.push_back(std::make_unique<sim::VirtualRepeater>(config, PrivatePortList::Published(name)));
            // Start() stands on the left so that it runs even after an earlier device failed;
            // swapped, the && would skip the remaining starts.
            started_ = devices_.back()->Start() && started_;
        }
    }

    bool Started() const { return started_; }
    sim::VirtualRepeater& operator[](size_t index) { return *devices_.at(index); }
    size_t Size() const { return devices_.size(); }

    // Only identifications reached the device: nothing was done to it.
    bool OnlyAsked(size_t index) const
    {
        const auto frames = devices_.at(index)->ReceivedFrames();
        // True also for a device that received nothing, so a test that needs the device to have
        // been asked must check the frame count as well. The size test keeps frame[1] in range.
        return std::all_of(frames.begin(), frames.end(), [](const auto& frame) {
            return frame.size() > 1 && frame[1] == Command::ReadIdentification.functionCode;
        });
    }

private:
    std::vector<std::unique_ptr<sim::VirtualRepeater>> devices_;
    bool started_ = true;
};

// Where the port comes from. kDevice stands for the repeater's own path.
struct PortSpelling {
    const char* name;
    std::vector<std::string> args;
    std::optional<std::string> env; // ORVALEN_PORT
    // Also sets the expected traffic: with a search the repeater gets two frames and the other
    // device one, without it one and none.
    bool searches;                  // the ports are asked first
};

const PortSpelling kSpellings[] = {
    {"portAuto", {"--port", "auto"}, std::nullopt, true},
    {"shortAuto", {"-p", "auto"}, std::nullopt, true},
    {"noPortAtAll", {}, std::nullopt, true},
    {"environmentAuto", {}, "auto", true},
    {"environmentPath", {}, kDevice, false},
    {"shortPath", {"-p", kDevice}, std::nullopt, false},
    {"portBeforeEnvironment", {"--port", kDevice}, kAbsentPort, false},
};

// A single-port verb and the function code its own exchange uses.
struct PortVerb {
    const char* name;
    std::vector<std::string> args;
    // Compared with byte 1 of the last frame the repeater received.
    uint8_t functionCode;
};

// For identify the search and the verb send the same function code, so there the frame count alone
// shows whether a search came first.
const PortVerb kPortVerbs[] = {
    {"identify", {"identify"}, Command::ReadIdentification.functionCode},
    {"status", {"status"}, Command::ReadStatusCounters.functionCode},
    {"settingsRead", {"settings", "read"}, Command::ReadSettings.functionCode},
    {"resetCan", {"reset-can"}, Command::ResetCan.functionCode},
};

// Replaces a text that is the placeholder as a whole; "auto" and option names come back unchanged.
std::string Substituted(const std::string& text, const std::string& device)
{
    return text == kDevice ? device : text;
}

// Four verbs times seven spellings make 28 cases.
class EveryVerbFindsThePort : public ::testing::TestWithParam<std::tuple<PortVerb, PortSpelling>> {};

TEST_P(EveryVerbFindsThePort, TheOneRepeaterIsUsedAndTheOtherDeviceOnlyAsked)
{
    const auto& [verb, spelling] = GetParam();
    // Declared before the devices, so it is destroyed after them and the list outlasts everything
    // published in it.
    PrivatePortList list;
    PublishedDevices devices({QuickDevice(), OtherProduct()});
    ASSERT_TRUE(devices.Started());
    const std::string port = devices[0].PortPath();
    // Filled only when the spelling sets the variable, and declared at test scope so that it lasts
    // through RunCli.
    std::optional<ScopedEnv> env;
    if (spelling.env)
        env.emplace("ORVALEN_PORT", Substituted(*spelling.env, port));
    std::vector<std::string> args{"--json"};
    for (const std::string& arg : spelling.args)
        args.push_back(Substituted(arg, port));
    args.insert(args.end(), verb.args.begin(), verb.args.end());

    const CliRun run = RunCli(args);

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    const auto object = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(object.value("ok", false), true) << run.out;
    const auto frames = devices[0].ReceivedFrames();
    // Stops here on an empty list, because back() below needs at least one frame.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()[1], verb.functionCode);
    EXPECT_EQ(frames.size(), spelling.searches ? 2u : 1u)
        << "one identification to find it, then the verb's own exchange";
    EXPECT_TRUE(devices.OnlyAsked(1));
    // Needed next to OnlyAsked, which would also pass if the search had skipped this device.
    EXPECT_EQ(devices[1].ReceivedFrames().size(), spelling.searches ? 1u : 0u);
    const bool told = run.err.find("Using " + port + " (repeater, application firmware V2.5).") != std::string::npos;
    EXPECT_EQ(told, spelling.searches) << run.err;
}

INSTANTIATE_TEST_SUITE_P(FindingThePort, EveryVerbFindsThePort,
                         ::testing::Combine(::testing::ValuesIn(kPortVerbs), ::testing::ValuesIn(kSpellings)),
                         [](const auto& info) {
                             // Gives names such as identify_portAuto, unique because both tables
                             // have unique names.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// None or several: exit 2 before anything is done, with the list of what
// answered; "IMAGE" stands for a flashable image.
struct NoChoiceCase {
    const char* name;
    std::vector<sim::DeviceConfig> devices;
    std::vector<std::string> args;
    const char* says;
    std::vector<std::string> answered; // the outcome of each device that answered, sorted
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const NoChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

// The expected outcomes are written in sorted order: devices app, other, app are listed as app,
// app, other.
const NoChoiceCase kNoChoice[] = {
    {"identifyNothingAnswers", {}, {"identify"}, "No repeater answered (", {}},
    {"statusOnlyAnotherProduct", {OtherProduct()}, {"--port", "auto", "status"}, "No repeater answered (", {"other"}},
    {"settingsWriteTwoRepeaters",
     {QuickDevice(), QuickDevice(sim::Firmware::Boot)},
     {"-p", "auto", "settings", "defaults"},
     "Several repeaters answered:",
     {"app", "boot"}},
    {"flashTwoRepeaters",
     {QuickDevice(), QuickDevice()},
     {"flash", "IMAGE"},
     "Several repeaters answered:",
     {"app", "app"}},
    {"resetCanTwoRepeatersAndAnother",
     {QuickDevice(), OtherProduct(), QuickDevice()},
     {"reset-can"},
     "Several repeaters answered:",
     {"app", "app", "other"}},
};

class NoSingleRepeater : public ::testing::TestWithParam<NoChoiceCase> {};

TEST_P(NoSingleRepeater, UsageErrorListsWhatAnsweredAndNothingIsDone)
{
    const NoChoiceCase& c = GetParam();
    PrivatePortList list;
    PublishedDevices devices(c.devices);
    ASSERT_TRUE(devices.Started());
    TempFolder folder;
    std::vector<std::string> args{"--json"};
    // IMAGE becomes a real image file, so the flash case fails over the choice of port and not
    // over its file.
    for (const std::string& arg : c.args)
        args.push_back(arg == "IMAGE" ? folder.Write("app.bin", MakeImage(20000)) : arg);

    const CliRun run = RunCli(args);

    ExpectJsonFailure(run, kExitUsage, "usage", c.says);
    const auto object = nlohmann::json::parse(run.out, nullptr, false);
    // Must hold before the lookup below: object is const, and operator[] on a const JSON object
    // needs the key to exist. With no devices the key is still expected, with an empty list.
    ASSERT_TRUE(object.contains("answered")) << run.out;
    std::vector<std::string> outcomes;
    for (const auto& answer : object["answered"])
        outcomes.push_back(answer.value("outcome", ""));
    // Sorting frees the test from the order in which the devices answered.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, c.answered) << run.out;
    for (size_t index = 0; index < devices.Size(); ++index) {
        EXPECT_TRUE(devices.OnlyAsked(index)) << index;
        // The " (" after the path keeps it from matching as the start of a longer path.
        EXPECT_NE(run.err.find(devices[index].PortPath() + " ("), std::string::npos)
            << "every device that answered is named: " << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(FindingThePort, NoSingleRepeater, ::testing::ValuesIn(kNoChoice),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
