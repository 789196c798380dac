#include "cli/interrupt_wake.h"
#include "cli/interrupt_watch.h"

#include <atomic>
#include <windows.h>

namespace orvalenctl {

namespace {

// The console runs its control handler on a thread of its own; the sleeper
// waits on an event that the handler sets.
using detail::g_interrupted;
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

namespace detail {

void WaitForWake(std::chrono::milliseconds timeout)
{
    const auto ms = static_cast<DWORD>(timeout.count());
    if (g_wake == nullptr || WaitForSingleObject(g_wake, ms) == WAIT_FAILED)
        Sleep(ms);
}

} // namespace detail

} // namespace orvalenctl
