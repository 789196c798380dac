#pragma once
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "update/update_progress.h"

namespace orvalenctl {

// How a single-port flash shows its progress on stderr.
enum class ProgressStyle {
    Bar,   // a terminal: step lines, and the flash progress as one line redrawn in place
    Lines, // a log or a pipe: a line per step and per tenth of the image, never a carriage return
    Quiet, // nothing
};

// The update sequence's steps and progress on `err`, in `style`; it also
// keeps the latest step begun, which tells where a stopped update left the
// repeater.
class FlashProgress : public IUpdateProgress {
public:
    FlashProgress(std::ostream& err, ProgressStyle style);

    void ResetProgress(uint32_t upper) override;
    void SetProgressText(const char* text) override;
    void ReportFlashProgress(uint32_t position) override;
    void FinishProgress(const char* text) override;

    // The text of the latest step begun; empty before the first.
    const std::string& LatestStep() const { return latestStep_; }

private:
    static constexpr int kBarWidth = 40;

    std::string Elapsed() const;
    void DrawBar(int percent, uint32_t position);
    void PrintTenth(int percent, uint32_t position);
    void EndBarLine();

    std::ostream& err_;
    const ProgressStyle style_;
    const std::chrono::steady_clock::time_point started_;
    std::string latestStep_;
    uint32_t range_ = 0;
    int lastPercent_ = -1;
    int lastTenth_ = 0;
    bool barShown_ = false;
};

} // namespace orvalenctl
