#pragma once

// What an open POSIX serial port holds: one descriptor, -1 while closed.
struct PortHandle {
    int fd = -1;
    bool IsOpen() const { return fd >= 0; }
};
