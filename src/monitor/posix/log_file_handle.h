#pragma once

// An open POSIX file descriptor, or -1.
struct LogFileHandle {
    int fd = -1;
    bool IsOpen() const { return fd >= 0; }
};
