/*
 * Runs CSerialPort against in-process peers instead of a device. OpenPort looks a name up among
 * the attached peers and keeps the raw pointer; writes go straight to that peer, whose answers
 * wait in a time-ordered list until the line clock reaches them. Only a pause with nothing arrived
 * moves that clock, so ReadPortTimed's loop is what makes scheduled bytes fall due.
 */
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "link/scripted/scripted_line.h"

namespace {

std::atomic<uint32_t> g_lineClockMs{0};

// Guards the name map only; a peer found in it is used after the lock is released.
std::mutex g_peersLock;
std::map<std::string, ScriptedPeer*>& Peers()
{
    static std::map<std::string, ScriptedPeer*> peers;
    return peers;
}

ScriptedPeer* FindPeer(const std::string& name)
{
    std::lock_guard<std::mutex> lock(g_peersLock);
    const auto found = Peers().find(name);
    return found == Peers().end() ? nullptr : found->second;
}

} // namespace

uint32_t ScriptedClockMs()
{
    return g_lineClockMs;
}

void AdvanceScriptedClock(uint32_t ms)
{
    g_lineClockMs += ms;
}

void AttachScriptedPeer(const std::string& name, ScriptedPeer* peer)
{
    std::lock_guard<std::mutex> lock(g_peersLock);
    if (peer != nullptr)
        Peers()[name] = peer;
    else
        Peers().erase(name);
}

PortOpenError ScriptedPeer::HostOpens(uint32_t)
{
    return PortOpenError::None;
}

// --- ScriptedLine ---

void ScriptedLine::Schedule(uint32_t atMs, std::span<const uint8_t> bytes)
{
    // After everything due by then, so equal times keep their order.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), atMs,
                               [](uint32_t ms, const Arrival& arrival) { return ms < arrival.atMs; });
    // Inserting invalidates the old position, so each step continues from the returned one, which
    // also keeps the bytes in order.
    for (const uint8_t byte : bytes)
        at = std::next(pending_.insert(at, Arrival{atMs, byte}));
}

void ScriptedLine::ScheduleIn(uint32_t delayMs, std::span<const uint8_t> bytes)
{
    Schedule(ScriptedClockMs() + delayMs, bytes);
}

PortOpenError ScriptedLine::HostOpens(uint32_t)
{
    return openError_;
}

void ScriptedLine::HostWrote(std::span<const uint8_t> bytes)
{
    writes_.emplace_back(bytes.begin(), bytes.end());
    Answer(bytes);
}

bool ScriptedLine::HasArrived() const
{
    return !pending_.empty() && pending_.front().atMs <= ScriptedClockMs();
}

uint32_t ScriptedLine::TakeArrived(uint8_t* buffer, uint32_t capacity)
{
    const uint32_t now = ScriptedClockMs();
    uint32_t taken = 0;
    // Stops at the first byte not yet due: with arrivals at 5, 5 and 9 and the clock at 5, two are
    // taken and one stays.
    while (taken < capacity && taken < pending_.size() && pending_[taken].atMs <= now) {
        buffer[taken] = pending_[taken].byte;
        ++taken;
    }
    pending_.erase(pending_.begin(), pending_.begin() + taken);
    return taken;
}

void ScriptedLine::HostPurged()
{
    ++purges_;
    const uint32_t now = ScriptedClockMs();
    pending_.erase(pending_.begin(), std::find_if(pending_.begin(), pending_.end(),
                                                  [now](const Arrival& arrival) { return arrival.atMs > now; }));
}

void ScriptedLine::Answer(std::span<const uint8_t>) {}

// --- CSerialPort over a scripted line ---

uint32_t CSerialPort::ClockMs()
{
    return ScriptedClockMs();
}

bool CSerialPort::OpenPort(const std::string& name, uint32_t bitRate)
{
    // The old peer is closed first, so a failed open leaves the port closed rather than on its
    // former line.
    ClosePort();
    lastOpen_ = {};
    ScriptedPeer* peer = FindPeer(name);
    if (peer == nullptr || peer->Gone()) {
        lastOpen_.error = PortOpenError::NotFound;
        return false;
    }
    if (const PortOpenError error = peer->HostOpens(bitRate); error != PortOpenError::None) {
        lastOpen_.error = error;
        return false;
    }
    handle_.peer = peer;
    lost_ = false;
    return true;
}

void CSerialPort::ClosePort()
{
    lost_ = false;
    if (!handle_.IsOpen())
        return;
    handle_.peer->HostCloses();
    handle_.peer = nullptr;
}

void CSerialPort::PurgePort()
{
    if (handle_.IsOpen())
        handle_.peer->HostPurged();
}

uint32_t CSerialPort::WritePort(const uint8_t* bytes, uint32_t count)
{
    if (!handle_.IsOpen())
        return 0;
    if (handle_.peer->Gone()) {
        lost_ = true;
        return 0;
    }
    handle_.peer->HostWrote({bytes, count});
    return count;
}

uint32_t CSerialPort::ReadPort(uint8_t* buffer)
{
    if (!handle_.IsOpen())
        return 0;
    return handle_.peer->TakeArrived(buffer, kPollBufferSize);
}

bool CSerialPort::CheckPresent()
{
    // Arrived bytes hold off the loss, so an answer that came before the unplugging can still be
    // read.
    if (handle_.IsOpen() && handle_.peer->Gone() && !handle_.peer->HasArrived())
        lost_ = true;
    return !lost_;
}

void CSerialPort::PausePoll(uint32_t, uint32_t)
{
    // As on a real line: bytes already there end the pause at once.
    if (handle_.IsOpen() && handle_.peer->HasArrived())
        return;
    // Tested after HasArrived, and without moving the clock: bytes due later on a gone line are
    // not waited for.
    if (handle_.IsOpen() && handle_.peer->Gone()) {
        lost_ = true;
        return;
    }
    // One step per empty pause: a silent line with a 3000 ms time-out ends after 3001 pauses, as
    // the loop needs more than 3000 elapsed.
    AdvanceScriptedClock(1);
}
