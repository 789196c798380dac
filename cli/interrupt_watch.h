#pragma once
#include <atomic>
#include <chrono>

namespace orvalenctl {

// While one of these lives, Ctrl+C (SIGINT) and SIGTERM ask the running loop
// to stop instead of ending the process, and wake it from its pause at once.
// One at a time.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool Requested() const;
    // Sets the flag as Ctrl+C would, for a run that has to stop by itself.
    void Request();
    // The flag behind Requested(), for loops on other threads and for the
    // update sequence's stop request.
    const std::atomic<bool>& Flag() const;
    // Pauses until `deadline`; false when an interrupt came before it.
    bool SleepUntil(std::chrono::steady_clock::time_point deadline);
};

} // namespace orvalenctl
