#include "link/serial_port.h"

#include <algorithm>
#include <cstring>
#include <windows.h>

#include "link/win32/latency_timer_registry.h"
#include "link/win32/port_claim_win32.h"
#include "link/win32/port_discovery_win32.h"
#include "link/win32/port_gone_win32.h"

namespace {

constexpr DWORD kQueueSize = 2048;
constexpr DWORD kCommTimeoutMs = 2000;
constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

HANDLE Device(const PortHandle& handle)
{
    return static_cast<HANDLE>(handle.device);
}

HANDLE CreateManualResetEvent()
{
    return CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

void CloseEvent(void*& event)
{
    if (event == nullptr)
        return;
    CloseHandle(static_cast<HANDLE>(event));
    event = nullptr;
}

PortOpenError ErrorFromLastError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return PortOpenError::NotFound;
    // A communications device held by another program refuses with "access
    // denied"; the share mode 0 of the other opener is the reason.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return PortOpenError::Busy;
    default:
        return PortOpenError::Other;
    }
}

bool ConfigureDevice(HANDLE device, uint32_t bitRate)
{
    if (!SetCommMask(device, EV_RXCHAR) || !SetupComm(device, kQueueSize, kQueueSize) ||
        !PurgeComm(device, kPurgeAll))
        return false;
    COMMTIMEOUTS timeouts{kCommTimeoutMs, kCommTimeoutMs, kCommTimeoutMs, kCommTimeoutMs, kCommTimeoutMs};
    if (!SetCommTimeouts(device, &timeouts))
        return false;
    // Flow control and the other fields stay as the driver has them.
    DCB line{};
    line.DCBlength = sizeof line;
    if (!GetCommState(device, &line))
        return false;
    line.BaudRate = bitRate;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    return SetCommState(device, &line);
}

// Clears framing, overrun and parity errors and tells the queue lengths;
// false (with `lost` set) when the port is gone.
bool ClearLineErrors(HANDLE device, bool& lost, COMSTAT* status = nullptr)
{
    DWORD errors = 0;
    if (ClearCommError(device, &errors, status))
        return true;
    lost = lost || PortGoneError(GetLastError());
    return false;
}

// Runs one overlapped transfer to its end. On failure the port's error state
// is cleared and the count done so far returned.
template <typename Start>
uint32_t CompleteTransfer(HANDLE device, HANDLE event, bool& lost, Start start)
{
    OVERLAPPED record{};
    record.hEvent = event;
    DWORD done = 0;
    if (start(&record, &done))
        return done;
    DWORD error = GetLastError();
    if (error == ERROR_IO_PENDING) {
        if (GetOverlappedResult(device, &record, &done, TRUE))
            return done;
        error = GetLastError();
    }
    lost = lost || PortGoneError(error);
    ClearLineErrors(device, lost);
    return done;
}

// The USB adapter's latency timer, for the note that it slows the exchanges.
void NoteLatencyTimer(const std::string& name, PortOpenInfo& info)
{
    const std::string instanceId = PortInstanceId(name);
    info.latencyTimerMs = ReadDeviceLatencyTimer(instanceId);
    info.latencyTimerPath = LatencyTimerKeyName(instanceId);
}

DWORD QueuedBytes(HANDLE device, bool& lost)
{
    COMSTAT status{};
    ClearLineErrors(device, lost, &status);
    return status.cbInQue;
}

// Reads the answer's `missing` bytes into the handle's hold as the driver
// completes the read: when the last of them is in, at once whatever the
// system timer's resolution. Only a silent line's wait runs out on the
// timer, at the end of the exchange's time-out, where a tick more is
// harmless. False when the driver refuses the read or ends it at once with
// nothing, so the caller pauses instead of spinning.
bool ReadAnswerIntoHold(PortHandle& handle, bool& lost, uint32_t missing, uint32_t msLeft)
{
    const HANDLE device = Device(handle);
    const DWORD want = std::clamp<DWORD>(missing, 1, sizeof handle.held);
    if (handle.heldCount > 0 || QueuedBytes(device, lost) >= want || lost)
        return true; // the poll takes them at once, or finds the port gone
    const HANDLE event = static_cast<HANDLE>(handle.readEvent);
    OVERLAPPED record{};
    record.hEvent = event;
    DWORD done = 0;
    if (ReadFile(device, handle.held, want, &done, &record)) {
        handle.heldCount = done;
        return done > 0;
    }
    if (const DWORD error = GetLastError(); error != ERROR_IO_PENDING) {
        lost = lost || PortGoneError(error);
        ClearLineErrors(device, lost);
        return lost;
    }
    const bool silent = WaitForSingleObject(event, msLeft) != WAIT_OBJECT_0;
    if (silent)
        CancelIoEx(device, &record);
    // Bytes read before the cancel count too; the read must be over before
    // `record` goes.
    const bool read = GetOverlappedResult(device, &record, &done, TRUE);
    handle.heldCount = done;
    if (!read) {
        // Our own cancel ends a silent wait as aborted; only a read the
        // driver ended by itself can tell of an adapter pulled out.
        const DWORD error = GetLastError();
        if (!silent || error != ERROR_OPERATION_ABORTED)
            lost = lost || PortGoneError(error);
        ClearLineErrors(device, lost);
    }
    return silent || lost || (read && done > 0);
}

