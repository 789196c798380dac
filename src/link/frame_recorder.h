#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/frame_observer.h"

// One frame as the recorder keeps it.
struct RecordedFrame {
    uint64_t number = 0; // counts every frame recorded, clears included, so a reader can ask for what is new
    double ms = 0;       // since the link was opened
    bool sent = false;
    CommandResult result = CommandResult::Ok; // how an answer was judged
    std::shared_ptr<const std::string> port;  // as the link was opened
    uint16_t length = 0;
    std::array<uint8_t, kFrameBufferSize> bytes{};
    // The start of the request this frame is or answers, enough to name it.
    uint8_t requestLength = 0;
    std::array<uint8_t, 8> request{};

    std::span<const uint8_t> Bytes() const { return {bytes.data(), length}; }
    std::span<const uint8_t> Request() const { return {request.data(), requestLength}; }
};

// Keeps the latest frames a port exchanged, at most `capacity`, the oldest
// going first: a week of monitoring holds what an hour does. The port calls
// it on whichever thread exchanges (the window's, or the update worker's);
// a frame costs a copy under a lock, nothing is allocated once the ring is
// full, so an exchange is not slowed.
class FrameRecorder : public FrameObserver {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kDefaultCapacity = 10000;

    explicit FrameRecorder(size_t capacity = kDefaultCapacity);

    // The link to `port` was opened at `at`: the frames after it carry that
    // name and count their time from it.
    void LinkOpened(const std::string& port, Clock::time_point at);

    void Sent(std::span<const uint8_t> request) override;
    void Received(std::span<const uint8_t> answer, CommandResult result) override;

    // Appends to `out` the frames held whose number is `from` or later, oldest
    // first, and returns the number the next frame will get.
    uint64_t TakeFrom(uint64_t from, std::vector<RecordedFrame>& out) const;
    void Clear();
    size_t Size() const;
    size_t Capacity() const { return capacity_; }

private:
    // Takes the next slot of the ring, stamped; under the lock.
    RecordedFrame& NextSlot(bool sent);

    const size_t capacity_;
    mutable std::mutex mutex_;
    std::vector<RecordedFrame> ring_; // grows to capacity_, then is overwritten in turn
    size_t oldest_ = 0;               // index in ring_ of the oldest frame once it is full
    uint64_t next_ = 0;               // the number of the next frame
    std::shared_ptr<const std::string> port_ = std::make_shared<const std::string>();
    Clock::time_point opened_ = Clock::now();
    uint8_t requestLength_ = 0;
    std::array<uint8_t, 8> request_{};
};

// The frame as a line of the frame trace (link/trace_line.h).
std::string TraceLineOf(const RecordedFrame& frame);
// The frame as the traffic view shows it, without a line end: the time, the
// direction, the command named, the judgement, then the bytes, which may run
// long.
std::string TrafficLineOf(const RecordedFrame& frame);
