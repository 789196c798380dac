#pragma once

// An open Win32 file HANDLE kept as void* so that <windows.h> stays out of
// the header; nullptr while closed, never INVALID_HANDLE_VALUE.
struct LogFileHandle {
    void* file = nullptr;
    bool IsOpen() const { return file != nullptr; }
};
