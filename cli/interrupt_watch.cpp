/*
 * Implements the stop request and the interruptible pause on one process-wide atomic flag, which
 * the platform's interrupt handling shares.
 */
#include "cli/interrupt_watch.h"

#include "cli/interrupt_wake.h"

namespace orvalenctl {

namespace detail {
std::atomic<bool> g_interrupted{false};
} // namespace detail

bool InterruptWatch::Requested() const
{
    return detail::g_interrupted.load();
}

void InterruptWatch::Request()
{
    detail::g_interrupted.store(true);
}

const std::atomic<bool>& InterruptWatch::Flag() const
{
    return detail::g_interrupted;
}

bool InterruptWatch::SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    // An early wake-up only leads to another wait for what is left. The flag is tested before the
    // deadline, so a pending interrupt gives false even when time is up. With 1.2 ms left the wait
    // is 2 ms.
    while (!Requested()) {
        const auto left = deadline - steady_clock::now();
        if (left <= steady_clock::duration::zero())
            return true;
        // Rounded up so the pause never ends before the deadline.
        detail::WaitForWake(duration_cast<milliseconds>(left + milliseconds(1) - nanoseconds(1)));
    }
    return false;
}

} // namespace orvalenctl
