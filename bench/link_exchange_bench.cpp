// How much the serial layer adds to one exchange: the identification is timed
// through CSerialPort, through CSerialPort writing orvalenctl's frame trace,
// and through a bare write/poll/read loop on the same pseudo-terminal, against
// the virtual repeater answering at full speed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "cli/frame_trace.h"
#include "link/identification.h"
#include "link/protocol.h"
#include "link/serial_port.h"
#include "sim/virtual_repeater.h"

namespace {

using Clock = std::chrono::steady_clock;
// Short alternating blocks, so drifting machine load hits both loops alike.
constexpr int kRounds = 100;
// Each block opens the port afresh and takes kRounds samples, so a full run pools 60 x 100 = 6000
// times for each of the three paths.
constexpr int kBlocks = 60;

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper
// middle value (index 3000 of 6000). The vector must not be empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double MicrosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Opening the port stays outside the timed span. One failed exchange discards the whole block: an
// empty result is the failure signal main checks for.
std::vector<double> TimeSerialPort(const std::string& path, orvalenctl::FrameTrace* trace = nullptr)
{
    CSerialPort port;
    if (!port.OpenPort(path, kLinkBitRate))
        return {};
    // Declared after the port, so it is destroyed before the port is.
    const orvalenctl::PortTracing tracing(trace, port, path);
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        DeviceIdentity id;
        const auto start = Clock::now();
        if (ReadIdentification(port, id) != CommandResult::Ok)
            return {};
        times.push_back(MicrosecondsSince(start));
    }
    return times;
}

// A failed exchange ends the loop but keeps the times taken so far, so the result is empty only if
// the open or the very first exchange fails.
std::vector<double> TimeBareLoop(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};
    termios tio{};
    tcgetattr(fd, &tio);
    // Without raw mode the terminal layer would hold input back until a line end and could alter
    // or echo bytes.
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    const uint8_t request[] = {0x01, 0x2B, 0x40, 0x3F};
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        uint8_t answer[64];
        size_t got = 0;
        const auto start = Clock::now();
        if (::write(fd, request, sizeof request) != sizeof request)
            break;
        // The answer may come in pieces: after 3 bytes the next read appends at offset 3, until at
        // least 8 are in. The 3000 ms limit applies to each wait, not to the whole answer.
        while (got < 8) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 3000) <= 0)
                break;
            const ssize_t n = ::read(fd, answer + got, sizeof answer - got);
            if (n > 0)
                got += static_cast<size_t>(n);
        }
        if (got < 8)
            break;
        times.push_back(MicrosecondsSince(start));
    }
    ::close(fd);
    return times;
}

} // namespace

int main()
{
    sim::VirtualRepeater repeater;
    if (!repeater.Start()) {
        std::fprintf(stderr, "could not start the virtual repeater\n");
        return 1;
    }
    // mkstemp writes the final name over the X's, so this must be a writable array.
    char tracePath[] = "/tmp/orvalen-trace-bench-XXXXXX";
    const int traceFd = ::mkstemp(tracePath);
    orvalenctl::FrameTrace trace;
    std::string why;
    if (traceFd < 0 || !trace.Open(tracePath, why)) {
        std::fprintf(stderr, "could not open a trace file\n");
        return 1;
    }
    std::vector<double> port, traced, bare;
    for (int block = 0; block < kBlocks; ++block) {
        const auto p = TimeSerialPort(repeater.PortPath());
        const auto t = TimeSerialPort(repeater.PortPath(), &trace);
        const auto b = TimeBareLoop(repeater.PortPath());
        if (p.empty() || t.empty() || b.empty()) {
            std::fprintf(stderr, "an exchange failed\n");
            return 1;
        }
        port.insert(port.end(), p.begin(), p.end());
        traced.insert(traced.end(), t.begin(), t.end());
        bare.insert(bare.end(), b.begin(), b.end());
    }
    ::close(traceFd);
    ::unlink(tracePath);
    const double mp = Median(port), mt = Median(traced), mb = Median(bare);
    std::printf("identification exchanges: %zu each\n", port.size());
    std::printf("median through CSerialPort: %8.1f us\n", mp);
    std::printf("median with --trace:        %8.1f us\n", mt);
    std::printf("median bare write/poll/read: %7.1f us\n", mb);
    // Medians are in microseconds: 150 against 120 would print ratio 1.250 and 0.030 ms.
    std::printf("ratio: %.3f   host overhead: %.3f ms per exchange\n", mp / mb, (mp - mb) / 1000.0);
    std::printf("trace costs: %.3f ms per exchange\n", (mt - mp) / 1000.0);
    return 0;
}
