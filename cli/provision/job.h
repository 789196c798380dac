#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "cli/provision/port_record.h"
#include "link/settings_commands.h"

namespace orvalenctl {

class FrameTrace;

// Where one port's job shows how far it is; called from that port's thread.
class IPortActivity {
public:
    virtual ~IPortActivity() = default;
    // A new step begins; its percentage is not known yet.
    virtual void Step(const std::string& text) = 0;
    // How far the current step is, 0..100.
    virtual void Percent(int percent) = 0;
};

// What every port's job watches to stop after its current exchange: the
// run's stop flag (Ctrl+C sets it) and why it was set, Ctrl+C unless the run
// named another cause before setting it.
class StopSignal {
public:
    explicit StopSignal(const std::atomic<bool>& flag) : flag_(flag) {}

    bool Requested() const { return flag_.load(); }
    const std::atomic<bool>& Flag() const { return flag_; }
    // Names the cause of a stop the run itself asks for; the first one named
    // stays.
    void NameCause(ErrorKind kind, const std::string& cause);
    ErrorKind Kind() const;
    // Words that follow "stopped": "by Ctrl+C".
    std::string Cause() const;

private:
    const std::atomic<bool>& flag_;
    mutable std::mutex mutex_;
    bool named_ = false;
    ErrorKind kind_ = ErrorKind::Interrupted;
    std::string cause_ = "by Ctrl+C";
};

struct FirmwareVersion {
    uint8_t major = 0;
    uint8_t minor = 0;
};

// What every port gets. Nothing in it changes while the jobs run.
struct ProvisionPlan {
    std::span<const uint8_t> image; // empty: no flash
    std::optional<SettingsBlock> settings;
    // The version the application must report at the end; the image itself
    // carries none.
    std::optional<FirmwareVersion> expectedVersion;
    FrameTrace* trace = nullptr; // --trace, or none
};

// One port from start to end on the calling thread: open, identify, flash
// the image (the whole update sequence), write the settings, then check that
// the application runs (in the expected version) and that the settings read
// back as written. The first failure ends the job. Once `stop` is requested
// no further exchange starts; the record then says the port was stopped, and
// why.
PortRecord ProvisionPort(const std::string& path, const ProvisionPlan& plan, IPortActivity& activity,
                         const StopSignal& stop);

// "app 2.5", "boot 1.3".
std::string VersionText(bool application, uint8_t major, uint8_t minor);

} // namespace orvalenctl
