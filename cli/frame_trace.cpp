/*
 * Writes the frames of every traced port to one file. PortTracing hangs a PortObserver on a port,
 * and the observer passes each frame with the port's name to FrameTrace::Write. Open must have
 * succeeded before the first Write, because Put uses file_ unchecked, and the trace must outlive
 * each PortTracing that refers to it.
 */
#include "cli/frame_trace.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "files/utf8_file.h"
#include "link/serial_port.h"
#include "link/trace_line.h"

namespace orvalenctl {

namespace {

class PortObserver : public FrameObserver {
public:
    PortObserver(FrameTrace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}

    void Sent(std::span<const uint8_t> request) override { trace_.Write(name_, frametrace::kSent, request, ""); }
    void Received(std::span<const uint8_t> answer, CommandResult result) override
    {
        trace_.Write(name_, frametrace::kReceived, answer, frametrace::JudgedWord(result));
    }

private:
    FrameTrace& trace_;
    // A copy, because DevicePort::Reopen changes the path string it was made from.
    const std::string name_;
};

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
    path_ = path;
    file_ = utf8file::OpenFile(path, "w");
    // If only the heading fails, file_ stays open and the destructor closes it.
    if (file_ == nullptr || !Put(frametrace::Heading())) {
        why = std::strerror(errno);
        return false;
    }
    start_ = std::chrono::steady_clock::now();
    return true;
}

bool FrameTrace::Put(const std::string& text)
{
    // Cleared so that an older error is not taken for the reason of this one. The flush matters to
    // the result too, as fwrite may only have filled the buffer.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0)
        return true;
    // A stream that fails without a reason of its own has run out of room.
    if (errno == 0)
        errno = ENOSPC;
    return false;
}

void FrameTrace::Write(const std::string& port, const char* direction, std::span<const uint8_t> bytes,
                       const char* judged)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_.empty())
        return;
    // Taken under the lock, so the lines of several ports stay in time order.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    // Counts frames only, not the heading, so Problem() can say how many the file holds. A set
    // failure_ makes later calls return early.
    if (Put(frametrace::Line(ms, port, direction, bytes, judged)))
        ++linesWritten_;
    else
        failure_ = std::strerror(errno);
}

std::string FrameTrace::Problem() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failure_.empty())
        return {};
    return "Cannot write the trace file " + path_ + ": " + failure_ + "; it holds the first " +
           std::to_string(linesWritten_) + " frames of the run, the rest are missing";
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
    // Must come before observer_ is destroyed, or the port would keep a dangling pointer.
    if (observer_)
        port_.SetObserver(nullptr);
}

} // namespace orvalenctl
