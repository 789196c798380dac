#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/serial_port.h"

// The scripted back end of CSerialPort, for tests and fuzzers: the far end of
// the line is an object in this process, and time-outs run on a line clock
// that moves only while the port waits for bytes (1 ms per poll pause). A
// three-second time-out thus costs microseconds, yet every exchange goes
// through the same collection, purge and judging code as on a real port.

// The line clock in milliseconds. It is shared by every scripted port.
uint32_t ScriptedClockMs();
void AdvanceScriptedClock(uint32_t ms);

// What sits at the far end of a scripted line. Called on the thread that
// uses the port.
class ScriptedPeer {
public:
    virtual ~ScriptedPeer() = default;
    // How OpenPort ends; None lets it open.
    virtual PortOpenError HostOpens(uint32_t bitRate);
    virtual void HostCloses() {}
    virtual void HostWrote(std::span<const uint8_t> bytes) = 0;
    // True when bytes have arrived (by the line clock) and not been taken.
    virtual bool HasArrived() const = 0;
    // Moves up to `capacity` arrived bytes into `buffer`; returns the count.
    virtual uint32_t TakeArrived(uint8_t* buffer, uint32_t capacity) = 0;
    // Drops what has arrived; bytes still on their way stay on their way.
    virtual void HostPurged() = 0;
    // True once the line is gone as a pulled adapter is: the host's next
    // write or wait finds the port lost, and it cannot be opened.
    virtual bool Gone() const { return false; }
};

// Makes `peer` the far end of the line CSerialPort::OpenPort(name) opens;
// nullptr removes the name. The peer must outlive the ports open on it.
void AttachScriptedPeer(const std::string& name, ScriptedPeer* peer);

// A peer that delivers bytes by a timetable and keeps everything the host
// wrote. A device model derives from it and answers in Answer().
class ScriptedLine : public ScriptedPeer {
public:
    struct Arrival {
        uint32_t atMs;
        uint8_t byte;
    };

    // The bytes arrive together at `atMs` on the line clock, after anything
    // already due then.
    void Schedule(uint32_t atMs, std::span<const uint8_t> bytes);
    void ScheduleIn(uint32_t delayMs, std::span<const uint8_t> bytes);
    // Makes OpenPort fail with `error` (None lets it open again).
    void RefuseOpen(PortOpenError error) { openError_ = error; }
    // Pulls the line out (true) or plugs it back (false).
    void Unplug(bool gone = true) { gone_ = gone; }
    bool Gone() const override { return gone_; }

    // Bytes not yet taken by the host, in arrival order.
    const std::vector<Arrival>& Pending() const { return pending_; }
    // Every write of the host, in order.
    const std::vector<std::vector<uint8_t>>& Writes() const { return writes_; }
    uint32_t PurgeCount() const { return purges_; }

    PortOpenError HostOpens(uint32_t bitRate) override;
    void HostWrote(std::span<const uint8_t> bytes) override;
    bool HasArrived() const override;
    uint32_t TakeArrived(uint8_t* buffer, uint32_t capacity) override;
    void HostPurged() override;

protected:
    // Called after each host write has been recorded.
    virtual void Answer(std::span<const uint8_t> bytes);

private:
    std::vector<Arrival> pending_;
    std::vector<std::vector<uint8_t>> writes_;
    uint32_t purges_ = 0;
    PortOpenError openError_ = PortOpenError::None;
    bool gone_ = false;
};
