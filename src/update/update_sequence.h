#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "link/identification.h"
#include "link/protocol.h"
#include "update/update_progress.h"
#include "update/update_step.h"

class CSerialPort;

// Set by the progress view just before it starts the worker, cleared by the
// worker before it hands back its result and again by the receiver. Handlers
// that touch the port refuse to act while it is set.
extern std::atomic<bool> updateRunning;

inline constexpr int kUpdateSucceeded = 0;
inline constexpr int kUpdateFailed = 5;

// Time the device gets to start its other firmware before it is asked which
// one runs.
inline constexpr std::chrono::milliseconds kDeviceRestartPause{2000};

struct UpdateOptions {
    std::chrono::milliseconds restartPause = kDeviceRestartPause;
    // When set and true, the sequence sends nothing more and fails as
    // stopped; the one exchange under way is finished first. The desktop
    // update is never stopped, orvalenctl stops on Ctrl+C.
    const std::atomic<bool>* stopRequested = nullptr;
};

// What an update did; each front end says it in its own words.
struct UpdateOutcome {
    int result = kUpdateFailed;
    UpdateEnd end = UpdateEnd::NotStarted;
    // The latest step begun: the failed one after a failure, the one done
    // last when stopped; none when the update ended before its first step.
    std::optional<UpdateStep> step;
    // The version the new application reports, valid after success.
    uint8_t versionMajor = 0;
    uint8_t versionMinor = 0;
    // After a failure: how the failed step's exchange ended. Ok means the
    // device answered soundly but said no or runs the wrong firmware.
    CommandResult failedExchange = CommandResult::Ok;
    // After a failure while the flash was written: the flash address of the
    // block under way (its packets or its write).
    bool failedWriting = false;
    uint32_t failedBlockAddress = 0;
    // After a failed firmware check: what the device said it is, when it
    // answered soundly.
    DeviceIdentity answeredIdentity;
    // The whole image's CRC, sent with the finish step; after success the
    // repeater has checked the written flash against it.
    uint16_t imageCrc = 0;
};

// The whole update of `image`, which is written from the application's first
// flash address on; every failure is final. Returns kUpdateSucceeded or
// kUpdateFailed, also kept in the outcome.
int RunUpdateSequence(CSerialPort& port, std::span<const uint8_t> image, IUpdateProgress& progress,
                      UpdateOutcome& outcome, const UpdateOptions& options = UpdateOptions{});

// The desktop worker's whole life: the sequence, the success shown,
// updateRunning cleared, then the outcome handed to `postResult`, which must
// not wait for the receiver.
void UpdateThreadProc(CSerialPort& port, std::span<const uint8_t> image, IUpdateProgress& progress,
                      const UpdateOptions& options, const std::function<void(const UpdateOutcome&)>& postResult);
