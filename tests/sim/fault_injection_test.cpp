// Faults on demand, seen from the host: every kind ends in the result code
// the transaction rule gives for it.
#include <optional>

#include "link/flash_commands.h"
#include "link/identification.h"
#include "link/protocol.h"
#include "link/settings_commands.h"
#include "link/status_commands.h"
#include "support/eventually.h"
#include "support/repeater_on_port.h"

namespace {

using testsupport::DeviceOnPort;
using testsupport::QuickDevice;
using sim::FaultKind;

struct Outcome {
    // Starts as a failure, so an outcome that was never filled in cannot pass for a success.
    CommandResult result = CommandResult::NoAnswer;
    std::optional<uint8_t> status; // status byte of answers that carry one
};

// One exchange of the command `functionCode` names, through its own routine.
Outcome Exchange(CSerialPort& port, uint8_t functionCode)
{
    switch (functionCode) {
    case 0x2B: {
        DeviceIdentity identity;
        return {ReadIdentification(port, identity), std::nullopt};
    }
    case 0x03: {
        SettingsBlock block{};
        return {ReadSettings(port, block), std::nullopt};
    }
    case 0x04: {
        StatusData data{};
        return {ReadStatusCounters(port, data), std::nullopt};
    }
    case 0x10: {
        uint8_t status = 0xEE;
        // Writes the defaults, so an exchange repeated by a test leaves the same settings behind.
        const CommandResult result = WriteSettings(port, DefaultsSettingsBlock(), status);
        return {result, status};
    }
    case 0x17: {
        uint8_t status = 0xEE;
        const CommandResult result = ResetCan(port, status);
        return {result, status};
    }
    // Serves 0x15, the flash function, but also any code not listed above. A new function code
    // needs its own case, or it will silently run EnterBootLoader.
    default: {
        FlashReply reply;
        const CommandResult result = EnterBootLoader(port, reply);
        return {result, reply.replyStatus};
    }
    }
}

struct FaultCase {
    const char* name;
    uint8_t functionCode;
    FaultKind kind;
    // Its meaning depends on the kind: the status to send for RefusalStatus, the delay in
    // milliseconds for LateAnswer, the position of the byte for AlteredData.
    uint32_t param;
    CommandResult expected;
    std::optional<uint8_t> status = std::nullopt;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// In the boot firmware EnterBootLoader is answered without a restart, so the
// exchange can be repeated at once.
class FaultKinds : public DeviceOnPort, public ::testing::WithParamInterface<FaultCase> {
protected:
    FaultKinds() : DeviceOnPort(QuickDevice(sim::Firmware::Boot)) {}
};

TEST_P(FaultKinds, GiveTheHostsResultCode)
{
    const FaultCase& c = GetParam();
    // The 0 and 1 are skip and count: the fault hits the very next matching request and is then
    // used up.
    device.InjectFault(testsupport::FaultOn(c.functionCode, c.kind, 0, 1, c.param));

    const Outcome outcome = Exchange(port, c.functionCode);
    EXPECT_EQ(outcome.result, c.expected);
    // Rows without a status skip this check, either because the answer has no status byte or
    // because the row does not care about it.
    if (c.status) {
        EXPECT_EQ(outcome.status, c.status);
    }
    // After a hang-up the port is gone, so the follow-up exchange below could not succeed.
    if (c.kind == FaultKind::HangUp) {
        EXPECT_TRUE(device.HungUp());
        return;
    }
    // One occurrence only: the next exchange of the same command is sound.
    EXPECT_EQ(Exchange(port, c.functionCode).result, CommandResult::Ok);
}

// A refusal still counts as Ok, because the exchange itself worked and the verdict is in the
// status byte. A wrong address, function or sub-code ends as BadHeader, while a damaged or shifted
// answer ends as BadAnswer.
const FaultCase kAnsweredAtOnce[] = {
    {"BadCrcOnSettingsRead", 0x03, FaultKind::BadCrc, 0, CommandResult::BadAnswer},
    {"WrongAddressOnStatus", 0x04, FaultKind::WrongAddress, 0, CommandResult::BadHeader},
    {"WrongFunctionOnSettingsRead", 0x03, FaultKind::WrongFunction, 0, CommandResult::BadHeader},
    {"WrongSubCodeOnEnterBootLoader", 0x15, FaultKind::WrongSubCode, 0, CommandResult::BadHeader},
    {"RefusalOnCanReset", 0x17, FaultKind::RefusalStatus, 7, CommandResult::Ok, 7},
    {"RefusalOnSettingsWriteDefaultsToOne", 0x10, FaultKind::RefusalStatus, 0, CommandResult::Ok, 1},
    {"RefusalOnEnterBootLoader", 0x15, FaultKind::RefusalStatus, 3, CommandResult::Ok, 3},
    {"ExtraBytesAfterIdentification", 0x2B, FaultKind::ExtraBytes, 5, CommandResult::Ok},
    {"LateAnswerWithinTheTimeOut", 0x2B, FaultKind::LateAnswer, 200, CommandResult::Ok},
    {"NoiseBeforeSettingsAnswer", 0x03, FaultKind::NoiseBefore, 0, CommandResult::BadAnswer},
    {"OneNoiseByteShiftsTheAnswer", 0x03, FaultKind::NoiseBefore, 1, CommandResult::BadAnswer},
    // The line goes as a pulled adapter's does: the port is lost at once.
    {"HangUp", 0x2B, FaultKind::HangUp, 0, CommandResult::PortLost},
};

INSTANTIATE_TEST_SUITE_P(Sim, FaultKinds, ::testing::ValuesIn(kAnsweredAtOnce),
                         [](const auto& info) { return std::string(info.param.name); });

// These make the host wait for its full 3000 ms identification time-out.
const FaultCase kWaitForTheTimeOut[] = {
    {"Silence", 0x2B, FaultKind::Silence, 0, CommandResult::NoAnswer},
    {"ShortAnswer", 0x2B, FaultKind::ShortAnswer, 0, CommandResult::BadAnswer},
    {"ShortAnswerOfAllButTwoBytes", 0x2B, FaultKind::ShortAnswer, 6, CommandResult::BadAnswer},
    {"LateAnswerBeyondTheTimeOut", 0x2B, FaultKind::LateAnswer, 3300, CommandResult::NoAnswer},
};

// The separate prefix keeps these slow cases apart, so a test filter can select or leave them out.
INSTANTIATE_TEST_SUITE_P(WaitsForTimeOut, FaultKinds, ::testing::ValuesIn(kWaitForTheTimeOut),
                         [](const auto& info) { return std::string(info.param.name); });

using FaultOccurrences = DeviceOnPort;

TEST_F(FaultOccurrences, SkipLetsRequestsPassThenCountLimitsTheHits)
{
    // The fields are function code, sub-code (-1 for any), kind, skip, count and param. With skip
    // 1 and count 2, request 1 passes, requests 2 and 3 are hit, and 4 and 5 pass again.
    device.InjectFault({0x03, -1, FaultKind::BadCrc, 1, 2, 0});
    std::vector<CommandResult> results;
    for (int i = 0; i < 5; ++i)
        results.push_back(Exchange(port, 0x03).result);
    using R = CommandResult;
    EXPECT_EQ(results, (std::vector<R>{R::Ok, R::BadAnswer, R::BadAnswer, R::Ok, R::Ok}));
}

TEST_F(FaultOccurrences, CountZeroHitsEveryRequestUntilCleared)
{
    // A count of 0 means no limit, so the fault stays until ClearFaults. It remains bound to its
    // function code, which is why the settings read in between succeeds.
    device.InjectFault({0x04, -1, FaultKind::WrongAddress, 0, 0, 0});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Exchange(port, 0x04).result, CommandResult::BadHeader);
    EXPECT_EQ(Exchange(port, 0x03).result, CommandResult::Ok);
    device.ClearFaults();
    EXPECT_EQ(Exchange(port, 0x04).result, CommandResult::Ok);
}

TEST_F(FaultOccurrences, SubCodeNarrowsAFlashFault)
{
    device.WithModel([](sim::RepeaterModel& m) { m.SetRunning(sim::Firmware::Boot); });
    // The fault waits for sub-code 0x30, the erase step. Prepare shares function code 0x15 but
    // must pass without using up the single hit.
    device.InjectFault({0x15, 0x30, FaultKind::WrongSubCode, 0, 1, 0});
    FlashReply reply;
    EXPECT_EQ(PrepareFlashUpdate(port, reply), CommandResult::Ok);
    EXPECT_EQ(EraseFlash(port, 16388, reply), CommandResult::BadHeader);
}

// A refused request is not carried out, unlike a request whose answer is
// merely damaged on the way back.
TEST_F(FaultOccurrences, RefusedRequestsChangeNothing)
{
    // The value 0x10 plays two roles here: in this fault it is the sub-code of EnterBootLoader, in
    // the next one the function code of the settings write.
    device.InjectFault({0x15, 0x10, FaultKind::RefusalStatus, 0, 1, 0});
    device.InjectFault({0x10, -1, FaultKind::RefusalStatus, 0, 1, 0});
    SettingsBlock changed = DefaultsSettingsBlock();
    changed[0] = 0x80;
    // Starts at 0 so that the non-zero status expected below can only come from the answer.
    uint8_t status = 0;
    ASSERT_EQ(WriteSettings(port, changed, status), CommandResult::Ok);
    EXPECT_NE(status, 0);
    EXPECT_EQ(device.WithModel([](sim::RepeaterModel& m) { return m.Settings(); }), DefaultsSettingsBlock());

    // A param of 0 does not send a status of 0, which would mean success; the device answers 1
    // instead.
    EXPECT_EQ(Exchange(port, 0x15).status, 1);
    DeviceIdentity identity;
    ASSERT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
    EXPECT_EQ(identity.firmwareKind, kFirmwareApplication);
}

TEST_F(FaultOccurrences, DamagedAnswerStillMeansTheDeviceActed)
{
    device.InjectFault({0x15, 0x10, FaultKind::BadCrc, 0, 1, 0});
    EXPECT_EQ(Exchange(port, 0x15).result, CommandResult::BadAnswer);
    // The host saw only a bad answer, yet the restart took place. A caller that gets BadAnswer
    // therefore cannot assume that its command was not carried out.
    EXPECT_TRUE(Runs(sim::Firmware::Boot));
}

// A settings read that arrives sound but says something other than what the
// device holds: only comparing the content shows it.
TEST_F(FaultOccurrences, AlteredDataInvertsOneDataByteOfASoundAnswer)
{
    SettingsBlock held = DefaultsSettingsBlock();
    held[5] = 0x5A;
    device.WithModel([&](sim::RepeaterModel& m) { m.SetSettings(held); });
    struct Case {
        uint32_t param;
        size_t inverted;
    };
    // The param picks the byte to invert and is held to the last one: 27 gives byte 27, and so do
    // 28 and 1000.
    const Case cases[] = {{0, 0}, {5, 5}, {27, 27}, {28, 27}, {1000, 27}};
    for (const Case& c : cases) {
        // Each fault has a count of 1 and is spent by the first read below, so nothing carries
        // over into the next round.
        device.InjectFault({0x03, -1, FaultKind::AlteredData, 0, 1, c.param});
        SettingsBlock read{};
        ASSERT_EQ(ReadSettings(port, read), CommandResult::Ok) << c.param;
        SettingsBlock expected = held;
        // Inverting flips all eight bits: byte 5, held as 0x5A, arrives as 0xA5.
        expected[c.inverted] ^= 0xFF;
        EXPECT_EQ(read, expected) << c.param;
        // Only the answer is altered; the settings in the device must stay as they were.
        EXPECT_EQ(device.WithModel([](sim::RepeaterModel& m) { return m.Settings(); }), held) << c.param;
        ASSERT_EQ(ReadSettings(port, read), CommandResult::Ok);
        EXPECT_EQ(read, held) << "one occurrence only, " << c.param;
    }
}

TEST_F(FaultOccurrences, HungUpLineCannotBeOpenedAgain)
{
    device.InjectFault({0x2B, -1, FaultKind::HangUp, 0, 1, 0});
    const uint8_t identify[] = {0x01, 0x2B, 0x40, 0x3F};
    port.WritePort(identify, sizeof identify);
    // The device handles the request on its own time, so the test has to wait for the hang-up
    // instead of checking at once.
    ASSERT_TRUE(testsupport::Eventually([&] { return device.HungUp(); }));
    // Closing first makes sure that the failure to open comes from the dead line and not from a
    // port still held open.
    port.ClosePort();
    EXPECT_FALSE(port.OpenPort(device.PortPath(), 115200));
}

} // namespace
