#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "link/usb_latency.h"
#include "port_handle.h" // chosen per platform by the build

// Why an OpenPort failed, kept so a caller can tell the user what to do next.
enum class PortOpenError {
    None,
    NotFound,         // no such device
    Busy,             // another program holds it
    PermissionDenied, // e.g. not in the dialout group
    PathLoops,        // the path's symbolic links loop or nest too deep
    PathTooLong,      // the path, or one of its names, is longer than the system allows
    NotASerialPort,   // a device or file, but no terminal line (e.g. /dev/null)
    Other,            // refused settings or anything else
};

// What the last OpenPort learned for the user, beyond success or failure.
struct PortOpenInfo {
    PortOpenError error = PortOpenError::None;
    // Busy: the other program found holding the port; pid 0 when none was
    // seen (it then claimed the port exclusively).
    std::string holderProgram;
    long holderPid = 0;
    // Open: the USB adapter's latency timer after asking for low latency
    // (kLatencyTimerUnknown for other ports), and the file that sets it.
    int latencyTimerMs = kLatencyTimerUnknown;
    std::string latencyTimerPath;
};

class FrameObserver;

// A blocking serial port at 8N1. One thread uses it at a time.
class CSerialPort {
public:
    static constexpr uint32_t kPollBufferSize = 2048;

    CSerialPort() = default;
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    bool OpenPort(const std::string& name, uint32_t bitRate);
    void ClosePort();
    bool IsOpen() const { return handle_.IsOpen(); }
    // True once the system has reported the open port gone; it stays open
    // (and lost) until ClosePort, so its owner ends the link its own way.
    bool PortLost() const { return lost_; }
    // Asks the system, without waiting or sending, whether the open port is
    // still there; false, and PortLost from then on, once it has gone.
    bool CheckPresent();
    PortOpenError LastOpenError() const { return lastOpen_.error; }
    const PortOpenInfo& LastOpenInfo() const { return lastOpen_; }

    uint32_t WritePort(const uint8_t* bytes, uint32_t count);
    // Takes only what has already arrived, at most kPollBufferSize bytes.
    uint32_t ReadPort(uint8_t* buffer);
    // Collects until `expected` bytes are in or more than `timeoutMs` has
    // passed. Returns the count collected; copies at most `capacity` bytes.
    uint32_t ReadPortTimed(uint8_t* answer, uint32_t capacity, uint32_t expected, uint32_t timeoutMs);
    uint32_t TransactPort(const uint8_t* request, uint32_t requestLength, uint8_t* answer, uint32_t capacity,
                          uint32_t expected, uint32_t timeoutMs);
    // Discards everything queued in both directions.
    void PurgePort();
    // How many polls the collections have made since the port object was
    // made: a wait that wakes on the answer makes few per exchange.
    uint64_t PollCount() const { return polls_; }

    // Who sees this port's exchanges; none by default. Not owned, and it must
    // outlive any exchange under way. May be set from another thread than the
    // exchanging one: an exchange sees the old observer or the new one whole.
    void SetObserver(FrameObserver* observer) { observer_.store(observer, std::memory_order_release); }
    FrameObserver* Observer() const { return observer_.load(std::memory_order_acquire); }

private:
    // Waits for more of an answer: at most `msLeft` ms for the next byte, and
    // once bytes come, through the line time of a long `missing` rest but its
    // last stretch, so a long answer costs a few wake-ups, not one per byte,
    // and every answer's end is seen as it arrives. Never returns at once on a
    // dead line, so a collection loop cannot spin.
    void PausePoll(uint32_t missing, uint32_t msLeft);
    // The millisecond clock the collection loop measures its time-out on; the
    // back end provides it (the wall clock, or a scripted line's own).
    static uint32_t ClockMs();

    PortHandle handle_;
    PortOpenInfo lastOpen_;
    uint64_t polls_ = 0;
    bool lost_ = false;
    std::atomic<FrameObserver*> observer_{nullptr};
};
