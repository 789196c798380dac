#pragma once
#include "unique_fd.h"

// What an open POSIX serial port holds: one descriptor, none while closed.
struct PortHandle {
    UniqueFd fd;
    bool IsOpen() const { return fd.IsValid(); }
};
