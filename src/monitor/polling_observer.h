#pragma once
#include <chrono>

#include "link/status_commands.h"
#include "monitor/poll_status.h"

// Why a polling run ended.
enum class PollingStop {
    User,         // the stop button
    LinkClosed,   // Close while polling
    WindowClosed, // the window went while polling
    DeviceLost,   // no answer, or the port found closed
    BadAnswers,   // damaged or foreign answers, kMonitorFailuresToStop in a row
};

// When a poll ended: the steady time for spans and rates, the wall time for
// the log.
struct PollTime {
    std::chrono::steady_clock::time_point steady;
    std::chrono::system_clock::time_point wall;
    static PollTime Now() { return {std::chrono::steady_clock::now(), std::chrono::system_clock::now()}; }
};

// Follows the polling of whoever polls, without sending anything itself.
class PollingObserver {
public:
    virtual ~PollingObserver() = default;
    virtual void OnPollingStarted() = 0;
    virtual void OnPollAnswered(const PollTime& at, const StatusCounters& counters) = 0;
    virtual void OnPollFailed(const PollTime& at, PollStatus status) = 0;
    virtual void OnPollingStopped(PollingStop reason) = 0;
};
