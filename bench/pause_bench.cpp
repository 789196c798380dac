// The pause before each poll, on the build's own serial back end (POSIX or
// Windows, the latter run under Wine), against an orvalen-sim started outside:
//
//   pause_bench PORT [rounds]
//
// - identification exchanges: median time and polls per exchange;
// - "short waits": a collection on the silent line with a 1 ms time-out, the
//   shortest pause the exchanges can ask for: its median length and polls;
// - idle: one 5 s collection on the silent line, the CPU time it costs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "link/identification.h"
#include "link/protocol.h"
#include "link/serial_port.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double MicrosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The process's CPU time in ms (winpthreads gives this clock on Windows).
double CpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool Exchanges(CSerialPort& port, int rounds)
{
    std::vector<double> times;
    const uint64_t polls = port.PollCount();
    for (int i = 0; i < rounds; ++i) {
        DeviceIdentity identity;
        const auto start = Clock::now();
        if (ReadIdentification(port, identity) != CommandResult::Ok) {
            std::fprintf(stderr, "identification %d failed\n", i);
            return false;
        }
        times.push_back(MicrosecondsSince(start));
    }
    std::printf("identification: %d exchanges, median %.0f us, %.2f polls per exchange\n", rounds, Median(times),
                static_cast<double>(port.PollCount() - polls) / rounds);
    return true;
}

void ShortWaits(CSerialPort& port, int rounds)
{
    std::vector<double> times;
    uint8_t answer[16];
    const uint64_t polls = port.PollCount();
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        port.ReadPortTimed(answer, sizeof answer, 8, 1);
        times.push_back(MicrosecondsSince(start));
    }
    std::printf("1 ms time-out on a silent line: %d waits, median %.0f us, %.2f polls each\n", rounds, Median(times),
                static_cast<double>(port.PollCount() - polls) / rounds);
}

void Idle(CSerialPort& port)
{
    uint8_t answer[16];
    const uint64_t polls = port.PollCount();
    const double cpu = CpuMilliseconds();
    const auto start = Clock::now();
    port.ReadPortTimed(answer, sizeof answer, 8, 5000);
    std::printf("5 s on a silent line: %.0f ms, %.1f ms of CPU, %llu polls\n", MicrosecondsSince(start) / 1000.0,
                CpuMilliseconds() - cpu, static_cast<unsigned long long>(port.PollCount() - polls));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: pause_bench PORT [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    CSerialPort port;
    if (!port.OpenPort(argv[1], kLinkBitRate)) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    if (!Exchanges(port, rounds))
        return 1;
    ShortWaits(port, rounds);
    Idle(port);
    return 0;
}
