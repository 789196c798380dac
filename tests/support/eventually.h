#pragma once
#include <chrono>
#include <thread>

namespace testsupport {

// Waits for a state reached on another thread or in an event loop, such as
// the end of a firmware restart; there is no event to wait on, so it looks
// again after every `between` (by default a 1 ms nap).
template <typename Condition, typename Between>
bool Eventually(Condition condition, std::chrono::milliseconds limit, Between between)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        between();
    }
    return true;
}

template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
{
    return Eventually(condition, limit, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

} // namespace testsupport
