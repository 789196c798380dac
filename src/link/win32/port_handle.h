#pragma once
#include <cstdint>

// What an open Windows communications device holds. The values are Win32
// HANDLEs kept as void* so that <windows.h> stays out of every file that
// includes the serial port.
struct PortHandle {
    void* device = nullptr; // nullptr while closed; never INVALID_HANDLE_VALUE
    void* readEvent = nullptr;
    void* writeEvent = nullptr;
    void* claim = nullptr; // our record of holding the port (port_claim_win32.h)
    // Bytes the pause before a poll read (the longest answer fits), handed
    // on by the poll.
    uint8_t held[128] = {};
    uint32_t heldCount = 0;
    bool IsOpen() const { return device != nullptr; }
};
