// Every request the program sends is pinned here byte for byte, sent through
// the real command routine and the real port, and its answer decoded.
#include <gtest/gtest.h>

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

// One command with its exact bytes in both directions. The send function calls the real routine
// and flattens its output parameters into data, so a single test body can compare commands with
// quite different outputs.
struct VectorCase {
    std::string name;
    std::function<CommandResult(CSerialPort&, Bytes& data)> send;
    Bytes request;
    Bytes answer;
    Bytes data; // what the routine hands back on CommandResult::Ok
};

// Has to stay in the same namespace as VectorCase for GoogleTest to find it; failures then show
// the row's name instead of a byte dump.
void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }

// Puts the echoed sub-code first and the status second, the order in which the answer carries
// them.
Bytes Flash(const FlashReply& r) { return {r.echoCode, r.replyStatus}; }

// Most requests are written out with their CRC bytes instead of going through MakeFrame, so that a
// mistake shared by the frame helper and the program cannot cancel out. A changed literal here
// means a changed protocol on the wire.
std::vector<VectorCase> Cases()
{
    // The request is 32 bytes long: address and function, six unset bit-rate words as 24 zeros,
    // the default config word 0x5890C9F4 with its high byte first, and the CRC.
    Bytes defaults{0x01, 0x10};
    defaults.insert(defaults.end(), 24, 0x00);
    defaults.insert(defaults.end(), {0x58, 0x90, 0xC9, 0xF4, 0xBB, 0x99});

    return {
        {"Identification",
         [](CSerialPort& p, Bytes& d) {
             DeviceIdentity id;
             const CommandResult r = ReadIdentification(p, id);
             d = {id.versionMajor, id.versionMinor, id.productCode, id.firmwareKind};
             return r;
         },
         {0x01, 0x2B, 0x40, 0x3F}, MakeFrame(0x2B, {0x02, 0x05, 0xC1, 0xA1}), {0x02, 0x05, 0xC1, 0xA1}},
        {"ReadSettings",
         [](CSerialPort& p, Bytes& d) {
             SettingsBlock b{};
             const CommandResult r = ReadSettings(p, b);
             d.assign(b.begin(), b.end());
             return r;
         },
         {0x01, 0x03, 0x40, 0x21}, MakeFrame(0x03, Bytes(28, 0x5A)), Bytes(28, 0x5A)},
        {"WriteDefaults",
         [](CSerialPort& p, Bytes& d) {
             // Starts at a value the scripted answer does not contain, so a routine that returns
             // Ok without storing the status fails the data comparison.
             uint8_t status = 0xEE;
             const CommandResult r = WriteSettings(p, DefaultsSettingsBlock(), status);
             d = {status};
             return r;
         },
         defaults, MakeFrame(0x10, {0x01}), {0x01}},
        {"Status",
         [](CSerialPort& p, Bytes& d) {
             StatusData s{};
             const CommandResult r = ReadStatusCounters(p, s);
             d.assign(s.begin(), s.end());
             return r;
         },
         {0x01, 0x04, 0x01, 0xE3}, MakeFrame(0x04, Bytes(96, 0x11)), Bytes(96, 0x11)},
        {"ResetCan",
         [](CSerialPort& p, Bytes& d) {
             // The start value matters most here: the expected status is 0x00, which a variable
             // initialised to zero would match even if nothing were stored.
             uint8_t status = 0xEE;
             const CommandResult r = ResetCan(p, status);
             d = {status};
             return r;
         },
         {0x01, 0x17, 0x40, 0x2E}, MakeFrame(0x17, {0x00}), {0x00}},
        {"EnterBootLoader",
         [](CSerialPort& p, Bytes& d) {
             FlashReply f;
             const CommandResult r = EnterBootLoader(p, f);
             d = Flash(f);
             return r;
         },
         {0x01, 0x15, 0x10, 0x2F, 0x5C}, MakeFrame(0x15, {0x10, 0x00}), {0x10, 0x00}},
        {"PrepareFlashUpdate",
         [](CSerialPort& p, Bytes& d) {
             FlashReply f;
             const CommandResult r = PrepareFlashUpdate(p, f);
             d = Flash(f);
             return r;
         },
         {0x01, 0x15, 0x20, 0x2F, 0x48}, MakeFrame(0x15, {0x20, 0x00}), {0x20, 0x00}},
        {"EraseLargestImage",
         [](CSerialPort& p, Bytes& d) {
             FlashReply f;
             // The length goes out as four bytes, high byte first: 239616 is 0x0003A800, hence 00
             // 03 A8 00 after the sub-code.
             const CommandResult r = EraseFlash(p, 239616, f);
             d = Flash(f);
             return r;
         },
         {0x01, 0x15, 0x30, 0x00, 0x03, 0xA8, 0x00, 0xC6, 0xC1}, {0x01, 0x15, 0x30, 0x00, 0x04, 0x1C}, {0x30, 0x00}},
        {"EraseRefusedStillOk",
         [](CSerialPort& p, Bytes& d) {
             FlashReply f;
             // The device answers with status 0x01 and the call still returns Ok, because
             // CommandResult tells only whether the exchange worked. Callers must check
             // replyStatus as well before they go on to the next flash step.
             const CommandResult r = EraseFlash(p, 239616, f);
             d = Flash(f);
             return r;
         },
         {0x01, 0x15, 0x30, 0x00, 0x03, 0xA8, 0x00, 0xC6, 0xC1}, {0x01, 0x15, 0x30, 0x01, 0xC5, 0xDC}, {0x30, 0x01}},
        {"SendFlashPacket",
         [](CSerialPort& p, Bytes& d) {
             FlashReply f;
             const uint8_t bytes[] = {0x00, 0x00, 0x01, 0x20};
             // After the sub-code come the packet index 0, the length 4 and then the bytes in the
             // order given.
             const CommandResult r = SendFlashPacket(p, 0, 4, bytes, f);
             d = Flash(f);
             return r;
         },
         {0x01, 0x15, 0x40, 0x00, 0x04, 0x00, 0x00, 0x01, 0x20, 0x76, 0x1F}, MakeFrame(0x15, {0x40, 0x00}),
         {0x40, 0x00}},
        {"WriteFlashBlock",
         [](CSerialPort& p, Bytes& d) {
             FlashReply f;
             // Address, length 1024 as 04 00 and block CRC 0x1234 as 12 34 go high byte first.
             // Only the CRC that closes the frame goes low byte first, so the two CRCs in this
             // request have opposite byte orders.
             const CommandResult r = WriteFlashBlock(p, 0x08004000, 1024, 0x1234, f);
             d = Flash(f);
             return r;
         },
         {0x01, 0x15, 0x50, 0x08, 0x00, 0x40, 0x00, 0x04, 0x00, 0x12, 0x34, 0xEC, 0xBF}, MakeFrame(0x15, {0x50, 0x00}),
         {0x50, 0x00}},
        {"FinishAndRunApp",
         [](CSerialPort& p, Bytes& d) {
             FlashReply f;
             // 16388 is 0x4004, so the length bytes are 00 00 40 04, followed by the image CRC
             // with its high byte first.
             const CommandResult r = FinishAndRunApp(p, 16388, 0xBEEF, f);
             d = Flash(f);
             return r;
         },
         MakeFrame(0x15, {0xF0, 0x00, 0x00, 0x40, 0x04, 0xBE, 0xEF}), MakeFrame(0x15, {0xF0, 0x00}), {0xF0, 0x00}},
    };
}

class CommandVectors : public ::testing::TestWithParam<VectorCase> {};

} // namespace

TEST_P(CommandVectors, SendsTheExactRequestAndHandsBackTheAnswerData)
{
    const VectorCase& c = GetParam();
    PtyPeer peer;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(peer.Path(), 115200));
    // The request's size tells the peer how much to collect before it answers. If a routine sent
    // fewer bytes, the answer would not be triggered and the Ok check below would fail first.
    peer.AnswerNextRequest(c.request.size(), c.answer);
    Bytes data;
    EXPECT_EQ(c.send(port, data), CommandResult::Ok);
    EXPECT_EQ(peer.TakeRequest(), c.request);
    EXPECT_EQ(data, c.data);
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(AllCommands, CommandVectors, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<VectorCase>& info) { return info.param.name; });
