#pragma once
#include <string>
#include <string_view>

#include "log_file_handle.h"

// Whether Open starts the file afresh or keeps what it holds.
enum class LogFileMode {
    Replace, // creates the file, or empties an existing one
    Append,  // creates the file, or writes on after its end
};

// A text file written a line at a time for a long unattended run: each line
// goes to the system in one write and on to the disk before Append returns,
// so a crash or a power loss loses at most the line being written. The first
// failure is kept; the caller stops writing then.
class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for writing as `mode` says. False when it cannot be.
    bool Open(const std::string& path, LogFileMode mode = LogFileMode::Replace);
    // `line` and a line end. False when not all of it reached the disk.
    bool Append(std::string_view line);
    void Close();
    bool IsOpen() const { return handle_.IsOpen(); }
    // The system's words for the last failure of Open or Append.
    const std::string& LastError() const { return lastError_; }

private:
    LogFileHandle handle_;
    std::string buffer_;
    std::string lastError_;
};
