#include "link/frame_recorder.h"

#include <algorithm>
#include <cstdio>

#include "link/command_names.h"
#include "link/trace_line.h"

FrameRecorder::FrameRecorder(size_t capacity) : capacity_(std::max<size_t>(capacity, 1))
{
}

void FrameRecorder::LinkOpened(const std::string& port, Clock::time_point at)
{
    auto name = std::make_shared<const std::string>(port);
    const std::lock_guard<std::mutex> lock(mutex_);
    port_ = std::move(name);
    opened_ = at;
}

RecordedFrame& FrameRecorder::NextSlot(bool sent)
{
    RecordedFrame* slot;
    if (ring_.size() < capacity_) {
        slot = &ring_.emplace_back();
    } else {
        slot = &ring_[oldest_];
        oldest_ = (oldest_ + 1) % capacity_;
    }
    slot->number = next_++;
    slot->ms = std::chrono::duration<double, std::milli>(Clock::now() - opened_).count();
    slot->sent = sent;
    slot->result = CommandResult::Ok;
    slot->port = port_;
    return *slot;
}

void FrameRecorder::Sent(std::span<const uint8_t> request)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    RecordedFrame& frame = NextSlot(true);
    frame.length = static_cast<uint16_t>(std::min(request.size(), frame.bytes.size()));
    std::copy_n(request.begin(), frame.length, frame.bytes.begin());
    requestLength_ = static_cast<uint8_t>(std::min(request.size(), request_.size()));
    std::copy_n(request.begin(), requestLength_, request_.begin());
    frame.requestLength = requestLength_;
    frame.request = request_;
}

void FrameRecorder::Received(std::span<const uint8_t> answer, CommandResult result)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    RecordedFrame& frame = NextSlot(false);
    frame.result = result;
    frame.length = static_cast<uint16_t>(std::min(answer.size(), frame.bytes.size()));
    std::copy_n(answer.begin(), frame.length, frame.bytes.begin());
    frame.requestLength = requestLength_;
    frame.request = request_;
}

uint64_t FrameRecorder::TakeFrom(uint64_t from, std::vector<RecordedFrame>& out) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const size_t held = ring_.size();
    const uint64_t first = next_ - held;
    const size_t skip = from > first ? static_cast<size_t>(std::min<uint64_t>(from - first, held)) : 0;
    out.reserve(out.size() + held - skip);
    for (size_t i = skip; i < held; ++i)
        out.push_back(ring_[(oldest_ + i) % held]);
    return next_;
}

void FrameRecorder::Clear()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    ring_.clear();
    oldest_ = 0;
}

size_t FrameRecorder::Size() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return ring_.size();
}

std::string TraceLineOf(const RecordedFrame& frame)
{
    return frametrace::Line(frame.ms, frame.port ? *frame.port : std::string(),
                            frame.sent ? frametrace::kSent : frametrace::kReceived, frame.Bytes(),
                            frame.sent ? "" : frametrace::JudgedWord(frame.result));
}

std::string TrafficLineOf(const RecordedFrame& frame)
{
    char head[96];
    std::snprintf(head, sizeof head, "%10.3f  %s  %-25s  %-14s  ", frame.ms,
                  frame.sent ? frametrace::kSent : frametrace::kReceived, CommandName(frame.Request()).c_str(),
                  frame.sent ? "" : frametrace::JudgedWord(frame.result));
    return head + frametrace::HexBytes(frame.Bytes());
}
