#include "interrupt_watch.h"

#include <atomic>
#include <windows.h>

namespace orvalenctl {

namespace {

// The console runs its control handler on a thread of its own; the sleeper
// waits on an event that the handler sets.
std::atomic<bool> g_interrupted{false};
HANDLE g_wake = nullptr;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    g_interrupted.store(true);
    if (g_wake != nullptr)
        SetEvent(g_wake);
    return TRUE;
}

} // namespace

InterruptWatch::InterruptWatch()
{
    g_interrupted.store(false);
    g_wake = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptWatch::~InterruptWatch()
{
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    if (g_wake != nullptr)
        CloseHandle(g_wake);
    g_wake = nullptr;
}

bool InterruptWatch::Requested() const
{
    return g_interrupted.load();
}

bool InterruptWatch::SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    while (!Requested()) {
        const auto left = deadline - steady_clock::now();
        if (left <= steady_clock::duration::zero())
            return true;
        // Rounded up so the pause never ends before the deadline.
        const auto leftMs = duration_cast<milliseconds>(left + milliseconds(1) - nanoseconds(1));
        if (g_wake == nullptr || WaitForSingleObject(g_wake, static_cast<DWORD>(leftMs.count())) == WAIT_FAILED)
            Sleep(static_cast<DWORD>(leftMs.count()));
    }
    return false;
}

} // namespace orvalenctl
