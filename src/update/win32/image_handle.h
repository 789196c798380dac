#pragma once

// The open image file: a Win32 HANDLE kept as void* so that <windows.h>
// stays out of the readers' headers; nullptr while closed.
struct ImageHandle {
    void* file = nullptr;
    bool IsOpen() const { return file != nullptr; }
};
