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

// The update sequence's steps and progress on `err`, in `style`, in English.
class FlashProgress : public IUpdateProgress {
public:
    FlashProgress(std::ostream& err, ProgressStyle style);

    void ResetProgress(uint32_t upper) override;
    void BeginStep(UpdateStep step) override;
    void ReportFlashProgress(uint32_t position) override;
    void FinishProgress(UpdateEnd end, UpdateStep step) override;

private:
    static constexpr int kBarWidth = 40;

    std::string Elapsed() const;
    void DrawBar(int percent, uint32_t position);
    void PrintTenth(int percent, uint32_t position);
    void EndBarLine();

    std::ostream& err_;
    const ProgressStyle style_;
    const std::chrono::steady_clock::time_point started_;
    const char* latestStep_ = "";
    uint32_t range_ = 0;
    int lastPercent_ = -1;
    int lastTenth_ = 0;
    bool barShown_ = false;
};

} // namespace orvalenctl
