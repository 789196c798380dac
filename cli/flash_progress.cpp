/*
 * Shows the progress of one update on a stream as a redrawn bar, as plain lines or not at all. The
 * update sequence drives it through the IUpdateProgress methods, and times count from
 * construction. A drawn bar leaves the cursor on its line, which barShown_ records, so step and
 * closing lines call EndBarLine first.
 */
#include "cli/flash_progress.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/elapsed_text.h"
#include "update/update_step_words.h"

namespace orvalenctl {

FlashProgress::FlashProgress(std::ostream& err, ProgressStyle style)
    : err_(err), style_(style), started_(std::chrono::steady_clock::now())
{
}

void FlashProgress::ResetProgress(uint32_t upper)
{
    EndBarLine();
    range_ = upper;
    // No real percentage equals -1, so the first report is never dropped as a repeat, even at 0 %.
    lastPercent_ = -1;
    lastTenth_ = 0;
}

void FlashProgress::BeginStep(UpdateStep step)
{
    // Only the pointer is kept, so the text must stay valid until the next step.
    latestStep_ = StepText(kUpdateTextsEnglish, step);
    if (style_ == ProgressStyle::Quiet)
        return;
    EndBarLine();
    err_ << latestStep_ << " ..." << std::endl;
}

void FlashProgress::ReportFlashProgress(uint32_t position)
{
    const int percent = FlashPercent(position, range_);
    // Repeats of a percentage are skipped, but a report at the end of the range passes, so the
    // byte count can reach its total.
    if (percent == lastPercent_ && position < range_)
        return;
    lastPercent_ = percent;
    // In Lines style 9 % prints nothing and 10 % prints; a jump from 18 % to 35 % prints one line,
    // for 35 %.
    if (style_ == ProgressStyle::Bar)
        DrawBar(percent, std::min(position, range_));
    else if (style_ == ProgressStyle::Lines && percent / 10 > lastTenth_)
        PrintTenth(percent, std::min(position, range_));
}

void FlashProgress::FinishProgress(UpdateEnd end, UpdateStep step)
{
    const char* text = FinalText(kUpdateTextsEnglish, end, step);
    if (style_ == ProgressStyle::Quiet || text == nullptr)
        return;
    EndBarLine();
    err_ << text << " (" << Elapsed() << ")" << std::endl;
}

std::string FlashProgress::Elapsed() const
{
    return ElapsedText(std::chrono::steady_clock::now() - started_);
}

// Bar, percentage, bytes and time since the update began.
void FlashProgress::DrawBar(int percent, uint32_t position)
{
    // 30 % gives 12 of 40 cells. The percentage must lie in 0 to 100, or a negative count would
    // turn into a huge string length.
    const int filled = percent * kBarWidth / 100;
    char percentText[8];
    std::snprintf(percentText, sizeof percentText, "%3d %%", percent);
    err_ << "\r[" << std::string(static_cast<size_t>(filled), '#')
         << std::string(static_cast<size_t>(kBarWidth - filled), '.') << "] " << percentText << "  " << position
         << " / " << range_ << " bytes  " << Elapsed() << std::flush;
    barShown_ = true;
}

// "Writing the flash: 30 %  4096 / 16388 bytes  1.2 s", once per tenth reached.
void FlashProgress::PrintTenth(int percent, uint32_t position)
{
    lastTenth_ = percent / 10;
    err_ << latestStep_ << ": " << percent << " %  " << position << " / " << range_ << " bytes  " << Elapsed()
         << std::endl;
}

void FlashProgress::EndBarLine()
{
    if (!barShown_)
        return;
    err_ << std::endl;
    barShown_ = false;
}

} // namespace orvalenctl
