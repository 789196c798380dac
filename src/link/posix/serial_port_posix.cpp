#include "link/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "link/posix/answer_pause.h"
#include "link/posix/low_latency.h"
#include "link/posix/port_openers.h"

namespace {

constexpr int kWriteTimeoutMs = 2000;

// Bare "COMn" names are the fallback list of a machine with no known port;
// they name the n-th classic UART here.
std::string DevicePath(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    if (name.size() > 3 && name.compare(0, 3, "COM") == 0) {
        const unsigned long n = std::strtoul(name.c_str() + 3, nullptr, 10);
        if (n > 0)
            return "/dev/ttyS" + std::to_string(n - 1);
    }
    return "/dev/" + name;
}

PortOpenError ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
        return PortOpenError::NotFound;
    case EACCES:
    case EPERM:
        return PortOpenError::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return PortOpenError::Busy;
    case ELOOP:
        return PortOpenError::PathLoops;
    case ENAMETOOLONG:
        return PortOpenError::PathTooLong;
    default:
        return PortOpenError::Other;
    }
}

bool SpeedFor(uint32_t bitRate, speed_t& speed)
{
    struct Entry {
        uint32_t rate;
        speed_t speed;
    };
    static constexpr Entry kSpeeds[] = {
        {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},
        {38400, B38400},   {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800},
        {921600, B921600},
    };
    for (const Entry& e : kSpeeds) {
        if (e.rate == bitRate) {
            speed = e.speed;
            return true;
        }
    }
    return false;
}

bool ConfigureLine(int fd, uint32_t bitRate)
{
    speed_t speed;
    if (!SpeedFor(bitRate, speed))
        return false;
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0)
        return false;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return false;
    // tcsetattr succeeds if any one change took; read back to be sure all did.
    termios check{};
    return tcgetattr(fd, &check) == 0 && cfgetospeed(&check) == speed && (check.c_cflag & CSIZE) == CS8 &&
           (check.c_cflag & (PARENB | CSTOPB)) == 0;
}

// Whether `path` is a terminal line, asked without the line settings. A
// device another program claimed refuses the look; it is a line then, and
// busy, as the caller says.
bool IsTerminalLine(const std::string& path)
{
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    return !fd.IsValid() || isatty(fd.Get()) == 1;
}

// A program that opened the port before us without claiming it would read
// the same answers; TIOCEXCL and the lock cannot see it, the descriptor
// table can.
bool NoOtherOpener(const std::string& path, PortOpenInfo& info)
{
    struct stat entry {};
    if (::stat(path.c_str(), &entry) != 0) {
        info.error = ErrorFromErrno(errno);
        return false;
    }
    if (!S_ISCHR(entry.st_mode))
        return true; // the open and the line settings judge it
    const std::vector<PortOpener> openers = FindPortOpeners(entry.st_rdev);
    if (openers.empty())
        return true;
    // Any shell holds /dev/null; that makes it no busy serial port.
    if (!IsTerminalLine(path)) {
        info.error = PortOpenError::NotASerialPort;
        return false;
    }
    info.error = PortOpenError::Busy;
    info.holderProgram = openers.front().program;
    info.holderPid = openers.front().pid;
    return false;
}

// What a read, write or ioctl on a port that has gone away fails with: a
// hung-up tty (USB adapter pulled, pseudo-terminal's far end closed) gives
// EIO, a driver whose device was removed ENXIO or ENODEV.
bool PortGoneErrno(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV;
}

// What the system gives a poll on a port that has gone away.
constexpr short kPortGoneEvents = POLLHUP | POLLERR | POLLNVAL;

uint32_t QueuedBytes(int fd, bool& gone)
{
    int queued = 0;
    if (ioctl(fd, FIONREAD, &queued) != 0) {
        gone = gone || PortGoneErrno(errno);
        return 0;
    }
    return queued < 0 ? 0 : static_cast<uint32_t>(queued);
}

} // namespace

