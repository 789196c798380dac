/*
 * Records what an update reports and builds the images and summaries that tests compare. Reports
 * enter through Add and keep their order of arrival; the queries work on a copy taken under the
 * mutex, so a test can read while another thread reports. The image helpers give repeatable
 * content, and the frame summary folds repeated requests into a count.
 */
#include "support/update_support.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>

void PrintTo(UpdateStep step, std::ostream* out)
{
    *out << UpdateStepName(step);
}

void PrintTo(UpdateEnd end, std::ostream* out)
{
    // Indexed by the enum's numeric value, so the order here must follow the declaration of
    // UpdateEnd.
    constexpr const char* kNames[] = {"succeeded", "step failed", "packet failed", "stopped", "not started"};
    *out << kNames[static_cast<size_t>(end)];
}

namespace testsupport {

void RecordingProgress::Add(ProgressEvent event)
{
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<ProgressEvent> RecordingProgress::Events() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<uint32_t> RecordingProgress::Values(ProgressEvent::Kind kind) const
{
    std::vector<uint32_t> values;
    for (const auto& event : Events())
        if (event.kind == kind)
            values.push_back(event.value);
    return values;
}

std::vector<UpdateStep> RecordingProgress::Steps() const
{
    std::vector<UpdateStep> steps;
    for (const auto& event : Events())
        if (event.kind == ProgressEvent::Step)
            steps.push_back(event.step);
    return steps;
}

std::vector<ProgressFinish> RecordingProgress::Finishes() const
{
    std::vector<ProgressFinish> finishes;
    for (const auto& event : Events())
        if (event.kind == ProgressEvent::Finish)
            finishes.push_back({event.end, event.step});
    return finishes;
}

void PrintTo(const ProgressFinish& finish, std::ostream* out)
{
    ::PrintTo(finish.end, out);
    *out << " at " << UpdateStepName(finish.step);
}

std::vector<uint8_t> MakeImage(uint32_t length, uint32_t seed)
{
    std::vector<uint8_t> image(length);
    // The C++ standard fixes this generator's sequence, so one seed gives the same bytes on every
    // platform.
    std::mt19937 noise(seed);
    for (auto& byte : image)
        byte = static_cast<uint8_t>(noise());
    // Stack pointer 0x20005000, reset handler at 0x08004101 (Thumb) inside the image.
    const uint8_t vectors[8] = {0x00, 0x50, 0x00, 0x20, 0x01, 0x41, 0x00, 0x08};
    // A length below 8 takes only part of the vectors, which keeps the copy inside the image.
    std::copy_n(vectors, std::min<uint32_t>(8, length), image.begin());
    return image;
}

std::vector<uint8_t> LoadedImage(std::vector<uint8_t> file)
{
    // Rounds up to a multiple of 4: 16385 bytes become 16388, with three bytes of 0xFF at the end.
    file.resize((file.size() + 3) / 4 * 4, 0xFF);
    return file;
}

std::vector<std::string> DescribeFrames(const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<std::string> described;
    std::string last;
    int run = 0;
    // Emits the finished run. Before the first frame run is 0 and nothing is added, so no frames
    // give an empty list.
    auto flush = [&] {
        if (run > 0)
            described.push_back(run == 1 ? last : last + "*" + std::to_string(run));
    };
    for (const auto& frame : frames) {
        char name[8];
        if (frame.size() > 2 && frame[1] == 0x15)
            std::snprintf(name, sizeof name, "15/%02X", frame[2]);
        else
            std::snprintf(name, sizeof name, "%02X", frame.size() > 1 ? frame[1] : 0);
        if (name == last) {
            ++run;
            continue;
        }
        flush();
        last = name;
        run = 1;
    }
    // The last run has no differing frame after it to push it out.
    flush();
    return described;
}

} // namespace testsupport
