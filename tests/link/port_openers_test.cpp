// Other programs that hold the port: found through the descriptor table
// (a scratch /proc tree, then the real one with a second process), refused
// as busy with the program named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "link/posix/port_openers.h"
#include "link/serial_port.h"
#include "support/pty_peer.h"

namespace fs = std::filesystem;

namespace {

// A /proc look-alike: one folder per process with its command name, its
// descriptor links and their fdinfo.
class ScratchProc {
public:
    ScratchProc() : root_(fs::temp_directory_path() / ("orvalen-proc-" + std::to_string(std::random_device{}())))
    {
        fs::create_directories(root_);
    }
    ~ScratchProc() { fs::remove_all(root_); }
    ScratchProc(const ScratchProc&) = delete;
    ScratchProc& operator=(const ScratchProc&) = delete;

    std::string Root() const { return root_.string(); }

    void AddProcess(const std::string& pid, const std::string& program)
    {
        fs::create_directories(root_ / pid / "fd");
        fs::create_directories(root_ / pid / "fdinfo");
        std::ofstream(root_ / pid / "comm") << program << '\n';
    }
    void AddDescriptor(const std::string& pid, int fd, const std::string& target, const std::string& info = "")
    {
        fs::create_symlink(target, root_ / pid / "fd" / std::to_string(fd));
        std::ofstream(root_ / pid / "fdinfo" / std::to_string(fd)) << "pos:\t0\nflags:\t02\n" << info;
    }

private:
    fs::path root_;
};

dev_t DeviceNumber(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_rdev : 0;
}

int PtyIndex(const std::string& slavePath)
{
    return std::stoi(slavePath.substr(slavePath.rfind('/') + 1));
}

std::vector<pid_t> Pids(const std::vector<PortOpener>& openers)
{
    std::vector<pid_t> pids;
    for (const PortOpener& opener : openers)
        pids.push_back(opener.pid);
    std::sort(pids.begin(), pids.end());
    return pids;
}

} // namespace

TEST(PortOpeners, FoundThroughTheDescriptorTable)
{
    PtyPeer line;
    PtyPeer otherLine;
    const std::string ownIndex = "tty-index:\t" + std::to_string(PtyIndex(line.Path())) + "\n";
    const std::string otherIndex = "tty-index:\t" + std::to_string(PtyIndex(otherLine.Path())) + "\n";
    ScratchProc proc;
    proc.AddProcess("101", "minicom"); // holds the port: a second program on our side
    proc.AddDescriptor("101", 0, "/dev/null");
    proc.AddDescriptor("101", 3, line.Path());
    proc.AddProcess("102", "orvalen-sim"); // the line's far end: master and its own slave
    proc.AddDescriptor("102", 3, "/dev/ptmx", ownIndex);
    proc.AddDescriptor("102", 4, line.Path());
    proc.AddProcess("103", "screen"); // master of another line, and our port
    proc.AddDescriptor("103", 3, "/dev/ptmx", otherIndex);
    proc.AddDescriptor("103", 4, line.Path());
    proc.AddProcess("104", "bash"); // other devices, a socket, a vanished file
    proc.AddDescriptor("104", 0, otherLine.Path());
    proc.AddDescriptor("104", 1, "socket:[4242]");
    proc.AddDescriptor("104", 2, "/nonexistent/orvalen");
    proc.AddProcess(std::to_string(::getpid()), "self"); // this process
    proc.AddDescriptor(std::to_string(::getpid()), 3, line.Path());
    proc.AddProcess("sys", "not-a-process");
    proc.AddDescriptor("sys", 3, line.Path());

    const std::vector<PortOpener> openers = FindPortOpeners(DeviceNumber(line.Path()), proc.Root());
    EXPECT_EQ(Pids(openers), (std::vector<pid_t>{101, 103}));
    for (const PortOpener& opener : openers)
        EXPECT_EQ(opener.program, opener.pid == 101 ? "minicom" : "screen");
}

TEST(PortOpeners, NoneInAnEmptyOrMissingTable)
{
    PtyPeer line;
    ScratchProc proc;
    EXPECT_TRUE(FindPortOpeners(DeviceNumber(line.Path()), proc.Root()).empty());
    EXPECT_TRUE(FindPortOpeners(DeviceNumber(line.Path()), proc.Root() + "/missing").empty());
}

namespace {

// `sleep` in a process of its own with the port as its standard input,
// opened without any claim, as a terminal program would.
class ForeignOpener {
public:
    explicit ForeignOpener(const std::string& device)
    {
        int execd[2];
        if (::pipe2(execd, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
            if (fd < 0 || ::dup2(fd, 0) < 0)
                ::_exit(1);
            ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(1);
        }
        ::close(execd[1]);
        char byte;
        // The pipe closes on exec: from then on the process is `sleep`.
        running_ = pid_ > 0 && ::read(execd[0], &byte, 1) == 0;
        ::close(execd[0]);
    }
    ~ForeignOpener() { Stop(); }
    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t Pid() const { return pid_; }
    bool Running() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

} // namespace

TEST(PortOpeners, APortAnotherProgramOpenedFirstIsBusyAndNamed)
{
    PtyPeer line;
    ForeignOpener other(line.Path());
    ASSERT_TRUE(other.Running());

    CSerialPort port;
    EXPECT_FALSE(port.OpenPort(line.Path(), 115200));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastOpenError(), PortOpenError::Busy);
    EXPECT_EQ(port.LastOpenInfo().holderProgram, "sleep");
    EXPECT_EQ(port.LastOpenInfo().holderPid, other.Pid());

    other.Stop();
    EXPECT_TRUE(port.OpenPort(line.Path(), 115200));
}
