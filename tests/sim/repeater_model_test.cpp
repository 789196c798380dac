// The device model without a line: how it frames requests and how faults
// shape its answers.
#include <gtest/gtest.h>

#include "link/crc16_modbus.h"
#include "link/frame.h"
#include "sim/answer_faults.h"
#include "sim/repeater_model.h"

namespace {

using sim::FaultKind;

// The first bytes of a request and what RequestLength must say: the length of the whole frame, 0
// while more bytes are needed to tell, or -1 if they cannot begin a request to this device.
struct LengthCase {
    const char* name;
    std::vector<uint8_t> head;
    int expected;
};

// Address, function code and a two-byte CRC make the 4 of the plain requests. A 0x40 packet has
// its data length in the fifth byte and adds 7 bytes around it: 4 gives 11 and 0x20 gives 39,
// while 0x21 is over the limit. The fourth byte has no say in the length, as 0x1F shows.
const LengthCase kLengths[] = {
    {"NothingYet", {}, 0},
    {"AddressOnly", {0x01}, 0},
    {"ForeignAddress", {0x02}, -1},
    {"Identification", {0x01, 0x2B}, 4},
    {"ReadSettings", {0x01, 0x03}, 4},
    {"StatusCounters", {0x01, 0x04}, 4},
    {"ResetCan", {0x01, 0x17}, 4},
    {"WriteSettings", {0x01, 0x10}, 32},
    {"UnknownFunction", {0x01, 0x05}, -1},
    {"FlashWithoutSubCode", {0x01, 0x15}, 0},
    {"EnterBootLoader", {0x01, 0x15, 0x10}, 5},
    {"Prepare", {0x01, 0x15, 0x20}, 5},
    {"Erase", {0x01, 0x15, 0x30}, 9},
    {"PacketWithoutLength", {0x01, 0x15, 0x40, 0x00}, 0},
    {"PacketOfFour", {0x01, 0x15, 0x40, 0x00, 0x04}, 11},
    {"PacketOfThirtyTwo", {0x01, 0x15, 0x40, 0x1F, 0x20}, 39},
    {"PacketTooLong", {0x01, 0x15, 0x40, 0x00, 0x21}, -1},
    {"WriteBlock", {0x01, 0x15, 0x50}, 13},
    {"Finish", {0x01, 0x15, 0xF0}, 11},
    {"UnknownSubCode", {0x01, 0x15, 0x11}, -1},
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class RequestLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(RequestLength, IsKnownFromTheFirstBytes)
{
    const LengthCase& c = GetParam();
    // For the empty head data() may be null, so the size has to be looked at before any byte is.
    EXPECT_EQ(sim::RepeaterModel::RequestLength(c.head.data(), c.head.size()), c.expected);
}

// googletest takes only letters, digits and underscores in these names, and each must be unique
// within the suite, so keep that in mind when adding a case.
INSTANTIATE_TEST_SUITE_P(Model, RequestLength, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

// The sub code of a 0x15 command has no parameter of its own; it goes in as the first byte of the
// payload.
std::vector<uint8_t> Request(uint8_t functionCode, std::vector<uint8_t> payload = {})
{
    return MakeFrame(functionCode, payload);
}

// The first byte serves as a marker: a test finds it again in Settings()[0] if the model carried
// out the write.
std::vector<uint8_t> WriteSettingsRequest(uint8_t firstByte)
{
    SettingsBlock block = DefaultsSettingsBlock();
    block[0] = firstByte;
    return Request(0x10, {block.begin(), block.end()});
}

struct ShapeCase {
    const char* name;
    FaultKind kind;
    uint32_t param;
    size_t length; // of the answer to WriteSettings, normally 5
    bool crcSound;
    bool carriedOut;
};

// Only the faults that stand for a request lost on the way in, or refused,
// keep the device from acting; the rest damage the answer on its way out.
const ShapeCase kShapes[] = {
    {"Silence", FaultKind::Silence, 0, 0, false, false},
    {"HangUp", FaultKind::HangUp, 0, 0, false, false},
    {"RefusalStatus", FaultKind::RefusalStatus, 9, 5, true, false},
    {"ShortAnswerCutsOneByDefault", FaultKind::ShortAnswer, 0, 4, false, true},
    {"ShortAnswerCutsParam", FaultKind::ShortAnswer, 3, 2, false, true},
    {"BadCrc", FaultKind::BadCrc, 0, 5, false, true},
    {"WrongAddress", FaultKind::WrongAddress, 0, 5, true, true},
    {"WrongFunction", FaultKind::WrongFunction, 0, 5, true, true},
    {"ExtraBytesThreeByDefault", FaultKind::ExtraBytes, 0, 8, true, true},
    {"LateAnswer", FaultKind::LateAnswer, 250, 5, true, true},
    {"NoiseBeforeParamBytes", FaultKind::NoiseBefore, 2, 7, false, true},
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class FaultShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FaultShape, ShapesTheAnswerAndDecidesWhetherTheDeviceActs)
{
    const ShapeCase& c = GetParam();
    sim::RepeaterModel model;
    // In the struct skip comes before count, the reverse of the rule text. Here 0, 1 means skip
    // none and strike once.
    model.AddFault({0x10, -1, c.kind, 0, 1, c.param});
    const sim::Reply reply = model.Handle(WriteSettingsRequest(0x80));

    EXPECT_EQ(reply.bytes.size(), c.length);
    EXPECT_EQ(reply.hangUp, c.kind == FaultKind::HangUp);
    EXPECT_EQ(reply.delayMs, c.kind == FaultKind::LateAnswer ? c.param : 0u);
    // Only the first five bytes are checked, the length of the normal answer. Extra bytes
    // therefore leave the CRC sound, whereas two bytes of noise shift the answer and spoil it.
    // Shorter answers hold too few bytes to check.
    if (c.length >= 5) {
        EXPECT_EQ(FrameCrcMatches(reply.bytes.data(), 5), c.crcSound);
    }
    EXPECT_EQ(model.Settings()[0] == 0x80, c.carriedOut);
    if (c.kind == FaultKind::RefusalStatus) {
        EXPECT_EQ(reply.bytes[2], c.param);
    }
}

INSTANTIATE_TEST_SUITE_P(Model, FaultShape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaultRules, FirstDueRuleWinsAndEachCountsItsOwnMatches)
{
    sim::RepeaterModel model;
    // On the first request both rules match: this one is due, and the other uses up its skip of 1
    // although it did not win. On the second this one is spent and the other strikes. On the third
    // both are spent, and the true address 0x01 returns.
    model.AddFault({0x2B, -1, FaultKind::BadCrc, 0, 1, 0});
    model.AddFault({0x2B, -1, FaultKind::WrongAddress, 1, 1, 0});
    const sim::Reply first = model.Handle(Request(0x2B));
    const sim::Reply second = model.Handle(Request(0x2B));
    const sim::Reply third = model.Handle(Request(0x2B));
    EXPECT_FALSE(FrameCrcMatches(first.bytes.data(), 8));
    // The CRC is sound over the changed address, so a host can notice this fault only by looking
    // at the address itself.
    EXPECT_TRUE(FrameCrcMatches(second.bytes.data(), 8));
    EXPECT_EQ(second.bytes[0], 0x02);
    EXPECT_EQ(third.bytes[0], 0x01);
}

TEST(FaultRules, SubCodeIsIgnoredOutsideFlashCommands)
{
    sim::RepeaterModel model;
    // An identification request carries no sub code, so a rule that insisted on 0x40 would never
    // strike.
    model.AddFault({0x2B, 0x40, FaultKind::Silence, 0, 1, 0});
    EXPECT_TRUE(model.Handle(Request(0x2B)).bytes.empty());
}

TEST(FaultRules, WrongSubCodeChangesTheEcho)
{
    sim::RepeaterModel model;
    model.AddFault({0x15, 0x10, FaultKind::WrongSubCode, 0, 1, 0});
    const sim::Reply reply = model.Handle(Request(0x15, {0x10}));
    ASSERT_EQ(reply.bytes.size(), 6u);
    // Byte 2 of a flash answer repeats the sub code of the request. The CRC still matches, so the
    // echo is the only thing wrong.
    EXPECT_NE(reply.bytes[2], 0x10);
    EXPECT_TRUE(FrameCrcMatches(reply.bytes.data(), 6));
}

// Byte 2 of any other answer is data: changed and resealed it would be a
// sound answer with other settings, counters or version, which no host can
// tell from the real one.
TEST(FaultRules, WrongSubCodeLeavesAnswersWithoutOneAlone)
{
    for (const uint8_t functionCode : {0x2B, 0x03, 0x04, 0x17}) {
        // Both models are new in each pass and get the same single request, so a difference in the
        // bytes could come only from the rule.
        sim::RepeaterModel plain;
        sim::RepeaterModel faulty;
        faulty.AddFault({functionCode, -1, FaultKind::WrongSubCode, 0, 0, 0});
        EXPECT_EQ(faulty.Handle(Request(functionCode)).bytes, plain.Handle(Request(functionCode)).bytes)
            << int{functionCode};
    }
    // An answer to WriteSettings has its status in byte 2, so it must come through unchanged as
    // well.
    sim::RepeaterModel plain;
    sim::RepeaterModel faulty;
    faulty.AddFault({0x10, -1, FaultKind::WrongSubCode, 0, 0, 0});
    EXPECT_EQ(faulty.Handle(WriteSettingsRequest(0x80)).bytes, plain.Handle(WriteSettingsRequest(0x80)).bytes);
}

TEST(Restart, EnterBootLoaderAnnouncesTheRestartAndFinishingItSwitches)
{
    sim::DeviceConfig config;
    config.restartMs = 123;
    sim::RepeaterModel model(config);
    // Handle only announces the restart and its duration. The model stays in the application until
    // its caller reports the end with FinishRestart.
    const sim::Reply reply = model.Handle(Request(0x15, {0x10}));
    ASSERT_TRUE(reply.restartInto.has_value());
    EXPECT_EQ(*reply.restartInto, sim::Firmware::Boot);
    EXPECT_EQ(reply.restartMs, 123u);
    EXPECT_EQ(model.Running(), sim::Firmware::Application);
    model.FinishRestart(sim::Firmware::Boot);
    EXPECT_EQ(model.Running(), sim::Firmware::Boot);
}

TEST(Restart, ForgetsTheBootLoaderSession)
{
    sim::DeviceConfig config;
    config.startIn = sim::Firmware::Boot;
    sim::RepeaterModel model(config);
    // These two answers are not looked at; Erased() below shows that both steps were taken.
    model.Handle(Request(0x15, {0x20}));
    model.Handle(Request(0x15, {0x30, 0x00, 0x00, 0x40, 0x04}));
    EXPECT_TRUE(model.Erased());
    // The boot loader restarts into itself here, so it is the restart that clears the session and
    // not a change of firmware.
    model.FinishRestart(sim::Firmware::Boot);
    EXPECT_FALSE(model.Erased());
}

} // namespace
