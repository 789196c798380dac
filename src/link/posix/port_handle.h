#pragma once
#include <cstdint>

#include "link/fd/unique_fd.h"

// What an open POSIX serial port holds: one descriptor, none while closed.
struct PortHandle {
    UniqueFd fd;
    uint32_t bitRate = 0;
    bool IsOpen() const { return fd.IsValid(); }
};
