#pragma once
#include <atomic>
#include <chrono>

// What the platform's interrupt handling shares with the portable sleeper.
namespace orvalenctl::detail {

extern std::atomic<bool> g_interrupted;

// Waits at most `timeout` for the interrupt handler's wake-up.
void WaitForWake(std::chrono::milliseconds timeout);

} // namespace orvalenctl::detail
