/*
 * Covers how recorded frames are named, stored and turned into trace text. Requests and answers
 * enter the recorder in sending order and get running numbers; a reader fetches them with
 * TakeFrom, passing the number the last call returned to get only what is new. CommandName and the
 * trace functions then work on the fetched copies. When the bound is reached, frames from the
 * middle are dropped, and the trace text says how many.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/command_names.h"
#include "link/frame.h"
#include "link/frame_recorder.h"
#include "link/trace_line.h"

namespace {

// Gives BuildFrame a buffer of full frame size and then shrinks it to the length returned, so the
// vector ends right after the CRC.
std::vector<uint8_t> Request(uint8_t function, std::vector<uint8_t> body = {})
{
    std::vector<uint8_t> frame(kFrameBufferSize);
    frame.resize(BuildFrame(frame.data(), function, body.data(), static_cast<uint16_t>(body.size())));
    return frame;
}

struct NameCase {
    const char* name;
    std::vector<uint8_t> request;
    const char* expected;
};

TEST(CommandNameTest, NamesEveryRequestFromTheCommandTable)
{
    // The packet index is shown in decimal and the block address is read high byte first: 08 00 44
    // 00 becomes 0x08004400. An unknown sub-code still shows both codes, while a single byte holds
    // no function code and gives a question mark.
    const NameCase cases[] = {
        {"identification", Request(0x2B), "0x2B identification"},
        {"status", Request(0x04), "0x04 status"},
        {"settings read", Request(0x03), "0x03 settings read"},
        {"settings write", Request(0x10, std::vector<uint8_t>(28)), "0x10 settings write"},
        {"CAN reset", Request(0x17), "0x17 CAN reset"},
        {"boot loader entry", Request(0x15, {0x10}), "0x15/0x10 boot loader entry"},
        {"flash prepare", Request(0x15, {0x20}), "0x15/0x20 flash prepare"},
        {"flash erase", Request(0x15, {0x30, 0, 3, 0xA8, 0}), "0x15/0x30 flash erase"},
        {"flash packet with its index", Request(0x15, {0x40, 17, 2, 0xAA, 0xBB}), "0x15/0x40 flash packet 17"},
        {"flash block with its address", Request(0x15, {0x50, 0x08, 0x00, 0x44, 0x00, 4, 0, 0x12, 0x34}),
         "0x15/0x50 flash block write at 0x08004400"},
        {"flash finish", Request(0x15, {0xF0, 0, 3, 0xA8, 0, 0x12, 0x34}), "0x15/0xF0 flash finish"},
        {"unknown function", Request(0x42), "0x42 unknown"},
        {"unknown sub-code", Request(0x15, {0x41}), "0x15/0x41 unknown"},
        {"too short to say", {0x01}, "?"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(CommandName(c.request), c.expected) << c.name;
}

TEST(TraceLineTest, WritesTheCommandLinesTraceFormat)
{
    const std::vector<uint8_t> request{0x01, 0x2B, 0x40, 0x3F};
    // The time is rounded to three decimals and right-aligned in ten columns, so 12.3456 becomes
    // 12.346 behind four spaces. An empty last argument adds nothing after the bytes.
    EXPECT_EQ(frametrace::Line(12.3456, "/dev/pts/7", frametrace::kSent, request, ""),
              "    12.346 /dev/pts/7 -> 01 2B 40 3F\n");
    EXPECT_EQ(frametrace::Line(3001.5, "/dev/ttyUSB0", frametrace::kReceived, {}, "no-answer"),
              "  3001.500 /dev/ttyUSB0 <- (nothing)  no-answer\n");
    EXPECT_STREQ(frametrace::JudgedWord(CommandResult::Ok), "ok");
    EXPECT_STREQ(frametrace::JudgedWord(CommandResult::BadHeader), "foreign-answer");
}

// A week of polling is millions of frames; the recorder holds the first half
// of its bound and the newest frames, and no more.
TEST(FrameRecorderTest, KeepsTheFirstAndTheNewestFramesUpToItsBoundInOrder)
{
    constexpr size_t kBound = 50;
    FrameRecorder recorder(kBound);
    recorder.LinkOpened("/dev/ttyS0", FrameRecorder::Clock::now());
    const std::vector<uint8_t> status = Request(0x04);
    // Each round records two frames, so numbers run from 0 to 1999. With a bound of 50, frames
    // 0-24 and 1975-1999 remain and 1950 are left out.
    for (int i = 0; i < 1000; ++i) {
        recorder.Sent(status);
        recorder.Received({}, CommandResult::NoAnswer);
    }
    EXPECT_EQ(recorder.Size(), kBound);
    EXPECT_EQ(recorder.HeadEnd(), kBound / 2);
    EXPECT_EQ(recorder.LeftOut(), 2000u - kBound);

    std::vector<RecordedFrame> frames;
    EXPECT_EQ(recorder.TakeFrom(0, frames), 2000u);
    ASSERT_EQ(frames.size(), kBound);
    for (size_t i = 0; i < frames.size(); ++i) {
        // At i = 25 this gives 2000 - 50 + 25 = 1975, the first of the newest frames. The offset
        // 1950 is even, so the check that even positions are requests holds on both sides of the
        // gap.
        const uint64_t number = i < kBound / 2 ? i : 2000u - kBound + i;
        EXPECT_EQ(frames[i].number, number);
        EXPECT_EQ(frames[i].sent, i % 2 == 0);
        EXPECT_EQ(CommandName(frames[i].Request()), "0x04 status") << "an answer is named after its request";
    }
    // Skips the ten time columns and the space after them, since the time differs from run to run.
    EXPECT_EQ(TraceLineOf(frames[1]).substr(11), "/dev/ttyS0 <- (nothing)  no-answer\n");
    const std::vector<std::string> lines = TraceLinesOf(frames);
    // The extra line is the note about the gap. It stands at index 25, between the first frames
    // and the newest, and pushes the later ones down by one.
    ASSERT_EQ(lines.size(), kBound + 1);
    EXPECT_EQ(lines[kBound / 2], "# " + std::to_string(2000u - kBound) + " frames left out here\n");
    EXPECT_EQ(lines[kBound / 2 + 1], TraceLineOf(frames[kBound / 2]));

    std::vector<RecordedFrame> newer;
    recorder.Sent(status);
    EXPECT_EQ(recorder.TakeFrom(2000, newer), 2001u);
    ASSERT_EQ(newer.size(), 1u) << "only what came since";
    EXPECT_EQ(newer[0].number, 2000u);
    newer.clear();
    // Starting inside the first half returns 15 frames from there and the 25 newest. Frame 1975
    // has meanwhile given way to frame 2000, so the total is still 40.
    EXPECT_EQ(recorder.TakeFrom(10, newer), 2001u);
    ASSERT_EQ(newer.size(), kBound - 10) << "from inside the first frames on";
    EXPECT_EQ(newer[0].number, 10u);

    recorder.Clear();
    EXPECT_EQ(recorder.Size(), 0u);
    EXPECT_EQ(recorder.LeftOut(), 0u);
    newer.clear();
    // Clearing does not restart the numbering, so a reader that kept its last position can go on
    // using it and will not mistake new frames for old ones.
    EXPECT_EQ(recorder.TakeFrom(0, newer), 2001u);
    EXPECT_TRUE(newer.empty());
    recorder.Sent(status);
    // The frame just sent has number 2001, so the new first half covers 2001 to 2025 and ends
    // before 2026.
    EXPECT_EQ(recorder.HeadEnd(), 2001u + kBound / 2) << "the first frames are those after the clear";
}

// A full-size update is 15 458 frames: two of them fit whole.
TEST(FrameRecorderTest, TheDefaultBoundHoldsTwoFullSizeUpdates)
{
    FrameRecorder recorder;
    // Each half is checked by itself: the first must hold one whole update and the newest another,
    // because a large total with uneven halves could still cut into one of them.
    EXPECT_GE(recorder.HeadCapacity(), 15458u);
    EXPECT_GE(recorder.Capacity() - recorder.HeadCapacity(), 15458u);
}

// A later Open restarts the times; the trace says so where it happens.
TEST(FrameRecorderTest, ATraceMarksWhereTheLinkWasOpenedAgain)
{
    FrameRecorder recorder;
    recorder.LinkOpened("/dev/ttyS0", FrameRecorder::Clock::now());
    recorder.Sent(Request(0x2B));
    recorder.LinkOpened("/dev/ttyS1", FrameRecorder::Clock::now());
    recorder.Sent(Request(0x2B));
    std::vector<RecordedFrame> frames;
    recorder.TakeFrom(0, frames);
    const std::vector<std::string> lines = TraceLinesOf(frames);
    // Two frames and one mark between them; the first opening gets no mark of its own.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "# link opened again: /dev/ttyS1; times count from here\n");
    EXPECT_NE(lines[2].find("/dev/ttyS1 -> 01 2B"), std::string::npos) << lines[2];
}

} // namespace
