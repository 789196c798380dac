// How answers are judged: nothing, short, CRC, header, in that order, and
// arguments refused before anything reaches the line.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "link/flash_commands.h"
#include "link/identification.h"
#include "link/protocol.h"
#include "link/serial_port.h"
#include "link/settings_commands.h"
#include "link/status_commands.h"
#include "support/pty_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so setting the system time during a wait does no harm. The cast cuts off
// fractions: 2999.9 ms counts as 2999 and fails a check for at least 3000.
long MsSince(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Seeds the identity with 9s, which differ from the product code in the answers, so a routine that
// writes its output before judging the answer is caught in each failing case.
CommandResult Identify(CSerialPort& port)
{
    DeviceIdentity id{9, 9, 9, 9};
    const CommandResult result = ReadIdentification(port, id);
    if (result != CommandResult::Ok) {
        // On failure the caller's values stay as they were.
        EXPECT_EQ(id.productCode, 9);
    }
    return result;
}

CommandResult Status(CSerialPort& port)
{
    StatusData data{};
    return ReadStatusCounters(port, data);
}

CommandResult Read(CSerialPort& port)
{
    SettingsBlock block{};
    return ReadSettings(port, block);
}

// Length 16388 lies inside the accepted range, so the request really goes out: address, function,
// sub-code, four length bytes and two CRC bytes make the 9 that the table expects.
CommandResult Erase(CSerialPort& port)
{
    FlashReply reply;
    return EraseFlash(port, 16388, reply);
}

// Flips one bit in the CRC's second byte and leaves the header and data alone, so only the CRC
// rule can reject the result. The frame must not be empty.
Bytes WithBrokenCrc(Bytes frame)
{
    frame.back() ^= 0x01;
    return frame;
}

Bytes Appended(Bytes frame, const Bytes& extra)
{
    frame.insert(frame.end(), extra.begin(), extra.end());
    return frame;
}

// One scripted exchange. requestLength has to match what send writes, because the peer is told to
// answer after a request of that size.
struct JudgeCase {
    std::string name;
    std::function<CommandResult(CSerialPort&)> send;
    size_t requestLength;
    Bytes answer;
    CommandResult result;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// JudgeCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

// The order of the rules shows in pairs of rows: a foreign function with a sound CRC is BadHeader,
// the same frame with a broken CRC is BadAnswer, so the CRC is judged first. The erase row has a
// sound CRC and the right function but echoes sub-code 0x20 instead of 0x30, which shows that the
// echo counts as part of the header.
std::vector<JudgeCase> JudgeCases()
{
    const Bytes ident = MakeFrame(0x2B, {0x01, 0x02, 0xC1, 0xA1});
    return {
        {"SoundIdentification", Identify, 4, ident, CommandResult::Ok},
        {"BrokenLastByte", Identify, 4, WithBrokenCrc(ident), CommandResult::BadAnswer},
        {"ForeignFunctionSoundCrc", Identify, 4, MakeFrame(0x2C, {0x01, 0x02, 0xC1, 0xA1}), CommandResult::BadHeader},
        {"ForeignFunctionBrokenCrc", Identify, 4, WithBrokenCrc(MakeFrame(0x2C, {0x01, 0x02, 0xC1, 0xA1})),
         CommandResult::BadAnswer},
        {"ForeignAddress", Identify, 4,
         [&] {
             // Changing the address spoils the CRC, so the frame is sealed again; otherwise this
             // row would end as BadAnswer and say nothing about the address.
             Bytes f = ident;
             f[0] = 0x02;
             return Resealed(f);
         }(),
         CommandResult::BadHeader},
        {"ExtraBytesIgnored", Identify, 4, Appended(ident, {0xDE, 0xAD, 0xBE}), CommandResult::Ok},
        {"StatusFromReadCommand", Status, 4, MakeFrame(0x03, Bytes(96, 0)), CommandResult::BadHeader},
        {"StatusWithTrailingBytes", Status, 4, Appended(MakeFrame(0x04, Bytes(96, 1)), {0x01, 0x02}),
         CommandResult::Ok},
        {"ReadAnsweredAsWrite", Read, 4, MakeFrame(0x10, Bytes(28, 0)), CommandResult::BadHeader},
        {"ReadCorruptAndForeign", Read, 4, WithBrokenCrc(MakeFrame(0x10, Bytes(28, 0))), CommandResult::BadAnswer},
        {"EraseEchoOfOtherSubCode", Erase, 9, {0x01, 0x15, 0x20, 0x00, 0x09, 0xDC}, CommandResult::BadHeader},
    };
}

class AnswerJudging : public ::testing::TestWithParam<JudgeCase> {};

} // namespace

TEST_P(AnswerJudging, GivesTheResultOfTheFirstRuleThatApplies)
{
    const JudgeCase& c = GetParam();
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(peer.Path(), 115200));
    // The answer is scripted before sending, because the command routine does not return until it
    // has judged an answer or timed out.
    peer.AnswerNextRequest(c.requestLength, c.answer);
    // That a full-length answer is judged at once, never after the time-out,
    // is held on the scripted line's clock, where a loaded machine cannot
    // blur it.
    EXPECT_EQ(c.send(port), c.result);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which is why the rows are named without spaces.
INSTANTIATE_TEST_SUITE_P(Answers, AnswerJudging, ::testing::ValuesIn(JudgeCases()),
                         [](const ::testing::TestParamInfo<JudgeCase>& info) { return info.param.name; });

TEST(ArgumentChecks, OutOfRangeArgumentsAreRefusedWithoutTraffic)
{
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(peer.Path(), 115200));
    // Longer than the largest length tried, 33, so the array would cover the read even if the
    // length check let that packet through.
    const uint8_t bytes[40] = {};
    FlashReply reply;
    struct Case {
        std::string name;
        std::function<CommandResult()> send;
    };
    // The refused values sit right at the limits. Image length 239617 is one more than the largest
    // that is sent, and block address 0x08003FFF is one below the first one used. The last row
    // ends at 0x0803EFFF - 1023 + 1024 = 0x0803F000, one past the highest end accepted.
    const Case cases[] = {
        {"erase 16384", [&] { return EraseFlash(port, 16384, reply); }},
        {"erase 239617", [&] { return EraseFlash(port, 239617, reply); }},
        {"finish 16384", [&] { return FinishAndRunApp(port, 16384, 0, reply); }},
        {"finish 239617", [&] { return FinishAndRunApp(port, 239617, 0, reply); }},
        {"packet index 32", [&] { return SendFlashPacket(port, 32, 4, bytes, reply); }},
        {"packet length 0", [&] { return SendFlashPacket(port, 0, 0, bytes, reply); }},
        {"packet length 1", [&] { return SendFlashPacket(port, 0, 1, bytes, reply); }},
        {"packet length 33", [&] { return SendFlashPacket(port, 0, 33, bytes, reply); }},
        {"block length 1", [&] { return WriteFlashBlock(port, 0x08004000, 1, 0, reply); }},
        {"block length 1025", [&] { return WriteFlashBlock(port, 0x08004000, 1025, 0, reply); }},
        {"block below the application", [&] { return WriteFlashBlock(port, 0x08003FFF, 4, 0, reply); }},
        {"block one past the end", [&] { return WriteFlashBlock(port, 0x0803EFFF - 1023, 1024, 0, reply); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.send(), CommandResult::BadArgument) << c.name;
    // One look at the line after the loop covers all the rows, since a byte sent by an earlier one
    // would still be waiting here.
    EXPECT_TRUE(peer.Read(1, 100).empty()) << "a refused command reached the line";
}

TEST(ArgumentChecks, ABlockEndingExactlyAtTheLimitIsSent)
{
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(peer.Path(), 115200));
    peer.AnswerNextRequest(13, MakeFrame(0x15, {0x50, 0x00}));
    FlashReply reply;
    // The end is start plus length, here exactly 0x0803EFFF. With the row one past the end above,
    // this fixes the limit to the byte.
    EXPECT_EQ(WriteFlashBlock(port, 0x0803EFFF - 1024, 1024, 0, reply), CommandResult::Ok);
    EXPECT_EQ(peer.TakeRequest().size(), 13u);
}

// The exchange itself bounds the payload: whatever a caller passes, the
// request never outgrows one frame buffer.
TEST(ArgumentChecks, APayloadBeyondOneFrameIsRefusedWithoutTraffic)
{
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(peer.Path(), kLinkBitRate));
    // A payload of this size fills the frame buffer completely when the command has no sub-code.
    // EraseFlash puts its sub-code in front, so the same payload is one byte too long there.
    const Bytes longest(kMaxFramePayload, 0x5A);
    const Bytes tooLong(kMaxFramePayload + 1, 0x5A);
    EXPECT_EQ(RunTransaction(port, Command::WriteSettings, tooLong).result, CommandResult::BadArgument);
    EXPECT_EQ(RunTransaction(port, Command::EraseFlash, longest).result, CommandResult::BadArgument)
        << "the sub-code takes one of the bytes";
    EXPECT_TRUE(peer.Read(1, 100).empty()) << "a refused payload reached the line";

    peer.AnswerNextRequest(kFrameBufferSize, MakeFrame(0x10, {0x00}));
    EXPECT_EQ(RunTransaction(port, Command::WriteSettings, longest).result, CommandResult::Ok);
    EXPECT_EQ(peer.TakeRequest().size(), kFrameBufferSize);
}

// The waits below are the real time-outs; they run in parallel under ctest.
TEST(AnswerTimeOuts, SilenceGivesNoAnswerAfterTheIdentificationTimeOut)
{
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(peer.Path(), 115200));
    const auto start = Clock::now();
    EXPECT_EQ(Identify(port), CommandResult::NoAnswer);
    // Only a lower bound is checked, as a busy machine may stretch the wait but must not be able
    // to shorten it.
    EXPECT_GE(MsSince(start), 3000);
}

TEST(AnswerTimeOuts, ASevenByteIdentificationIsABadAnswerAfterTheTimeOut)
{
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(peer.Path(), 115200));
    // Seven of the eight bytes arrive. The missing one could still come, so the wait runs to its
    // end, and the result is BadAnswer rather than NoAnswer because something was received.
    Bytes shortAnswer = MakeFrame(0x2B, {0x01, 0x02, 0xC1, 0xA1});
    shortAnswer.pop_back();
    peer.AnswerNextRequest(4, shortAnswer);
    const auto start = Clock::now();
    EXPECT_EQ(Identify(port), CommandResult::BadAnswer);
    EXPECT_GE(MsSince(start), 3000);
}
