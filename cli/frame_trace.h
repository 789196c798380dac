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
// killed keeps its trace. The first line that cannot be written is kept as
// the trace's problem; no more are tried after it.
class FrameTrace {
public:
    FrameTrace();
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // Creates or empties `path` and writes the heading; false, with the
    // system's reason in `why`, when it cannot be written.
    bool Open(const std::string& path, std::string& why);
    void Write(const std::string& port, const char* direction, std::span<const uint8_t> bytes, const char* judged);
    // Empty, or why lines are missing from the trace, in words for the user.
    std::string Problem() const;
    // The problem was told as the run's failure; it is not told again.
    void MarkTold() { told_ = true; }
    bool Told() const { return told_; }

private:
    // Writes `text` whole and on to the file; false with errno set when not.
    bool Put(const std::string& text);

    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string failure_; // the system's words for the first failed write
    int linesWritten_ = 0;
    bool told_ = false;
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
