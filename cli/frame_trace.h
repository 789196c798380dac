#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "link/frame_observer.h"

class CSerialPort;

namespace orvalenctl {

// The --trace file: a line per request sent and per answer collected, on
// every port of the run, each with the milliseconds since the trace began
// (monotonic clock), the port, the direction, the bytes in hex and, for an
// answer, how it was judged. Lines are flushed as written, so a run that is
// killed keeps its trace.
class FrameTrace {
public:
    FrameTrace();
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // Creates or empties `path`; false, with the system's reason in `why`,
    // when it cannot be written.
    bool Open(const std::string& path, std::string& why);
    void Write(const std::string& port, const char* direction, std::span<const uint8_t> bytes, const char* judged);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::chrono::steady_clock::time_point start_;
};

// Traces one port's exchanges while it lives; does nothing without a trace.
class PortTracing {
public:
    PortTracing(FrameTrace* trace, CSerialPort& port, const std::string& name);
    ~PortTracing();
    PortTracing(const PortTracing&) = delete;
    PortTracing& operator=(const PortTracing&) = delete;

private:
    CSerialPort& port_;
    std::unique_ptr<FrameObserver> observer_;
};

} // namespace orvalenctl
