#pragma once
#include <string>

// USB serial adapters hold received bytes for their latency timer before
// passing them on; every exchange here waits for a short answer, so a timer
// above 1 ms slows each one by about that much.
inline constexpr int kLatencyTimerUnknown = -1;
inline constexpr int kLatencyTimerWantedMs = 1;

// Where the adapter behind `devicePath` keeps its latency timer
// (<sysfsRoot>/class/tty/<name>/device/latency_timer; on Windows the
// device's registry key, HKEY_LOCAL_MACHINE\...\Device Parameters, whose
// LatencyTimer value it is); empty where there is none.
std::string LatencyTimerPath(const std::string& devicePath, const std::string& sysfsRoot = "/sys");

// The adapter's latency timer in ms, or kLatencyTimerUnknown for a port
// without one (a built-in UART, a pseudo-terminal) or an unreadable one.
int ReadLatencyTimer(const std::string& devicePath, const std::string& sysfsRoot = "/sys");

// Whether the user should be told to lower the timer.
bool LatencyTimerSlowsExchanges(int latencyTimerMs);

// How a user lowers the timer on this system: by writing that file (and a
// udev rule for good), or in the driver's settings in Device Manager.
enum class LatencyTimerSetting { SysfsFile, DeviceManager };
LatencyTimerSetting HowLatencyTimerIsSet();

// How the user lowers the timer for good: one udev rule line.
std::string LatencyUdevRule();
