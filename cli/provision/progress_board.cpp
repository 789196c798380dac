/*
 * Keeps one line of state per port and shows it on a stream in plain or live mode. Port threads
 * report through their RowActivity, which adds its index and calls SetStep or SetPercent. In plain
 * mode these print as they happen; in live mode they only change the line, and Redraw shows it.
 * One mutex guards lines, notes and output, so LineText, PrintPlain and DrawLocked need the caller
 * to hold it.
 */
#include "cli/provision/progress_board.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/elapsed_text.h"

namespace orvalenctl {

namespace {

constexpr int kPlainPercentStep = 10;
constexpr const char* kClearLine = "\x1b[2K";

} // namespace

class ProgressBoard::RowActivity : public IPortActivity {
public:
    RowActivity(ProgressBoard& board, size_t index) : board_(board), index_(index) {}
    void Step(const std::string& text) override { board_.SetStep(index_, text); }
    void Percent(int percent) override { board_.SetPercent(index_, percent); }

private:
    ProgressBoard& board_;
    size_t index_;
};

ProgressBoard::ProgressBoard(std::ostream& err, bool live, const std::vector<std::string>& ports, int columns)
    : err_(err), live_(live), width_(static_cast<size_t>(std::max(columns, 20) - 1))
{
    const Clock::time_point now = Clock::now();
    for (size_t index = 0; index < ports.size(); ++index) {
        lines_.push_back({ports[index], "waiting", -1, now, {}, false});
        rows_.push_back(std::make_unique<RowActivity>(*this, index));
        portWidth_ = std::max(portWidth_, ports[index].size());
    }
}

// Defined here because unique_ptr needs the complete RowActivity to delete it, and the header only
// declares that class.
ProgressBoard::~ProgressBoard() = default;

IPortActivity& ProgressBoard::Row(size_t index)
{
    return *rows_.at(index);
}

void ProgressBoard::SetStep(size_t index, const std::string& text)
{
    std::lock_guard lock(mutex_);
    Line& line = lines_[index];
    line.step = text;
    line.percent = -1;
    if (!live_)
        PrintPlain(line, text);
}

void ProgressBoard::SetPercent(size_t index, int percent)
{
    std::lock_guard lock(mutex_);
    Line& line = lines_[index];
    const int before = line.percent;
    line.percent = percent;
    // Prints only on entering a higher tenth: 19 to 20 prints, 20 to 29 does not, 5 to 37 prints
    // once. The -1 of a fresh step counts as 0.
    if (!live_ && percent / kPlainPercentStep > std::max(before, 0) / kPlainPercentStep)
        PrintPlain(line, line.step + " " + std::to_string(percent) + " %");
}

void ProgressBoard::Finish(size_t index, const PortRecord& record)
{
    std::lock_guard lock(mutex_);
    Line& line = lines_[index];
    // Set before printing, so that PrintPlain takes the record's time and not the running clock.
    line.finished = true;
    line.elapsed = record.elapsed;
    line.percent = -1;
    line.step = record.reason.empty() ? ResultName(record) : std::string(ResultName(record)) + ": " + record.reason;
    if (!live_)
        PrintPlain(line, line.step);
}

void ProgressBoard::Note(const std::string& text)
{
    std::lock_guard lock(mutex_);
    if (live_) {
        // Held until the next Redraw; a note added after the last one is not shown.
        notes_.push_back(text);
        return;
    }
    err_ << text << std::endl;
}

void ProgressBoard::Redraw()
{
    std::lock_guard lock(mutex_);
    if (live_)
        DrawLocked();
}

std::string ProgressBoard::LineText(const Line& line) const
{
    // portWidth_ is the longest name's length, so the subtraction cannot go below zero: beside
    // COM12, COM3 gets 3 blanks.
    std::string text = line.port + std::string(portWidth_ - line.port.size() + 2, ' ') + line.step;
    if (line.percent >= 0)
        text += " " + std::to_string(line.percent) + " %";
    text += "  " + ElapsedText(line.finished ? line.elapsed : Clock::now() - line.started);
    return text;
}

void ProgressBoard::PrintPlain(const Line& line, const std::string& text)
{
    const std::chrono::duration<double> elapsed = line.finished ? line.elapsed : Clock::now() - line.started;
    err_ << line.port << ": " << text << " (" << ElapsedText(elapsed) << ")" << std::endl;
}

// Back to the first line, then every line cleared and written again; notes
// go in first, so they stay above the lines for good.
void ProgressBoard::DrawLocked()
{
    if (drawn_ && !lines_.empty())
        err_ << "\x1b[" << lines_.size() << "A\r";
    for (const std::string& note : notes_)
        err_ << kClearLine << note << '\n';
    notes_.clear();
    for (const Line& line : lines_) {
        std::string text = LineText(line);
        // A wrapped line would take two rows, and the next draw, moving up one row per port, would
        // start too low.
        if (text.size() > width_)
            text.resize(width_);
        err_ << kClearLine << text << '\n';
    }
    err_.flush();
    drawn_ = true;
}

} // namespace orvalenctl
