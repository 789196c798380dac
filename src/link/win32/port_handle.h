#pragma once

// What an open Windows communications device holds. The values are Win32
// HANDLEs kept as void* so that <windows.h> stays out of every file that
// includes the serial port.
struct PortHandle {
    void* device = nullptr; // nullptr while closed; never INVALID_HANDLE_VALUE
    void* readEvent = nullptr;
    void* writeEvent = nullptr;
    bool IsOpen() const { return device != nullptr; }
};
