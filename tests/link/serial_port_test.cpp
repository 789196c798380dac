/*
 * Drives CSerialPort against real pseudo-terminals and checks how ports open and are refused, how
 * timed reads end, and how a hung-up line is told from a silent one. Most read and write tests use
 * a fixture that opens the port on a peer; the peer then supplies bytes, answers a request or
 * hangs up. Elapsed time is checked from below where a time-out must run out, and against a
 * generous hang bound where a read must end early.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

#include "link/serial_port.h"
#include "support/hang_bound.h"
#include "support/pty_peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::HangBound;

// Far beyond any hang bound: a collection that sat it out instead of ending at
// the expected count fails, however busy the machine. The exact line time is
// held on the scripted line.
constexpr uint32_t kLongTimeoutMs = 60000;

// Rounds down to whole milliseconds, so a check for at least 300 passes only once the full 300 ms
// are over.
long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The iterator's own descriptor on the folder is counted too. It is there in every call, so
// compare two counts and do not read one as an absolute number.
size_t OpenDescriptorCount()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

struct OpenPortFixture : ::testing::Test {
    // Declared before the port, so the peer exists first and is destroyed last: the port closes
    // while its far end is still up, unless the test hung up.
    PtyPeer peer;
    CSerialPort port;
    void SetUp() override { ASSERT_TRUE(port.OpenPort(peer.Path(), 115200)); }
};

} // namespace

TEST(SerialPortOpen, MissingDeviceFailsAndLeavesThePortUsable)
{
    PtyPeer peer;
    CSerialPort port;
    EXPECT_FALSE(port.OpenPort("/dev/does-not-exist-orvalen", 115200));
    EXPECT_EQ(port.LastOpenError(), PortOpenError::NotFound);
    EXPECT_FALSE(port.IsOpen());
    // The same object is used again, so a failed open must leave nothing behind that blocks the
    // next one.
    EXPECT_TRUE(port.OpenPort(peer.Path(), 115200));
    EXPECT_TRUE(port.IsOpen());
}

// Both openers live in this process, so the claim must hold between two objects and not just
// between programs. It ends with ClosePort, after which the second object gets the port.
TEST(SerialPortOpen, APortHeldByAnotherOpenerIsBusy)
{
    PtyPeer peer;
    CSerialPort first;
    CSerialPort second;
    ASSERT_TRUE(first.OpenPort(peer.Path(), 115200));
    EXPECT_FALSE(second.OpenPort(peer.Path(), 115200));
    EXPECT_EQ(second.LastOpenError(), PortOpenError::Busy);
    EXPECT_FALSE(second.IsOpen());
    first.ClosePort();
    EXPECT_TRUE(second.OpenPort(peer.Path(), 115200));
}

TEST(SerialPortOpen, PathsThatLoopOrRunTooLongHaveTheirOwnCause)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvalen-paths-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Each link points to the other, so resolving either path never reaches a device.
    std::filesystem::create_symlink(folder / "b", folder / "a");
    std::filesystem::create_symlink(folder / "a", folder / "b");
    struct Case {
        std::string path;
        PortOpenError error;
    };
    // On Linux 300 characters exceed the 255 allowed for a single name, and 5000 exceed the 4096
    // allowed for a whole path. Both limits must give the same cause.
    for (const Case& c : {Case{(folder / "a").string(), PortOpenError::PathLoops},
                          Case{"/dev/" + std::string(300, 'x'), PortOpenError::PathTooLong},
                          Case{"/dev/" + std::string(5000, 'x'), PortOpenError::PathTooLong}}) {
        CSerialPort port;
        EXPECT_FALSE(port.OpenPort(c.path, 115200));
        EXPECT_EQ(port.LastOpenError(), c.error) << c.path.substr(0, 40);
    }
    std::filesystem::remove_all(folder);
}

// A process that holds /dev/null open, as any shell does, until the end of
// the test.
class NullHolder {
public:
    // The parent waits on the pipe for a byte that the child sends after its open call, so the
    // test does not run ahead of the child.
    NullHolder()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls in the child of a threaded process.
            const int held = ::open("/dev/null", O_RDONLY);
            (void)!::write(ready[1], &held, 1);
            // pause returns after a handled signal, so the loop keeps the child, and with it the
            // descriptor, until it is killed.
            for (;;)
                ::pause();
        }
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // The guard matters because kill with -1 would signal every process this one may signal.
    // waitpid then reaps the child so that no zombie stays behind.
    ~NullHolder()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    bool Holding() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// A device or file that is no terminal line is said to be no serial port,
// never a port in use by whoever holds it.
TEST(SerialPortOpen, WhatIsNoTerminalLineIsNoSerialPort)
{
    NullHolder holder;
    ASSERT_TRUE(holder.Holding());
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvalen-plain-" + std::to_string(::getpid()));
    {
        std::ofstream(file) << "not a port";
    }
    for (const std::string& path : {std::string("/dev/null"), file.string()}) {
        CSerialPort port;
        EXPECT_FALSE(port.OpenPort(path, 115200));
        EXPECT_EQ(port.LastOpenError(), PortOpenError::NotASerialPort) << path;
        EXPECT_TRUE(port.LastOpenInfo().holderProgram.empty()) << path;
        EXPECT_FALSE(port.IsOpen());
    }
    std::filesystem::remove(file);
}

TEST(SerialPortOpen, ReopeningHoldsExactlyOneDescriptorAndClosingTwiceIsHarmless)
{
    PtyPeer peer;
    CSerialPort port;
    // Counted after the peer has opened its own descriptors, so the difference is the port's
    // alone.
    const size_t before = OpenDescriptorCount();
    // No close between the opens: each one has to give up the descriptor before it, or the count
    // would end at before + 5.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(port.OpenPort(peer.Path(), 115200));
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    port.ClosePort();
    port.ClosePort();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// The device itself is fine here, so the refusal comes from the rate alone and is reported as
// Other, with the port left closed.
TEST(SerialPortOpen, UnsupportedBitRateIsRefused)
{
    PtyPeer peer;
    CSerialPort port;
    EXPECT_FALSE(port.OpenPort(peer.Path(), 12345));
    EXPECT_EQ(port.LastOpenError(), PortOpenError::Other);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(OpenPortFixture, WrittenBytesReachTheLineUnchanged)
{
    // 0x0D and 0x11 would be turned or eaten by a cooked line.
    const std::vector<uint8_t> bytes{0x01, 0x0D, 0x0A, 0x11, 0x13, 0x00, 0xFF};
    EXPECT_EQ(port.WritePort(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    EXPECT_EQ(peer.Read(bytes.size(), 1000), bytes);
}

TEST_F(OpenPortFixture, ExpectedCountEndsTheCollectionLongBeforeTheTimeOut)
{
    peer.Write({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    uint8_t answer[256];
    const auto start = Clock::now();
    // The expected count ends the wait but does not cap the result: 8 are asked for, 10 are
    // waiting, and all 10 are returned.
    EXPECT_EQ(port.ReadPortTimed(answer, sizeof answer, 8, kLongTimeoutMs), 10u);
    EXPECT_LT(ElapsedMs(start), HangBound(std::chrono::milliseconds(0)).count());
    EXPECT_EQ(answer[9], 10);
}

TEST_F(OpenPortFixture, AnAnswerArrivingLaterIsTakenWhenComplete)
{
    // The first four bytes come after about 50 ms and leave the count at 4 of 8, so the read must
    // go on until the second four arrive some 20 ms later.
    std::thread late([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        peer.Write({1, 2, 3, 4});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        peer.Write({5, 6, 7, 8});
    });
    uint8_t answer[256];
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadPortTimed(answer, sizeof answer, 8, kLongTimeoutMs), 8u);
    EXPECT_LT(ElapsedMs(start), HangBound(std::chrono::milliseconds(70)).count());
    late.join();
}

TEST_F(OpenPortFixture, APartialAnswerIsReturnedAfterTheTimeOut)
{
    peer.Write({1, 2, 3, 4, 5});
    uint8_t answer[256];
    const auto start = Clock::now();
    // Five of eight bytes never complete the answer, so the read lasts the full 300 ms and then
    // hands over what it has.
    EXPECT_EQ(port.ReadPortTimed(answer, sizeof answer, 8, 300), 5u);
    EXPECT_GE(ElapsedMs(start), 300);
}

TEST_F(OpenPortFixture, ZeroTimeOutStillPollsOnce)
{
    peer.Write({7, 7, 7});
    // Gives the bytes time to arrive, since a zero time-out leaves no later poll to pick them up.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint8_t answer[256];
    EXPECT_EQ(port.ReadPortTimed(answer, sizeof answer, 8, 0), 3u);
}

TEST_F(OpenPortFixture, CopyIsBoundedByTheCallersBuffer)
{
    peer.Write({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    uint8_t answer[8] = {};
    // The capacity is 4 and the expected count 10. The result counts the bytes collected, not
    // those copied, so it can exceed the capacity and must not be used as the length of valid data
    // without a check.
    EXPECT_EQ(port.ReadPortTimed(answer, 4, 10, 1000), 10u);
    EXPECT_EQ(answer[3], 4);
    EXPECT_EQ(answer[4], 0) << "bytes beyond the capacity were copied";
}

TEST_F(OpenPortFixture, TransactDiscardsStaleBytesBeforeWriting)
{
    peer.Write({0xAA, 0xBB, 0xCC}); // a late answer from an earlier exchange
    // Lets the stale bytes reach the port before the exchange starts. Were they not discarded,
    // 0xAA and 0xBB would already satisfy the expected count of 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Must come before TransactPort, which blocks this thread until the answer is in or the
    // time-out ends.
    peer.AnswerNextRequest(2, {0x10, 0x20});
    const uint8_t request[] = {0x01, 0x02};
    uint8_t answer[256];
    EXPECT_EQ(port.TransactPort(request, 2, answer, sizeof answer, 2, 2000), 2u);
    EXPECT_EQ(answer[0], 0x10);
    EXPECT_EQ(peer.TakeRequest(), (std::vector<uint8_t>{0x01, 0x02}));
}

// A closed port still keeps to the time-out, so a caller that polls in a loop is paced as on a
// silent line. Writing to it sends nothing and returns 0.
TEST(SerialPortTimed, AClosedPortReturnsNothingOnlyAfterTheFullTimeOut)
{
    CSerialPort port;
    uint8_t answer[16];
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadPortTimed(answer, sizeof answer, 8, 200), 0u);
    EXPECT_GE(ElapsedMs(start), 200);
    EXPECT_EQ(port.WritePort(answer, 4), 0u);
}

// A pulled adapter's tty hangs up, as a pseudo-terminal does when its far
// end closes; the port reports it lost at once instead of sitting out the
// time-out as if the repeater were merely silent.
TEST_F(OpenPortFixture, AHungUpLineIsLostAtOnceNotAfterTheTimeOut)
{
    peer.HangUp();
    const uint8_t request[] = {0x01, 0x2B, 0x40, 0x3F};
    port.WritePort(request, 4);

    const auto start = Clock::now();
    uint8_t answer[16];
    EXPECT_EQ(port.ReadPortTimed(answer, sizeof answer, 8, kLongTimeoutMs), 0u);

    EXPECT_TRUE(port.PortLost());
    EXPECT_TRUE(port.IsOpen()) << "its owner ends the link";
    EXPECT_LT(ElapsedMs(start), HangBound(std::chrono::milliseconds(0)).count())
        << "the collection sat out its time-out";
}

// No read comes between the hang-up and the write, so the write itself has to notice the loss.
TEST_F(OpenPortFixture, AWriteToAHungUpLineFindsItLost)
{
    peer.HangUp();
    const uint8_t request[] = {0x01, 0x2B, 0x40, 0x3F};
    EXPECT_EQ(port.WritePort(request, 4), 0u);
    EXPECT_TRUE(port.PortLost());
}

TEST_F(OpenPortFixture, ClosingALostPortClearsItAndTheGonePortCannotBeOpened)
{
    const std::string path = peer.Path();
    peer.HangUp();
    uint8_t answer[16];
    // The loss is noticed during this read. ClosePort then clears the flag, so it describes the
    // current opening and not the object's past.
    port.ReadPortTimed(answer, sizeof answer, 8, kLongTimeoutMs);
    ASSERT_TRUE(port.PortLost());
    port.ClosePort();
    EXPECT_FALSE(port.PortLost());
    EXPECT_FALSE(port.IsOpen());
    // Tests running beside this one may be given the freed terminal number
    // at once; only a path that stayed gone can be asked about.
    if (std::filesystem::exists(path))
        return;
    EXPECT_FALSE(port.OpenPort(path, 115200));
    EXPECT_EQ(port.LastOpenError(), PortOpenError::NotFound);
}

// Here the peer keeps its end open. A read of 0 bytes alone therefore does not mean a lost port;
// callers have to ask PortLost.
TEST_F(OpenPortFixture, ASilentPeerIsNotALostPort)
{
    uint8_t answer[16];
    EXPECT_EQ(port.ReadPortTimed(answer, sizeof answer, 8, 50), 0u);
    EXPECT_FALSE(port.PortLost());
}
