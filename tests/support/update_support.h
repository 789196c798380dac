#pragma once
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "update/update_progress.h"

// Steps and ends by name in the messages of failed expectations.
void PrintTo(UpdateStep step, std::ostream* out);
void PrintTo(UpdateEnd end, std::ostream* out);

namespace testsupport {

// Everything a progress view is asked to do, in order.
struct ProgressEvent {
    enum Kind { Reset, Step, Flash, Finish } kind;
    uint32_t value = 0;
    UpdateStep step = UpdateStep::CheckRunning; // Step and Finish
    UpdateEnd end = UpdateEnd::NotStarted;      // Finish
};

// What a progress view is finally told: how the update ended and at which step.
struct ProgressFinish {
    UpdateEnd end;
    UpdateStep step;
    bool operator==(const ProgressFinish&) const = default;
};

void PrintTo(const ProgressFinish& finish, std::ostream* out);

class RecordingProgress : public IUpdateProgress {
public:
    void ResetProgress(uint32_t upper) override { Add({ProgressEvent::Reset, upper}); }
    void BeginStep(UpdateStep step) override { Add({ProgressEvent::Step, 0, step}); }
    void ReportFlashProgress(uint32_t position) override { Add({ProgressEvent::Flash, position}); }
    void FinishProgress(UpdateEnd end, UpdateStep step) override { Add({ProgressEvent::Finish, 0, step, end}); }

    std::vector<ProgressEvent> Events() const;
    std::vector<uint32_t> Values(ProgressEvent::Kind kind) const;
    std::vector<UpdateStep> Steps() const;
    std::vector<ProgressFinish> Finishes() const;

private:
    void Add(ProgressEvent event);

    mutable std::mutex mutex_;
    std::vector<ProgressEvent> events_;
};

// Bytes of a plausible application image: the first word points into RAM,
// the second at a reset handler inside the image, the rest is seeded noise so misplaced blocks cannot go unnoticed.
std::vector<uint8_t> MakeImage(uint32_t length, uint32_t seed = 1);

// The image a successful load makes of `file`: its bytes, then 0xFF up to a
// whole number of 32-bit words.
std::vector<uint8_t> LoadedImage(std::vector<uint8_t> file);

// The requests as "2B", "15/40" and so on, runs of one kind as "15/40*32".
std::vector<std::string> DescribeFrames(const std::vector<std::vector<uint8_t>>& frames);

} // namespace testsupport
