#pragma once
#include <sys/stat.h>

#include <string>

#include "link/fd/unique_fd.h"

// The open image file and what it was when opened.
struct ImageHandle {
    UniqueFd fd;
    std::string path;
    struct stat opened {};
    bool leased = false; // holds a read lease: no writer can open it meanwhile
    bool IsOpen() const { return fd.IsValid(); }
};
