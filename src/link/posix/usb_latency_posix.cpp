/*
 * Maps a serial device path to the sysfs file holding its latency timer and reads the number
 * there, with kLatencyTimerUnknown standing for every failure.
 */
#include "link/usb_latency.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// /dev/serial/by-id links and the like name the same tty as their target.
std::string TtyName(const std::string& devicePath)
{
    std::error_code error;
    // The error-code overload reports a missing path instead of throwing; the last component of
    // the path as given then serves as the name.
    const fs::path resolved = fs::canonical(devicePath, error);
    return (error ? fs::path(devicePath) : resolved).filename().string();
}

} // namespace

std::string LatencyTimerPath(const std::string& devicePath, const std::string& sysfsRoot)
{
    const std::string name = TtyName(devicePath);
    if (name.empty())
        return {};
    return (fs::path(sysfsRoot) / "class/tty" / name / "device/latency_timer").string();
}

int ReadLatencyTimer(const std::string& devicePath, const std::string& sysfsRoot)
{
    const std::string path = LatencyTimerPath(devicePath, sysfsRoot);
    if (path.empty())
        return kLatencyTimerUnknown;
    std::ifstream file(path);
    long value = -1;
    // A missing file fails the extraction too, and the range check must precede the narrowing to
    // int.
    if (!(file >> value) || value < 0 || value > INT_MAX)
        return kLatencyTimerUnknown;
    return static_cast<int>(value);
}

LatencyTimerSetting HowLatencyTimerIsSet()
{
    return LatencyTimerSetting::SysfsFile;
}
