/*
 * Checks what a run with `--json` prints: one object with `ok`, `exitCode` and, on failure, an
 * `error` with a kind and a message. Three tables cover a device that fails during the exchange,
 * failures found before anything is sent, and success. Device cases set up the simulated repeater
 * and then run the tool; early failures need no device and build their files in a temporary
 * folder. Both failure tables go through `ExpectJsonFailure`, while the success test checks the
 * object itself. A last test feeds the output of one verb into another.
 */
#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "support/update_support.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace {

using namespace testsupport;

constexpr uint8_t kIdentifyCode = 0x2B;
constexpr uint8_t kReadSettings = 0x03;
constexpr uint8_t kWriteSettings = 0x10;
constexpr uint8_t kStatus = 0x04;
constexpr uint8_t kResetCan = 0x17;

// A failing device under a one-port verb: what the exit status, the error
// kind and the message then are.
struct DeviceFailureCase {
    // The row's name becomes part of the test's name, so it must be unique in its table and hold
    // letters, digits or underscores.
    const char* name;
    std::vector<std::string> args;
    std::optional<sim::FaultRule> fault; // every matching request is hit
    uint8_t productCode;                 // 0: the repeater's own
    int exit;
    const char* kind;
    const char* says;
};

void PrintTo(const DeviceFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// The -1 sets no sub-code to match, and the two zeros mean that no request is let through first
// and that the fault has no end. `param` depends on the kind: with `RefusalStatus` it is the
// status byte, so 3 here shows up as "status byte 3" in the message.
sim::FaultRule Every(uint8_t functionCode, sim::FaultKind kind, uint32_t param = 0)
{
    return {functionCode, -1, kind, 0, 0, param};
}

// Different faults may share one result: a bad CRC and a short answer both count as "bad-answer",
// a wrong address and a wrong function both as "foreign-answer". The time-out named in a silent
// row belongs to the command: 3000 ms for the settings read, 5000 ms for the default settings. An
// empty `{}` in the fault's place leaves the optional unset, so the device answers normally.
const DeviceFailureCase kDeviceFailures[] = {
    {"identifySilent",
     {"identify"},
     Every(kIdentifyCode, sim::FaultKind::Silence),
     0,
     kExitNoAnswer,
     "no-answer",
     "No answer from the repeater"},
    {"identifyDamaged",
     {"identify"},
     Every(kIdentifyCode, sim::FaultKind::BadCrc),
     0,
     kExitBadAnswer,
     "bad-answer",
     "incomplete or damaged"},
    {"identifyForeign",
     {"identify"},
     Every(kIdentifyCode, sim::FaultKind::WrongAddress),
     0,
     kExitBadHeader,
     "foreign-answer",
     "another address or command"},
    {"identifyOtherProduct", {"identify"}, {}, 0xC2, kExitRefused, "not-this-product", "product code 0xC2"},
    {"settingsReadSilent",
     {"settings", "read"},
     Every(kReadSettings, sim::FaultKind::Silence),
     0,
     kExitNoAnswer,
     "no-answer",
     "to the settings read within 3000 ms"},
    {"settingsReadDamaged",
     {"settings", "read"},
     Every(kReadSettings, sim::FaultKind::ShortAnswer),
     0,
     kExitBadAnswer,
     "bad-answer",
     "incomplete or damaged"},
    {"settingsReadForeign",
     {"settings", "read"},
     Every(kReadSettings, sim::FaultKind::WrongFunction),
     0,
     kExitBadHeader,
     "foreign-answer",
     "another address or command"},
    {"settingsDefaultsSilent",
     {"settings", "defaults"},
     Every(kWriteSettings, sim::FaultKind::Silence),
     0,
     kExitNoAnswer,
     "no-answer",
     "to the default settings within 5000 ms"},
    {"settingsDefaultsDamaged",
     {"settings", "defaults"},
     Every(kWriteSettings, sim::FaultKind::BadCrc),
     0,
     kExitBadAnswer,
     "bad-answer",
     "incomplete or damaged"},
    {"settingsDefaultsRefused",
     {"settings", "defaults"},
     Every(kWriteSettings, sim::FaultKind::RefusalStatus, 3),
     0,
     kExitRefused,
     "refused",
     "refused the default settings (status byte 3)"},
    {"resetCanSilent",
     {"reset-can"},
     Every(kResetCan, sim::FaultKind::Silence),
     0,
     kExitNoAnswer,
     "no-answer",
     "to the CAN reset within 5000 ms"},
    {"resetCanForeign",
     {"reset-can"},
     Every(kResetCan, sim::FaultKind::WrongFunction),
     0,
     kExitBadHeader,
     "foreign-answer",
     "another address or command"},
    {"resetCanRefused",
     {"reset-can"},
     Every(kResetCan, sim::FaultKind::RefusalStatus, 2),
     0,
     kExitRefused,
     "refused",
     "refused the CAN reset (status byte 2)"},
    {"statusSilent",
     {"status"},
     Every(kStatus, sim::FaultKind::Silence),
     0,
     kExitNoAnswer,
     "no-answer",
     "to the status read within 5000 ms"},
    {"statusDamaged",
     {"status"},
     Every(kStatus, sim::FaultKind::BadCrc),
     0,
     kExitBadAnswer,
     "bad-answer",
     "incomplete or damaged"},
    {"statusForeign",
     {"status"},
     Every(kStatus, sim::FaultKind::WrongAddress),
     0,
     kExitBadHeader,
     "foreign-answer",
     "another address or command"},
};

class DeviceFailures : public CliOnDevice, public ::testing::WithParamInterface<DeviceFailureCase> {};

// Silent cases wait out the command's answer time-out.
TEST_P(DeviceFailures, OneErrorObjectWithTheKindAndTheExchangeResult)
{
    const DeviceFailureCase& c = GetParam();
    // The fault and the product code must be in place before the run, which talks to the device at
    // once.
    if (c.fault)
        device.InjectFault(*c.fault);
    // The product code is one byte, and 0 is taken as "leave it alone", so a row cannot ask for a
    // device that reports 0.
    if (c.productCode != 0)
        device.WithModel([&](sim::RepeaterModel& m) { m.Config().productCode = c.productCode; });

    const CliRun run = Run(c.args, true);

    ExpectJsonFailure(run, c.exit, c.kind, c.says);
    // The exchange's own result code stays in a field of its own.
    const auto object = nlohmann::json::parse(run.out, nullptr, false);
    // Stops here if the field is missing, because reading an absent key from a const object is not
    // allowed. Output that did not parse also ends here, since it contains no key.
    ASSERT_TRUE(object.contains("result")) << run.out;
    // A refusal comes in an intact answer, so the exchange itself succeeded.
    // `settingsDefaultsRefused` therefore ends with `kExitRefused` but has `result` 0, while
    // `settingsDefaultsSilent` has `kExitNoAnswer` in both places.
    const int exchange = c.exit == kExitRefused ? 0 : c.exit;
    EXPECT_EQ(object["result"], exchange);
}

INSTANTIATE_TEST_SUITE_P(Json, DeviceFailures, ::testing::ValuesIn(kDeviceFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Failures before anything is sent. Tokens in `args`: IMAGE a sound image,
// EMPTY an empty file, NOTJSON a file that is no JSON, MISSING a file that
// does not exist.
struct EarlyFailureCase {
    const char* name;
    std::vector<std::string> args;
    int exit;
    const char* kind;
    const char* says;
};

void PrintTo(const EarlyFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Many rows that expect a usage, file or image error use this port too. If the tool opened the
// port first, they would end with the kind "port" instead, so they also fix the order of the
// checks.
constexpr const char* kNoSuchPort = "/dev/orvalen-no-such-port";

// `--json` stands before the verb in some rows and after it in others, even behind an unknown
// option, and the error must be an object in each case. `flashEmptyImage` and `flashMissingPort`
// differ in the image alone: the empty one is reported as "image", and the sound one lets the run
// get as far as the port. Usage, file and image errors share `kExitUsage`, so `kind` is what tells
// them apart.
const EarlyFailureCase kEarlyFailures[] = {
    {"noVerb", {"--json"}, kExitUsage, "usage", "No command given"},
    {"unknownVerb", {"--json", "frobnicate"}, kExitUsage, "usage", "frobnicate"},
    {"unknownOptionJsonAfterVerb", {"identify", "--bogus", "--json"}, kExitUsage, "usage", "--bogus"},
    {"portsUnknownOption", {"ports", "--bogus", "--json"}, kExitUsage, "usage", "--bogus"},
    {"flashWithoutImage", {"--json", "flash"}, kExitUsage, "usage", "IMAGE"},
    {"settingsWithoutAction", {"--json", "settings"}, kExitUsage, "usage", "settings needs one of"},
    {"statusOnTwoPorts", {"--json", "--port", "a", "--port", "b", "status"}, kExitUsage, "usage", "works on one port"},
    {"statusCsvWithJson",
     {"--json", "--port", kNoSuchPort, "status", "--csv"},
     kExitUsage,
     "usage",
     "--csv and --json"},
    {"bitTimingBadRate", {"--json", "bit-timing", "fast"}, kExitUsage, "usage", "RATE 'fast' is not a number"},
    {"identifyMissingPort",
     {"--json", "--port", kNoSuchPort, "identify"},
     kExitPortUnavailable,
     "port",
     "does not exist"},
    {"identifyNotASerialPort",
     {"--json", "--port", "/dev/null", "identify"},
     kExitPortUnavailable,
     "port",
     "/dev/null is not a serial port"},
    {"resetCanMissingPort",
     {"reset-can", "--json", "--port", kNoSuchPort},
     kExitPortUnavailable,
     "port",
     "does not exist"},
    {"flashMissingPort",
     {"--json", "--port", kNoSuchPort, "flash", "IMAGE"},
     kExitPortUnavailable,
     "port",
     "does not exist"},
    {"settingsWriteMissingFile",
     {"--json", "--port", kNoSuchPort, "settings", "write", "MISSING"},
     kExitUsage,
     "file",
     "Nothing was sent"},
    {"settingsWriteNotJson",
     {"--json", "--port", kNoSuchPort, "settings", "write", "NOTJSON"},
     kExitUsage,
     "file",
     "is not valid JSON"},
    {"flashEmptyImage", {"--json", "--port", kNoSuchPort, "flash", "EMPTY"}, kExitUsage, "image", "is empty"},
    {"flashMissingImage", {"--json", "--port", kNoSuchPort, "flash", "MISSING"}, kExitUsage, "file", "Cannot open"},
    {"provisionEmptyImage",
     {"--json", "--port", kNoSuchPort, "provision", "--image", "EMPTY"},
     kExitUsage,
     "image",
     "is empty"},
    {"provisionBadVersion",
     {"--json", "--port", kNoSuchPort, "provision", "--expect-version", "two"},
     kExitUsage,
     "usage",
     "--expect-version wants MAJOR.MINOR"},
    {"provisionWithoutPort", {"--json", "provision"}, kExitUsage, "usage", "No serial port given"},
    {"provisionSamePortTwice",
     {"--json", "--port", kNoSuchPort, "--port", kNoSuchPort, "provision"},
     kExitUsage,
     "usage",
     "is given twice"},
};

class EarlyFailures : public ::testing::TestWithParam<EarlyFailureCase> {
protected:
    // Turns the row's tokens into real paths just before the run, as the folder does not exist yet
    // when the static table is built.
    std::vector<std::string> Args() const
    {
        std::vector<std::string> args;
        for (const std::string& arg : GetParam().args) {
            // A token counts only as a whole argument, so the "IMAGE" that `flashWithoutImage`
            // expects in its message is untouched.
            if (arg == "IMAGE")
                args.push_back(folder_.Write("app.bin", MakeImage(20000)));
            else if (arg == "EMPTY")
                args.push_back(folder_.Write("empty.bin", {}));
            else if (arg == "NOTJSON")
                args.push_back(folder_.WriteText("line.json", "userBps = 1"));
            else if (arg == "MISSING")
                args.push_back(folder_.PathOf("missing"));
            else
                args.push_back(arg);
        }
        return args;
    }

    // A member, not a local of `Args`, so that the files are still there when the tool runs after
    // `Args` has returned. Each test gets its own fixture object and with it a new folder.
    TempFolder folder_;
};

TEST_P(EarlyFailures, OneErrorObjectWithTheKind)
{
    const EarlyFailureCase& c = GetParam();
    // `RunCli` passes the arguments as they are; a row names its own port, or none, and carries
    // its own `--json`.
    ExpectJsonFailure(RunCli(Args()), c.exit, c.kind, c.says);
}

INSTANTIATE_TEST_SUITE_P(Json, EarlyFailures, ::testing::ValuesIn(kEarlyFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Success: the verb's own fields behind "ok":true and "exitCode":0.
struct SuccessCase {
    const char* name;
    std::vector<std::string> args;
    const char* field; // one of the verb's own fields
};

void PrintTo(const SuccessCase& c, std::ostream* os)
{
    *os << c.name;
}

// `field` is looked up by name alone; its value is not compared here.
const SuccessCase kSuccesses[] = {
    {"identify", {"identify"}, "outcome"},
    {"settingsRead", {"settings", "read"}, "userBps"},
    {"settingsDefaults", {"settings", "defaults"}, "status"},
    {"resetCan", {"reset-can"}, "status"},
    {"status", {"status"}, "can0"},
    {"bitTiming", {"bit-timing", "500k"}, "timings"},
};

class Successes : public CliOnDevice, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(Successes, OneObjectThatSaysOk)
{
    const CliRun run = Run(GetParam().args, true);
    EXPECT_EQ(run.exit, kExitOk) << run.err;
    // One newline means one line of output, so a script can read the result line by line.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    // Parsing without exceptions turns broken output into a value that is no object, and the next
    // check then reports it with the text.
    const auto object = nlohmann::ordered_json::parse(run.out, nullptr, false);
    ASSERT_TRUE(object.is_object()) << run.out;
    // Needs the ordered type: with sorted keys, `exitCode` would come before `ok` and this would
    // fail on correct output.
    EXPECT_EQ(object.begin().key(), "ok");
    EXPECT_EQ(object["ok"], true);
    EXPECT_EQ(object["exitCode"], 0);
    EXPECT_FALSE(object.contains("error"));
    EXPECT_TRUE(object.contains(GetParam().field)) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Json, Successes, ::testing::ValuesIn(kSuccesses),
                         [](const auto& info) { return std::string(info.param.name); });

// What 'settings read' prints is a settings file 'settings write' takes.
class SettingsRoundTrip : public CliOnDevice {};

TEST_F(SettingsRoundTrip, ReadOutputWritesBack)
{
    const CliRun read = Run({"settings", "read"}, true);
    // Stops on a failed read, whose output would be an error object and no settings.
    ASSERT_EQ(read.exit, kExitOk) << read.err;
    // The "-" takes the settings from standard input, here the text of the read unchanged. It
    // still holds `ok` and `exitCode`, so the write has to accept those two beside the settings.
    const CliRun write = Run({"settings", "write", "-"}, true, read.out);
    EXPECT_EQ(write.exit, kExitOk) << write.err;
}

} // namespace
