// The application-side commands answered from the device's own state, driven
// through the real port and command routines.
#include <array>

#include "link/flash_commands.h"
#include "link/frame.h"
#include "link/identification.h"
#include "link/protocol.h"
#include "link/settings_commands.h"
#include "link/status_commands.h"
#include "support/repeater_on_port.h"

namespace {

using testsupport::DeviceOnPort;
using testsupport::QuickDevice;

struct IdentityCase {
    const char* name;
    sim::Firmware startIn;
    uint8_t productCode;
    // With -1 the device reports the kind of the firmware it runs; another value is reported in
    // its place, as the 0x00 row does.
    int firmwareKindOverride;
    IdentityOutcome expected;
    uint8_t major, minor;
};

// The version follows the running firmware, 2.5 for the application and 1.3 for the boot firmware.
// It is expected unchanged in the rows classed as another product, since classification does not
// alter the fields that were read.
const IdentityCase kIdentityCases[] = {
    {"ApplicationReportsItsVersion", sim::Firmware::Application, 0xC1, -1, IdentityOutcome::Application, 2, 5},
    {"BootFirmwareReportsItsVersion", sim::Firmware::Boot, 0xC1, -1, IdentityOutcome::Boot, 1, 3},
    {"OtherProductCode", sim::Firmware::Application, 0xC2, -1, IdentityOutcome::OtherProduct, 2, 5},
    {"UnknownFirmwareKind", sim::Firmware::Application, 0xC1, 0x00, IdentityOutcome::OtherProduct, 2, 5},
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class Identification : public DeviceOnPort, public ::testing::WithParamInterface<IdentityCase> {
protected:
    Identification() : DeviceOnPort(Config(GetParam())) {}

    // Static because it runs while the base class is still being constructed, when no member of
    // this fixture may be used.
    static sim::DeviceConfig Config(const IdentityCase& c)
    {
        sim::DeviceConfig config = QuickDevice(c.startIn);
        config.productCode = c.productCode;
        config.firmwareKindOverride = c.firmwareKindOverride;
        return config;
    }
};

TEST_P(Identification, AnswersFromItsConfiguration)
{
    const IdentityCase& c = GetParam();
    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port, identity);
    // The rows that end as OtherProduct are still sound exchanges. Only the classification that
    // follows tells them apart from a known device.
    ASSERT_EQ(result, CommandResult::Ok);
    EXPECT_EQ(ClassifyIdentity(result, identity), c.expected);
    EXPECT_EQ(identity.versionMajor, c.major);
    EXPECT_EQ(identity.versionMinor, c.minor);
    EXPECT_EQ(identity.productCode, c.productCode);
}

INSTANTIATE_TEST_SUITE_P(Sim, Identification, ::testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Settings = DeviceOnPort;

TEST_F(Settings, FreshDeviceHoldsTheDefaultsBlock)
{
    SettingsBlock block{};
    ASSERT_EQ(ReadSettings(port, block), CommandResult::Ok);
    EXPECT_EQ(block, DefaultsSettingsBlock());
}

// Carriage return, line feed, XON/XOFF, interrupt and delete characters reach
// the device and come back unchanged only if both sides of the line are raw.
TEST_F(Settings, WrittenBlockComesBackByteForByte)
{
    SettingsBlock written{};
    const uint8_t awkward[] = {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x1A, 0x7F, 0xFF, 0x00, 0x04, 0x1C, 0x15};
    // Repeats the awkward bytes until the block is full, so no position is left at its initial
    // zero by accident.
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = awkward[i % sizeof awkward];
    // A non-zero start value shows that the 0 expected below was really stored by the call.
    uint8_t status = 0xEE;
    ASSERT_EQ(WriteSettings(port, written, status), CommandResult::Ok);
    EXPECT_EQ(status, 0);
    // The device's own copy is compared before anything is read back. Otherwise a change made on
    // the way out and undone on the way back would go unnoticed.
    EXPECT_EQ(device.WithModel([](sim::RepeaterModel& m) { return m.Settings(); }), written);

    SettingsBlock read{};
    ASSERT_EQ(ReadSettings(port, read), CommandResult::Ok);
    EXPECT_EQ(read, written);
}

// Writes under the application firmware and reads under the boot firmware, so the block has to
// survive the switch and be served by both.
TEST_F(Settings, BootFirmwareServesTheSameBlock)
{
    SettingsBlock written = DefaultsSettingsBlock();
    written[3] = 0x5A;
    uint8_t status = 0;
    ASSERT_EQ(WriteSettings(port, written, status), CommandResult::Ok);
    device.WithModel([](sim::RepeaterModel& m) { m.SetRunning(sim::Firmware::Boot); });
    SettingsBlock read{};
    ASSERT_EQ(ReadSettings(port, read), CommandResult::Ok);
    EXPECT_EQ(read, written);
}

using StatusAndReset = DeviceOnPort;

// The EXPECT does not stop the caller: after a failed read the returned counters are decoded from
// whatever `data` holds, which starts as zeros.
StatusCounters ReadCounters(CSerialPort& port)
{
    StatusData data{};
    EXPECT_EQ(ReadStatusCounters(port, data), CommandResult::Ok);
    return DecodeStatusCounters(data);
}

TEST_F(StatusAndReset, CountersGrowFromReadToRead)
{
    const StatusCounters first = ReadCounters(port);
    const StatusCounters second = ReadCounters(port);
    // Only the counters at index 0 and 1 are expected to grow; the ones from index 2 on are error
    // counters and stay put.
    for (int k : {0, 1}) {
        EXPECT_GT(second.can0[k], first.can0[k]);
        EXPECT_GT(second.can1[k], first.can1[k]);
    }
    // The model must hold exactly what the second answer said. The counters therefore advance
    // before the answer is built, not after it, and looking at the model does not move them.
    const StatusCounters held = device.WithModel([](sim::RepeaterModel& m) { return m.Counters(); });
    EXPECT_EQ(held.can0, second.can0);
    EXPECT_EQ(held.can1, second.can1);
}

TEST_F(StatusAndReset, CountersAreSentBigEndianInFieldOrder)
{
    StatusCounters preset;
    for (int k = 0; k < kCountersPerChannel; ++k) {
        // Each value names its place: the upper bytes tell the channel and the lowest byte the
        // field. Index 2 of can0 is 0x01020302 and travels as 01 02 03 02; read in the wrong byte
        // order it would be 0x02030201.
        preset.can0[k] = 0x01020300u + static_cast<uint32_t>(k);
        preset.can1[k] = 0xA0B0C000u + static_cast<uint32_t>(k);
    }
    device.WithModel([&](sim::RepeaterModel& m) { m.SetCounters(preset); });
    const StatusCounters read = ReadCounters(port);
    // The traffic counters move on with the read; the error counters do not.
    for (int k = 2; k < kCountersPerChannel; ++k) {
        EXPECT_EQ(read.can0[k], preset.can0[k]) << kCounterNames[k];
        EXPECT_EQ(read.can1[k], preset.can1[k]) << kCounterNames[k];
    }
}

TEST_F(StatusAndReset, CanResetIsCountedAndStartsCountersAfresh)
{
    // This extra read moves the traffic counters on once more, so `before` holds the growth of
    // more than one read.
    ReadCounters(port);
    const StatusCounters before = ReadCounters(port);
    uint8_t status = 0xEE;
    ASSERT_EQ(ResetCan(port, status), CommandResult::Ok);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(device.WithModel([](sim::RepeaterModel& m) { return m.CanResetCount(); }), 1u);
    const StatusCounters after = ReadCounters(port);
    // The read after the reset moves the counters itself, so they are compared with the earlier
    // values and not with zero.
    EXPECT_LT(after.can0[0], before.can0[0]);
    EXPECT_LT(after.can1[1], before.can1[1]);
}

using Line = DeviceOnPort;

TEST_F(Line, AnswersAgainAfterTheHostClosedAndReopened)
{
    port.ClosePort();
    // The path is the one used before: the device must keep its port alive while no host has it
    // open.
    ASSERT_TRUE(port.OpenPort(device.PortPath(), 115200));
    DeviceIdentity identity;
    EXPECT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
}

TEST_F(Line, RecordsEveryRequestFrameInOrder)
{
    DeviceIdentity identity;
    SettingsBlock block{};
    ASSERT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
    ASSERT_EQ(ReadSettings(port, block), CommandResult::Ok);
    const auto frames = device.ReceivedFrames();
    ASSERT_EQ(frames.size(), 2u);
    // These are whole frames as sent, with address and function code first and the two CRC bytes
    // last.
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0x01, 0x2B, 0x40, 0x3F}));
    EXPECT_EQ(frames[1], (std::vector<uint8_t>{0x01, 0x03, 0x40, 0x21}));
    device.ClearReceivedFrames();
    EXPECT_TRUE(device.ReceivedFrames().empty());
}

