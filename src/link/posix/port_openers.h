#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A process that holds a serial device open, as /proc shows it.
struct PortOpener {
    pid_t pid = 0;
    std::string program; // its command name, empty when unreadable
};

// Other processes that hold the character device `rdev` open, found the way
// fuser finds them: through the descriptor links under `procRoot`/PID/fd that
// this user may read. This process is left out, and so is a process that
// holds the master of the pseudo-terminal `rdev` names: it is the line's far
// end (a virtual device), not a second program on our side of the line.
std::vector<PortOpener> FindPortOpeners(dev_t rdev, const std::string& procRoot = "/proc");
