#pragma once
#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_folder.h"

namespace testsupport {

// Where a tool process writes its standard error.
enum class StderrTo {
    File,     // a regular file, as `2> log` does
    Terminal, // a pseudo-terminal, as at an interactive shell
};

// A program run as its own process, stdout into a file, stderr into a file
// or onto a terminal, as a user runs it from a shell.
class ToolProcess {
public:
    ToolProcess(const std::string& program, const std::vector<std::string>& args, StderrTo stderrTo);
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Waits for the end; exit is the exit status, or minus the signal that
    // ended the process.
    CliRun Wait();

private:
    TempFolder folder_;
    pid_t pid_ = -1;
    int terminal_ = -1;      // the terminal's master side
    int terminalSlave_ = -1; // its slave side, the child's stderr
    std::string terminalText_;
    std::thread terminalReader_;
};

} // namespace testsupport