uint32_t HandOnHold(PortHandle& handle, uint8_t* buffer)
{
    const uint32_t count = handle.heldCount;
    std::memcpy(buffer, handle.held, count);
    handle.heldCount = 0;
    return count;
}

} // namespace

bool CSerialPort::OpenPort(const std::string& name, uint32_t bitRate)
{
    ClosePort();
    lastOpen_ = {};
    handle_.readEvent = CreateManualResetEvent();
    handle_.writeEvent = CreateManualResetEvent();
    if (handle_.readEvent == nullptr || handle_.writeEvent == nullptr) {
        lastOpen_.error = PortOpenError::Other;
        ClosePort();
        return false;
    }
    PortHolder holder;
    if (!ClaimPort(name, handle_.claim, holder)) {
        lastOpen_.error = PortOpenError::Busy;
        lastOpen_.holderProgram = holder.program;
        lastOpen_.holderPid = holder.pid;
        ClosePort();
        return false;
    }
    const std::string path = "\\\\.\\" + name;
    const HANDLE device = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        lastOpen_.error = ErrorFromLastError(GetLastError());
        ClosePort();
        return false;
    }
    handle_.device = device;
    lost_ = false;
    if (!ConfigureDevice(device, bitRate)) {
        lastOpen_.error = PortOpenError::Other;
        ClosePort();
        return false;
    }
    NoteLatencyTimer(name, lastOpen_);
    return true;
}

void CSerialPort::ClosePort()
{
    handle_.heldCount = 0;
    lost_ = false;
    CloseEvent(handle_.writeEvent);
    CloseEvent(handle_.readEvent);
    if (handle_.IsOpen()) {
        PurgeComm(Device(handle_), kPurgeAll);
        CloseHandle(Device(handle_));
        handle_.device = nullptr;
    }
    // Given up only once the device is closed, so no later opener slips in.
    ReleasePortClaim(handle_.claim);
}

void CSerialPort::PurgePort()
{
    handle_.heldCount = 0;
    if (handle_.IsOpen())
        PurgeComm(Device(handle_), kPurgeAll);
}

bool CSerialPort::CheckPresent()
{
    if (handle_.IsOpen() && !lost_)
        ClearLineErrors(Device(handle_), lost_);
    return !lost_;
}

uint32_t CSerialPort::WritePort(const uint8_t* bytes, uint32_t count)
{
    if (!handle_.IsOpen())
        return 0;
    const HANDLE device = Device(handle_);
    PurgeComm(device, PURGE_TXABORT | PURGE_TXCLEAR);
    return CompleteTransfer(
        device, static_cast<HANDLE>(handle_.writeEvent), lost_,
        [&](OVERLAPPED* record, DWORD* done) { return WriteFile(device, bytes, count, done, record); });
}

uint32_t CSerialPort::ReadPort(uint8_t* buffer)
{
    if (!handle_.IsOpen())
        return 0;
    if (handle_.heldCount > 0)
        return HandOnHold(handle_, buffer);
    const HANDLE device = Device(handle_);
    // A device that has gone away (adapter pulled) no longer reports the mask
    // it was opened with; it has nothing to read.
    DWORD mask = 0;
    if (!GetCommMask(device, &mask)) {
        lost_ = lost_ || PortGoneError(GetLastError());
        return 0;
    }
    if ((mask & EV_RXCHAR) == 0) {
        lost_ = true;
        return 0;
    }
    // Asking for the queue length also clears framing, overrun and parity
    // errors; damaged bytes are left to the frame's CRC.
    COMSTAT status{};
    if (!ClearLineErrors(device, lost_, &status) || status.cbInQue == 0)
        return 0;
    const DWORD want = status.cbInQue < kPollBufferSize ? status.cbInQue : kPollBufferSize;
    return CompleteTransfer(
        device, static_cast<HANDLE>(handle_.readEvent), lost_,
        [&](OVERLAPPED* record, DWORD* done) { return ReadFile(device, buffer, want, done, record); });
}

// The pause waits on the driver, not on a sleep: Windows ends a Sleep(1) on
// its timer's next tick, 15.6 ms unless some process asks for less, which
// would make every exchange that long. The read's event serves the pause's
// read too: the two never run at once.
void CSerialPort::PausePoll(uint32_t missing, uint32_t msLeft)
{
    if (handle_.IsOpen() && ReadAnswerIntoHold(handle_, lost_, missing, msLeft))
        return;
    // A line the driver will not read (its adapter gone) must still not let
    // the collection loop spin.
    Sleep(1);
}
