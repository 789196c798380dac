#pragma once
#include <chrono>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cli/provision/port_record.h"
#include "cli/provision/job.h"

namespace orvalenctl {

// One line per port showing its step, percentage and time. On a terminal the
// lines stand still and are redrawn in place (Redraw, from one thread); else
// every step, every tenth of a step's progress and every end is a plain line
// of its own, written as it happens, so a log file gets no carriage returns.
class ProgressBoard {
public:
    ProgressBoard(std::ostream& err, bool live, const std::vector<std::string>& ports, int columns);
    ~ProgressBoard();
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    // The activity of port `index`, safe to use from that port's thread.
    IPortActivity& Row(size_t index);
    void Finish(size_t index, const PortRecord& record);
    // A message of its own, above the live lines.
    void Note(const std::string& text);
    // Live: draws every line again. Plain: nothing to do.
    void Redraw();

private:
    using Clock = std::chrono::steady_clock;
    class RowActivity;
    struct Line {
        std::string port;
        std::string step = "waiting";
        int percent = -1; // none shown
        Clock::time_point started;
        std::chrono::duration<double> elapsed{}; // kept once finished
        bool finished = false;
    };

    void SetStep(size_t index, const std::string& text);
    void SetPercent(size_t index, int percent);
    std::string LineText(const Line& line) const;
    void PrintPlain(const Line& line, const std::string& text);
    void DrawLocked();

    std::ostream& err_;
    const bool live_;
    const size_t width_;
    size_t portWidth_ = 0;
    std::mutex mutex_;
    std::vector<Line> lines_;
    std::vector<std::unique_ptr<RowActivity>> rows_;
    std::vector<std::string> notes_;
    bool drawn_ = false;
};

} // namespace orvalenctl
