#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/port_publication.h"
#include "sim/pseudo_terminal.h"
#include "sim/repeater_model.h"

// The device model on the master side of a pseudo-terminal, answering on its
// own thread.
namespace sim {

// After garbage (an unknown start, an impossible length or a bad CRC) the
// device ignores the line until it has been quiet this long.
inline constexpr uint32_t kResyncGapMs = 20;

struct HostOptions {
    uint32_t pacingBitRate = 0; // 0 = as fast as possible; else 10 bit times per byte both ways
    bool publish = false;
    std::string publishName;
};

class VirtualRepeater {
public:
    using SettingsObserver = std::function<void(const SettingsBlock&)>;

    explicit VirtualRepeater(const DeviceConfig& device = DeviceConfig{}, const HostOptions& options = HostOptions{});
    ~VirtualRepeater(); // stops
    VirtualRepeater(const VirtualRepeater&) = delete;
    VirtualRepeater& operator=(const VirtualRepeater&) = delete;

    bool Start();                 // pseudo-terminal ready, thread answering
    void Stop();                  // idempotent; removes the published link
    std::string PortPath() const; // slave path the host opens with CSerialPort::OpenPort
    std::string PublishedLink() const; // empty unless published

    // Runs fn(RepeaterModel&) under the lock.
    template <typename Fn>
    auto WithModel(Fn&& fn)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return fn(model_);
    }

    void InjectFault(const FaultRule& rule);
    void ClearFaults();

    std::vector<std::vector<uint8_t>> ReceivedFrames() const; // every complete request frame, in order
    void ClearReceivedFrames();
    bool WaitForFrames(size_t count, uint32_t timeoutMs) const;

    // True once a HangUp fault has dropped the line; the device is gone then.
    bool HungUp() const { return hungUp_; }

    // As a pulled USB adapter: the pseudo-terminal closes (the host's port is
    // lost) and the published link goes, while the device keeps its state,
    // the firmware it runs included. Not from the answering thread.
    void Unplug();
    // Plugged back: a new pseudo-terminal, published under the same name, as
    // a /dev/serial/by-id link follows a re-enumerated adapter. Also brings
    // the line back after a HangUp fault.
    bool Replug();
    bool Plugged() const { return plugged_ && !hungUp_; }

    // Called on the answering thread after every accepted WriteSettings; set
    // it before Start.
    void OnSettingsWritten(SettingsObserver observer);

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void TakeBytes(const uint8_t* bytes, size_t count);
    void ServeFrames();
    void Serve(const std::vector<uint8_t>& frame);
    // `heardAt`: when the request's last byte was through on the wire.
    void Respond(const Reply& reply, Clock::time_point heardAt);
    void BeginRestart(const Reply& reply);
    void FinishRestartIfDue();
    bool WriteAll(const uint8_t* bytes, size_t count);
    bool SendPaced(const std::vector<uint8_t>& bytes, Clock::time_point start);
    bool WaitUntil(Clock::time_point deadline);
    void HangUp();

    HostOptions options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable framesArrived_;
    RepeaterModel model_;
    std::vector<std::vector<uint8_t>> received_;
    SettingsObserver settingsObserver_;

    PseudoTerminal terminal_;
    PortPublication publication_;
    std::string portPath_;
    std::string publishedLink_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> plugged_{false};

    // Answering thread only.
    std::vector<uint8_t> pending_;
    bool discarding_ = false;
    Clock::time_point lastByteAt_{};
    Clock::time_point frameStartAt_{};
    std::optional<Firmware> restartInto_;
    Clock::time_point restartAt_{};
};

} // namespace sim
