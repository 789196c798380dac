#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "update/update_progress.h"

namespace testsupport {

// Everything a progress view is asked to do, in order.
struct ProgressEvent {
    enum Kind { Reset, Text, Flash, Finish } kind;
    uint32_t value = 0;
    std::string text;
};

class RecordingProgress : public IUpdateProgress {
public:
    void ResetProgress(uint32_t upper) override { Add({ProgressEvent::Reset, upper, {}}); }
    void SetProgressText(const char* text) override { Add({ProgressEvent::Text, 0, text}); }
    void ReportFlashProgress(uint32_t position) override { Add({ProgressEvent::Flash, position, {}}); }
    void FinishProgress(const char* text) override { Add({ProgressEvent::Finish, 0, text}); }

    std::vector<ProgressEvent> Events() const;
    std::vector<uint32_t> Values(ProgressEvent::Kind kind) const;
    std::vector<std::string> Texts(ProgressEvent::Kind kind) const;

private:
    void Add(ProgressEvent event);

    mutable std::mutex mutex_;
    std::vector<ProgressEvent> events_;
};

// Bytes of a plausible application image: the first word points into RAM,
// the rest is seeded noise so misplaced blocks cannot go unnoticed.
std::vector<uint8_t> MakeImage(uint32_t length, uint32_t seed = 1);

// The image a successful load makes of `file`: its bytes, then 0xFF up to a
// whole number of 32-bit words.
std::vector<uint8_t> LoadedImage(std::vector<uint8_t> file);

// The requests as "2B", "15/40" and so on, runs of one kind as "15/40*32".
std::vector<std::string> DescribeFrames(const std::vector<std::vector<uint8_t>>& frames);

} // namespace testsupport