bool CSerialPort::OpenPort(const std::string& name, uint32_t bitRate)
{
    ClosePort();
    lastOpen_ = {};
    const std::string path = DevicePath(name);
    if (!NoOtherOpener(path, lastOpen_))
        return false;
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsValid()) {
        lastOpen_.error = ErrorFromErrno(errno);
        return false;
    }
    if (isatty(fd.Get()) != 1) {
        lastOpen_.error = PortOpenError::NotASerialPort;
        return false;
    }
    // TIOCEXCL keeps other openers out; flock also covers programs running as
    // root, whom TIOCEXCL does not stop.
    if (ioctl(fd.Get(), TIOCEXCL) != 0 || flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        lastOpen_.error = errno == EWOULDBLOCK || errno == EBUSY ? PortOpenError::Busy : ErrorFromErrno(errno);
        return false;
    }
    if (!ConfigureLine(fd.Get(), bitRate)) {
        lastOpen_.error = PortOpenError::Other;
        ioctl(fd.Get(), TIOCNXCL);
        return false;
    }
    RequestLowLatency(fd.Get());
    lastOpen_.latencyTimerMs = ReadLatencyTimer(path);
    lastOpen_.latencyTimerPath = LatencyTimerPath(path);
    tcflush(fd.Get(), TCIOFLUSH);
    lost_ = false;
    handle_.fd = std::move(fd);
    handle_.bitRate = bitRate;
    return true;
}

void CSerialPort::ClosePort()
{
    lost_ = false;
    if (!handle_.IsOpen())
        return;
    tcflush(handle_.fd.Get(), TCIOFLUSH);
    ioctl(handle_.fd.Get(), TIOCNXCL);
    handle_.fd.Reset();
}

void CSerialPort::PurgePort()
{
    if (handle_.IsOpen())
        tcflush(handle_.fd.Get(), TCIOFLUSH);
}

uint32_t CSerialPort::WritePort(const uint8_t* bytes, uint32_t count)
{
    if (!handle_.IsOpen())
        return 0;
    tcflush(handle_.fd.Get(), TCOFLUSH);
    uint32_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    while (written < count) {
        const ssize_t n = ::write(handle_.fd.Get(), bytes + written, count - written);
        if (n > 0) {
            written += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            lost_ = lost_ || PortGoneErrno(errno);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{handle_.fd.Get(), POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0 && (p.revents & kPortGoneEvents) != 0)
            lost_ = true;
        if (ready <= 0 || (p.revents & kPortGoneEvents) != 0)
            break;
    }
    return written;
}

uint32_t CSerialPort::ReadPort(uint8_t* buffer)
{
    if (!handle_.IsOpen())
        return 0;
    const uint32_t queued = QueuedBytes(handle_.fd.Get(), lost_);
    if (queued == 0)
        return 0;
    const size_t want = queued < kPollBufferSize ? queued : kPollBufferSize;
    for (;;) {
        const ssize_t n = ::read(handle_.fd.Get(), buffer, want);
        if (n >= 0)
            return static_cast<uint32_t>(n);
        if (errno != EINTR) {
            lost_ = lost_ || PortGoneErrno(errno);
            return 0;
        }
    }
}

bool CSerialPort::CheckPresent()
{
    if (!handle_.IsOpen() || lost_)
        return !lost_;
    pollfd p{handle_.fd.Get(), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & kPortGoneEvents) != 0 && QueuedBytes(handle_.fd.Get(), lost_) == 0)
        lost_ = true;
    return !lost_;
}

void CSerialPort::PausePoll(uint32_t missing, uint32_t msLeft)
{
    using namespace std::chrono;
    const auto until = steady_clock::now() + milliseconds(1);
    if (handle_.IsOpen()) {
        pollfd p{handle_.fd.Get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<uint32_t>(msLeft, 1)));
        if (ready <= 0)
            return;
        const bool lineTrouble = (p.revents & kPortGoneEvents) != 0;
        const uint32_t queued = QueuedBytes(handle_.fd.Get(), lost_);
        if (!lineTrouble) {
            std::this_thread::sleep_for(
                RestOfAnswerPause(handle_.bitRate, missing > queued ? missing - queued : 0, msLeft));
            return;
        }
        // Bytes that came before the hang-up are still taken; once they are,
        // the port is gone and a hung-up line would report readiness forever.
        if (queued == 0)
            lost_ = true;
        return;
    }
    std::this_thread::sleep_until(until);
}
