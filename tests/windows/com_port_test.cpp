// CSerialPort's Windows back end on a real COM port with the virtual repeater
// behind it: under Wine, a dosdevices/comN link to the pseudo-terminal that
// orvalen-sim prints. ORVALEN_TEST_COM names the port (e.g. COM5); without it
// these tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>

#include "link/frame.h"
#include "link/identification.h"
#include "link/port_discovery.h"
#include "link/protocol.h"
#include "link/serial_port.h"
#include "link/settings_commands.h"
#include "link/status_commands.h"
#include "link/win32/port_claim_win32.h"
#include "link/win32/port_discovery_win32.h"
#include "link/win32/port_gone_win32.h"
#include "support/hang_bound.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kBitRate = 115200;

std::string TestComName()
{
    const char* name = std::getenv("ORVALEN_TEST_COM");
    return name ? name : "";
}

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class ComPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        name_ = TestComName();
        if (name_.empty())
            GTEST_SKIP() << "ORVALEN_TEST_COM names no COM port with orvalen-sim behind it";
        ASSERT_TRUE(port_.OpenPort(name_, kBitRate)) << name_;
    }

    void ExpectApplicationIdentity(CSerialPort& port)
    {
        DeviceIdentity identity;
        const CommandResult result = ReadIdentification(port, identity);
        EXPECT_EQ(ClassifyIdentity(result, identity), IdentityOutcome::Application) << "result " << ResultCode(result);
    }

    std::string name_;
    CSerialPort port_;
};

// How soon a whole answer ends the collection is held on the scripted line;
// here both paths must get it at all, and a hang fails.
TEST_F(ComPort, IdentificationIsAnsweredLongBeforeTheTimeOutOnBothPaths)
{
    for (const bool asOneCall : {false, true}) {
        const Clock::time_point start = Clock::now();
        const CommandAnswer answer = RunTransaction(port_, Command::ReadIdentification, {}, asOneCall);
        EXPECT_EQ(answer.result, CommandResult::Ok) << "as one call: " << asOneCall;
        EXPECT_EQ(answer.data[2], kProductCodeRepeater);
        EXPECT_LT(MillisecondsSince(start),
                  testsupport::HangBound(std::chrono::milliseconds(Command::ReadIdentification.timeoutMs)).count());
    }
}

TEST_F(ComPort, WrittenSettingsAreReadBack)
{
    SettingsBlock original{};
    ASSERT_EQ(ReadSettings(port_, original), CommandResult::Ok);

    SettingsBlock changed = DefaultsSettingsBlock();
    PutBigEndian32(changed.data(), 0x80123456); // User BPS 1 with its set flag
    PutBigEndian32(changed.data() + 20, 0x00ABCDEF);
    uint8_t status = 0xFF;
    ASSERT_EQ(WriteSettings(port_, changed, status), CommandResult::Ok);
    EXPECT_EQ(status, 0u);

    SettingsBlock readBack{};
    ASSERT_EQ(ReadSettings(port_, readBack), CommandResult::Ok);
    EXPECT_EQ(readBack, changed);
    EXPECT_EQ(WriteSettings(port_, original, status), CommandResult::Ok);
}

TEST_F(ComPort, StatusCountersArriveWhole)
{
    StatusData data{};
    EXPECT_EQ(ReadStatusCounters(port_, data), CommandResult::Ok);
}

// ReadPort must take only what is queued: a read that waited for the
// requested count would sit in the driver's 2000 ms read time-outs instead.
TEST_F(ComPort, ASilentLineEndsTheCollectionAtItsOwnTimeOut)
{
    uint8_t answer[16];
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(port_.ReadPortTimed(answer, sizeof answer, 8, 200), 0u);
    const long long elapsed = MillisecondsSince(start);
    EXPECT_GE(elapsed, 200);
    EXPECT_LT(elapsed, 1500);
}

// The pause waits on the driver's report of a received byte, not on the
// system timer: a silent line is one wait through the time-out, not a poll
// per timer tick (on Windows a tick is 15.6 ms, Wine's is 1 ms).
TEST_F(ComPort, APauseWaitsForTheDriverNotForTheTimer)
{
    uint8_t answer[16];
    const uint64_t before = port_.PollCount();
    EXPECT_EQ(port_.ReadPortTimed(answer, sizeof answer, 8, 300), 0u);
    EXPECT_LE(port_.PollCount() - before, 3u);

    const uint64_t beforeAnswer = port_.PollCount();
    ExpectApplicationIdentity(port_);
    EXPECT_LE(port_.PollCount() - beforeAnswer, 8u) << "at most a wake-up per byte of the answer";
}

