// The USB adapter's latency timer: read from a scratch sysfs tree, judged,
// and the low-latency request on a line that has no such mode.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "link/posix/low_latency.h"
#include "link/serial_port.h"
#include "link/usb_latency.h"
#include "support/pty_peer.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own sysfs-like tree under the temp directory. The random number in the
// folder name keeps test processes running at the same time out of each other's trees, and the
// destructor removes the tree even when an assertion has failed.
class ScratchSysfs : public ::testing::Test {
protected:
    ScratchSysfs() : root_(fs::temp_directory_path() / ("orvalen-sysfs-" + std::to_string(std::random_device{}())))
    {
        fs::create_directories(root_ / "class/tty");
    }
    ~ScratchSysfs() override { fs::remove_all(root_); }

    // A tty whose device folder holds `timer` as its latency_timer text.
    void AddTty(const std::string& name, const std::string& timer)
    {
        fs::create_directories(root_ / "class/tty" / name / "device");
        std::ofstream(root_ / "class/tty" / name / "device/latency_timer") << timer;
    }
    // As the kernel lays it out: the tty's device is a link to the
    // usb-serial port's folder, which holds the timer.
    void AddUsbSerialTty(const std::string& name, const std::string& timer)
    {
        const fs::path port = root_ / "bus/usb-serial/devices" / name;
        fs::create_directories(port);
        std::ofstream(port / "latency_timer") << timer;
        fs::create_directories(root_ / "class/tty" / name);
        // The timer file is reachable only through this link, so a reader that did not follow it
        // would find no timer for this tty.
        fs::create_directory_symlink(port, root_ / "class/tty" / name / "device");
    }
    std::string Root() const { return root_.string(); }

    fs::path root_;
};

} // namespace

TEST_F(ScratchSysfs, ReadsTheAdaptersLatencyTimer)
{
    AddTty("ttyUSB0", "16\n");
    AddTty("ttyUSB1", "1\n");
    // Text that is not a number has to end as kLatencyTimerUnknown, the same answer as for a
    // missing file or a missing tty.
    AddTty("ttyUSB3", "fast\n");
    AddUsbSerialTty("ttyUSB2", "7\n");
    fs::create_directories(root_ / "class/tty/ttyS0/device"); // a UART: no timer

    EXPECT_EQ(ReadLatencyTimer("/dev/ttyUSB0", Root()), 16);
    EXPECT_EQ(ReadLatencyTimer("/dev/ttyUSB1", Root()), 1);
    EXPECT_EQ(ReadLatencyTimer("/dev/ttyUSB2", Root()), 7);
    EXPECT_EQ(ReadLatencyTimer("/dev/ttyUSB3", Root()), kLatencyTimerUnknown);
    EXPECT_EQ(ReadLatencyTimer("/dev/ttyS0", Root()), kLatencyTimerUnknown);
    EXPECT_EQ(ReadLatencyTimer("/dev/ttyACM9", Root()), kLatencyTimerUnknown);
    EXPECT_EQ(LatencyTimerPath("/dev/ttyUSB0", Root()), Root() + "/class/tty/ttyUSB0/device/latency_timer");
}

TEST_F(ScratchSysfs, ALinkNamesTheTtyItPointsTo)
{
    AddTty("ttyUSB0", "16\n");
    const fs::path dev = root_ / "dev";
    fs::create_directories(dev / "serial/by-id");
    // The link below needs an existing target to resolve to; a plain file is enough, because only
    // its name is looked up in class/tty.
    std::ofstream(dev / "ttyUSB0").put('\0');
    // A relative target counts from the link's own folder, so ../../ttyUSB0 leads from
    // dev/serial/by-id to dev/ttyUSB0. The tree has no class/tty entry under the by-id name, so
    // the 16 can be found only after resolving the link.
    fs::create_symlink("../../ttyUSB0", dev / "serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0");
    EXPECT_EQ(ReadLatencyTimer((dev / "serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0").string(), Root()), 16);
}

TEST(LatencyTimerAdvice, OnlyATimerAboveOneMillisecondIsWorthTelling)
{
    struct Case {
        int timerMs;
        bool tell;
    };
    // 1 ms is the last value that is not reported and 2 ms the first that is. An unknown timer
    // must stay quiet too, since nothing is known to be slow.
    for (const Case c : {Case{kLatencyTimerUnknown, false}, Case{0, false}, Case{1, false}, Case{2, true},
                         Case{16, true}, Case{255, true}})
        EXPECT_EQ(LatencyTimerSlowsExchanges(c.timerMs), c.tell) << c.timerMs << " ms";
}

TEST(LowLatencyRequest, APseudoTerminalRefusesAndThePortStillOpens)
{
    PtyPeer line;
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = ::open(line.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(RequestLowLatency(fd), LowLatencyRequest::Refused);
    ::close(fd);

    // The descriptor used for the direct request is closed by now, so the port opens the line
    // afresh. A pseudo-terminal has no USB adapter behind it, hence the unknown timer in the open
    // info.
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(line.Path(), 115200));
    EXPECT_EQ(port.LastOpenInfo().latencyTimerMs, kLatencyTimerUnknown);
}
