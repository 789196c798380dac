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

// Keeps the frames a port exchanged since it began (or since Clear), up to
// `capacity`: the first half of it from the beginning on, then the newest in
// a ring, so a trace of a long session still holds its start (an update's
// identification, boot hand-over, prepare and erase) and its end, with the
// frames left out between them counted. The default holds two full-size
// firmware updates. The port calls it on whichever thread exchanges (the
// window's, or the update worker's); a frame costs a copy under a lock,
// nothing is allocated once it is full, so an exchange is not slowed.
class FrameRecorder : public FrameObserver {
public:
    using Clock = std::chrono::steady_clock;
    // A full-size update (a 239616-byte image) is 15 458 frames.
    static constexpr size_t kDefaultCapacity = 32768;

    explicit FrameRecorder(size_t capacity = kDefaultCapacity);

    // The link to `port` was opened at `at`: the frames after it carry that
    // name and count their time from it.
    void LinkOpened(const std::string& port, Clock::time_point at);

    void Sent(std::span<const uint8_t> request) override;
    void Received(std::span<const uint8_t> answer, CommandResult result) override;

    // Appends to `out` the frames held whose number is `from` or later, oldest
    // first, and returns the number the next frame will get. Numbers jump
    // where frames were left out.
    uint64_t TakeFrom(uint64_t from, std::vector<RecordedFrame>& out) const;
    void Clear();
    size_t Size() const;
    size_t Capacity() const { return capacity_; }
    // How many of the first frames stay; the rest of the capacity holds the newest.
    size_t HeadCapacity() const { return headCapacity_; }
    // Frames up to this number (exclusive) are kept from the beginning on;
    // later ones only while they are among the newest.
    uint64_t HeadEnd() const;
    // Frames recorded but no longer held, between the first and the newest.
    uint64_t LeftOut() const;
    // Everything this object holds, its frames included.
    size_t BytesHeld() const;

private:
    // Takes the next slot, stamped; under the lock.
    RecordedFrame& NextSlot(bool sent);
    // The `i`-th frame held, oldest first; under the lock.
    const RecordedFrame& HeldAt(size_t i) const;

    const size_t capacity_;
    const size_t headCapacity_;
    mutable std::mutex mutex_;
    // The first headCapacity_ frames, then a ring of the newest ones that is
    // overwritten in turn once the whole vector is full.
    std::vector<RecordedFrame> frames_;
    size_t oldestInRing_ = 0; // index in the ring of its oldest frame, once full
    uint64_t first_ = 0;      // the number of the first frame held
    uint64_t next_ = 0;       // the number of the next frame
    std::shared_ptr<const std::string> port_ = std::make_shared<const std::string>();
    Clock::time_point opened_ = Clock::now();
    uint8_t requestLength_ = 0;
    std::array<uint8_t, 8> request_{};
};

// The frame as a line of the frame trace (link/trace_line.h).
std::string TraceLineOf(const RecordedFrame& frame);
// Frames in the order a recorder gave them, as the lines of a frame trace:
// where their numbers jump, a comment line counts the frames left out; where
// the link was opened again, a comment line names its port.
std::vector<std::string> TraceLinesOf(std::span<const RecordedFrame> frames);
// Where a frame follows `before` (nullptr for none): the frames left out
// between them, and whether the link was opened again in between.
uint64_t FramesLeftOutBetween(const RecordedFrame* before, const RecordedFrame& frame);
bool LinkReopenedBetween(const RecordedFrame* before, const RecordedFrame& frame);
// The frame as the traffic view shows it, without a line end: a tab, the
// time (which the view aligns right at the next stop), then the direction,
// the command named, the judgement and the bytes, each after a tab, so
// columns stay aligned whatever the font.
std::string TrafficLineOf(const RecordedFrame& frame);