// Wine's serial emulation reports nothing when the pseudo-terminal behind a
// COM port hangs up (the read finds an empty queue until the time-out), so
// the back end's reading of a removed adapter's errors is held here instead.
TEST(PortGone, TheErrorsOfARemovedAdapterAreALostPortAndTheOthersAreNot)
{
    for (const DWORD error : {ERROR_BAD_COMMAND, ERROR_ACCESS_DENIED, ERROR_DEVICE_REMOVED, ERROR_DEVICE_NOT_CONNECTED,
                              ERROR_OPERATION_ABORTED, ERROR_GEN_FAILURE, ERROR_FILE_NOT_FOUND, ERROR_INVALID_HANDLE})
        EXPECT_TRUE(PortGoneError(error)) << error;
    for (const DWORD error : {DWORD{ERROR_SUCCESS}, DWORD{ERROR_IO_PENDING}, DWORD{ERROR_SEM_TIMEOUT},
                              DWORD{ERROR_IO_INCOMPLETE}, DWORD{ERROR_INVALID_PARAMETER}, DWORD{ERROR_MORE_DATA}})
        EXPECT_FALSE(PortGoneError(error)) << error;
}

TEST_F(ComPort, AMissingPortFailsAndLeavesTheObjectUsable)
{
    EXPECT_FALSE(port_.OpenPort("COM250", kBitRate));
    EXPECT_FALSE(port_.IsOpen());
    EXPECT_EQ(port_.LastOpenError(), PortOpenError::NotFound);
    ASSERT_TRUE(port_.OpenPort(name_, kBitRate));
    ExpectApplicationIdentity(port_);
}

TEST_F(ComPort, APseudoTerminalBehindThePortHasNoLatencyTimer)
{
    EXPECT_EQ(port_.LastOpenInfo().latencyTimerMs, kLatencyTimerUnknown);
    EXPECT_EQ(port_.LastOpenInfo().latencyTimerPath, "");
}

TEST_F(ComPort, ReopeningWorksAndClosingTwiceIsHarmless)
{
    ASSERT_TRUE(port_.OpenPort(name_, kBitRate));
    ExpectApplicationIdentity(port_);
    port_.ClosePort();
    port_.ClosePort();
    EXPECT_FALSE(port_.IsOpen());
    const uint8_t byte = 0x01;
    EXPECT_EQ(port_.WritePort(&byte, 1), 0u);
    ASSERT_TRUE(port_.OpenPort(name_, kBitRate));
    ExpectApplicationIdentity(port_);
}

// Windows names no holder of a device and Wine lets a second opener share
// it; our own claim refuses the second and names the first.
TEST_F(ComPort, ASecondOpenerIsRefusedWithTheHolderNamedUntilTheFirstCloses)
{
    EXPECT_EQ(FindPortHolder(name_).pid, static_cast<long>(GetCurrentProcessId()));
    CSerialPort second;
    EXPECT_FALSE(second.OpenPort(name_, kBitRate));
    EXPECT_EQ(second.LastOpenError(), PortOpenError::Busy);
    EXPECT_EQ(second.LastOpenInfo().holderPid, static_cast<long>(GetCurrentProcessId()));
    EXPECT_EQ(second.LastOpenInfo().holderProgram, "link_tests_windows.exe");
    // The refused opener's own close gives up nothing of the first's.
    second.ClosePort();
    EXPECT_EQ(FindPortHolder(name_).pid, static_cast<long>(GetCurrentProcessId()));

    std::string lower = name_;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_FALSE(second.OpenPort(lower, kBitRate)) << "the same port in other letters";

    port_.ClosePort();
    EXPECT_EQ(FindPortHolder(name_).pid, 0);
    ASSERT_TRUE(second.OpenPort(name_, kBitRate));
    ExpectApplicationIdentity(second);
}

TEST(SystemPortList, TheRegistryListNamesTheTestPort)
{
    const std::string name = TestComName();
    if (name.empty())
        GTEST_SKIP() << "ORVALEN_TEST_COM names no COM port";
    EXPECT_EQ(EnumerateSerialPorts(nullptr), -1);

    uint32_t numbers[kMaxPortNumbers];
    const int count = EnumerateSerialPorts(numbers);
    ASSERT_GT(count, 0);
    const uint32_t wanted = static_cast<uint32_t>(std::strtoul(name.c_str() + 3, nullptr, 10));
    EXPECT_NE(std::find(numbers, numbers + count, wanted), numbers + count);

    const std::vector<std::string> ports = ListSystemSerialPorts();
    EXPECT_EQ(ports.size(), static_cast<size_t>(count));
    BuildPortNameList();
    EXPECT_EQ(g_portNames, ports);
    EXPECT_EQ(g_portCount, count);
}

} // namespace
