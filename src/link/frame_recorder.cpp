/*
 * Records the frames of a link in bounded memory and formats them as text. The first half of the
 * capacity keeps the earliest frames for good, and the rest is a ring that keeps the latest, so a
 * long run loses its middle. Sent and Received claim a slot through NextSlot, and TakeFrom copies
 * frames out in order of their numbers. One mutex guards the recorder's state, while the
 * formatting functions below work on copies and need no lock.
 */
#include "link/frame_recorder.h"

#include <algorithm>
#include <cstdio>

#include "link/command_names.h"
#include "link/trace_line.h"

// At least 2, so that the head and the ring each get a slot and the modulo by the ring size never
// divides by zero. The second initializer reads capacity_, which therefore has to be declared
// ahead of headCapacity_.
FrameRecorder::FrameRecorder(size_t capacity) : capacity_(std::max<size_t>(capacity, 2)), headCapacity_(capacity_ / 2)
{
}

// Each opening allocates a new name even for the same port, because LinkReopenedBetween compares
// the pointers and not the texts.
void FrameRecorder::LinkOpened(const std::string& port, Clock::time_point at)
{
    auto name = std::make_shared<const std::string>(port);
    const std::lock_guard<std::mutex> lock(mutex_);
    port_ = std::move(name);
    opened_ = at;
}

// The caller must hold the mutex. With a capacity of 10 the head is slots 0 to 4; the 11th frame
// overwrites slot 5 and the oldest ring entry becomes the one in slot 6. A reused slot still holds
// its old frame, so the caller must set the length, bytes and request as well.
RecordedFrame& FrameRecorder::NextSlot(bool sent)
{
    RecordedFrame* slot;
    if (frames_.size() < capacity_) {
        slot = &frames_.emplace_back();
    } else {
        const size_t ringSize = capacity_ - headCapacity_;
        slot = &frames_[headCapacity_ + oldestInRing_];
        oldestInRing_ = (oldestInRing_ + 1) % ringSize;
    }
    slot->number = next_++;
    slot->ms = std::chrono::duration<double, std::milli>(Clock::now() - opened_).count();
    slot->sent = sent;
    slot->result = CommandResult::Ok;
    slot->port = port_;
    return *slot;
}

// Maps a position in age order to a slot; the mutex must be held. With a capacity of 10 and
// oldestInRing_ at 2, position 5 is slot 7 and position 9 is slot 6.
const RecordedFrame& FrameRecorder::HeldAt(size_t i) const
{
    if (i < headCapacity_ || frames_.size() < capacity_)
        return frames_[i];
    const size_t ringSize = capacity_ - headCapacity_;
    return frames_[headCapacity_ + (oldestInRing_ + i - headCapacity_) % ringSize];
}

void FrameRecorder::Sent(std::span<const uint8_t> request)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    RecordedFrame& frame = NextSlot(true);
    frame.length = static_cast<uint16_t>(std::min(request.size(), frame.bytes.size()));
    std::copy_n(request.begin(), frame.length, frame.bytes.begin());
    // The start of the request is kept so that the answers after it can carry it and be named by
    // it.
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

// Appends the held frames numbered `from` or higher and returns the number to ask from next time,
// so repeated calls deliver each frame once.
uint64_t FrameRecorder::TakeFrom(uint64_t from, std::vector<RecordedFrame>& out) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const size_t held = frames_.size();
    // Numbers grow with the position, so the first one wanted is found by halves.
    size_t low = 0;
    size_t high = held;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (HeldAt(middle).number < from)
            low = middle + 1;
        else
            high = middle;
    }
    out.reserve(out.size() + held - low);
    for (size_t i = low; i < held; ++i)
        out.push_back(HeldAt(i));
    return next_;
}

void FrameRecorder::Clear()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
    oldestInRing_ = 0;
    // Numbering goes on after a clear, so a number returned by TakeFrom earlier stays usable.
    first_ = next_;
}

size_t FrameRecorder::Size() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return frames_.size();
}

uint64_t FrameRecorder::HeadEnd() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return first_ + headCapacity_;
}

// Frames numbered since the last clear minus those held: 12 recorded with a capacity of 10 gives
// 2.
uint64_t FrameRecorder::LeftOut() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return next_ - first_ - frames_.size();
}

size_t FrameRecorder::BytesHeld() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return sizeof(*this) + frames_.capacity() * sizeof(RecordedFrame);
}

std::string TraceLineOf(const RecordedFrame& frame)
{
    return frametrace::Line(frame.ms, frame.port ? *frame.port : std::string(),
                            frame.sent ? frametrace::kSent : frametrace::kReceived, frame.Bytes(),
                            frame.sent ? "" : frametrace::JudgedWord(frame.result));
}

// Number 7 directly after number 4 means 2 were left out; the first frame of a list has nothing to
// compare with and gives 0.
uint64_t FramesLeftOutBetween(const RecordedFrame* before, const RecordedFrame& frame)
{
    return before != nullptr && frame.number > before->number + 1 ? frame.number - before->number - 1 : 0;
}

bool LinkReopenedBetween(const RecordedFrame* before, const RecordedFrame& frame)
{
    // Every Open gives the frames after it a name of their own.
    return before != nullptr && before->port != frame.port;
}

std::vector<std::string> TraceLinesOf(std::span<const RecordedFrame> frames)
{
    std::vector<std::string> lines;
    lines.reserve(frames.size() + 1);
    const RecordedFrame* before = nullptr;
    for (const RecordedFrame& frame : frames) {
        // Both notes go before the frame they concern, since the gap and the new time base lie
        // ahead of it.
        if (const uint64_t leftOut = FramesLeftOutBetween(before, frame))
            lines.push_back(frametrace::Comment(std::to_string(leftOut) + " frames left out here"));
        if (LinkReopenedBetween(before, frame))
            lines.push_back(frametrace::Comment("link opened again: " + (frame.port ? *frame.port : std::string()) +
                                                "; times count from here"));
        lines.push_back(TraceLineOf(frame));
        before = &frame;
    }
    return lines;
}

// The line starts with a tab, leaving the first column empty; the judgement column stays empty for
// a sent frame.
std::string TrafficLineOf(const RecordedFrame& frame)
{
    char head[96];
    std::snprintf(head, sizeof head, "\t%.3f\t%s\t%s\t%s\t", frame.ms,
                  frame.sent ? frametrace::kSent : frametrace::kReceived, CommandName(frame.Request()).c_str(),
                  frame.sent ? "" : frametrace::JudgedWord(frame.result));
    return head + frametrace::HexBytes(frame.Bytes());
}
