#include "cli/frame_trace.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/json_outcome.h"
#include "link/serial_port.h"

namespace orvalenctl {

namespace {

class PortObserver : public FrameObserver {
public:
    PortObserver(FrameTrace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}

    void Sent(std::span<const uint8_t> request) override { trace_.Write(name_, "->", request, ""); }
    void Received(std::span<const uint8_t> answer, CommandResult result) override
    {
        trace_.Write(name_, "<-", answer, result == CommandResult::Ok ? "ok" : ErrorKindName(ErrorKindOf(result)));
    }

private:
    FrameTrace& trace_;
    const std::string name_;
};

// "01 2B 40 3F", or "(nothing)" for an answer that never came.
std::string HexBytes(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return "(nothing)";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

} // namespace

FrameTrace::FrameTrace() : start_(std::chrono::steady_clock::now())
{
}

FrameTrace::~FrameTrace()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool FrameTrace::Open(const std::string& path, std::string& why)
{
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    std::fputs("# orvalenctl frame trace: ms since start (monotonic), port, -> sent / <- received, bytes, judged\n",
               file_);
    std::fflush(file_);
    start_ = std::chrono::steady_clock::now();
    return true;
}

void FrameTrace::Write(const std::string& port, const char* direction, std::span<const uint8_t> bytes,
                       const char* judged)
{
    const std::string hex = HexBytes(bytes);
    const std::lock_guard<std::mutex> lock(mutex_);
    // Taken under the lock, so the lines of several ports stay in time order.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(file_, "%10.3f %s %s %s%s%s\n", ms, port.c_str(), direction, hex.c_str(), *judged ? "  " : "", judged);
    std::fflush(file_);
}

PortTracing::PortTracing(FrameTrace* trace, CSerialPort& port, const std::string& name) : port_(port)
{
    if (trace == nullptr)
        return;
    observer_ = std::make_unique<PortObserver>(*trace, name);
    port_.SetObserver(observer_.get());
}

PortTracing::~PortTracing()
{
    if (observer_)
        port_.SetObserver(nullptr);
}

} // namespace orvalenctl