// Requests the device cannot frame are dropped without an answer; after a
// quiet line it listens again.
struct GarbageCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

// The first three rows are the identification request 01 2B 40 3F with one byte changed: the CRC's
// last byte, the address or the function code.
const GarbageCase kGarbage[] = {
    {"BadCrc", {0x01, 0x2B, 0x40, 0x3E}},
    {"OtherAddress", {0x02, 0x2B, 0x40, 0x3F}},
    {"UnknownFunction", {0x01, 0x2C, 0x40, 0x3F}},
    {"UnknownSubCode", {0x01, 0x15, 0x21, 0x00, 0x00}},
    {"OverlongPacket", {0x01, 0x15, 0x40, 0x00, 0x21}},
};

void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

class Garbage : public DeviceOnPort, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(Garbage, GetsNoAnswerAndTheNextRequestDoes)
{
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    // The bytes go straight to the port because the command routines only build well-formed
    // requests.
    ASSERT_EQ(port.WritePort(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    std::array<uint8_t, 64> answer{};
    // Listening for five resync gaps serves two ends: it shows that no answer comes, and it gives
    // the device the quiet line it needs before the next request.
    EXPECT_EQ(port.ReadPortTimed(answer.data(), answer.size(), 8, 5 * sim::kResyncGapMs), 0u);
    // A dropped request must not appear among the recorded frames either.
    EXPECT_TRUE(device.ReceivedFrames().empty());

    DeviceIdentity identity;
    EXPECT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
}

INSTANTIATE_TEST_SUITE_P(Sim, Garbage, ::testing::ValuesIn(kGarbage),
                         [](const auto& info) { return std::string(info.param.name); });

// A restart of the firmware takes restartMs, during which nothing is heard.
class FirmwareSwitch : public DeviceOnPort {
protected:
    FirmwareSwitch() : DeviceOnPort(Slow()) {}

    static sim::DeviceConfig Slow()
    {
        sim::DeviceConfig config;
        // 400 ms is long enough for a request to be sent, and its silence observed, while the
        // restart is still going on.
        config.restartMs = 400;
        return config;
    }
};

TEST_F(FirmwareSwitch, IsDeafWhileRestartingThenRunsTheBootFirmware)
{
    FlashReply reply;
    ASSERT_EQ(EnterBootLoader(port, reply), CommandResult::Ok);
    EXPECT_EQ(reply.echoCode, 0x10);
    EXPECT_EQ(reply.replyStatus, 0);

    const uint8_t identify[] = {0x01, 0x2B, 0x40, 0x3F};
    // The request is written by hand because ReadIdentification would wait for its own, much
    // longer time-out. Here the 100 ms wait ends well inside the 400 ms restart.
    port.WritePort(identify, sizeof identify);
    std::array<uint8_t, 16> answer{};
    EXPECT_EQ(port.ReadPortTimed(answer.data(), answer.size(), 8, 100), 0u);

    ASSERT_TRUE(Runs(sim::Firmware::Boot));
    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port, identity);
    EXPECT_EQ(ClassifyIdentity(result, identity), IdentityOutcome::Boot);
}

TEST_F(FirmwareSwitch, EnterBootLoaderInTheBootFirmwareStaysThere)
{
    device.WithModel([](sim::RepeaterModel& m) { m.SetRunning(sim::Firmware::Boot); });
    FlashReply reply;
    ASSERT_EQ(EnterBootLoader(port, reply), CommandResult::Ok);
    EXPECT_EQ(reply.replyStatus, 0);
    DeviceIdentity identity;
    // No wait comes before this request. Had the device restarted, it would be deaf for 400 ms and
    // the request would be lost.
    EXPECT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
    EXPECT_EQ(identity.firmwareKind, kFirmwareBoot);
}

} // namespace
