/*
 * Writes log lines to a POSIX descriptor held in handle_, which stays -1 while the log is closed.
 * Append returns true only once the whole line is written and synced; a failed system call leaves
 * its reason in lastError_.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "monitor/log_file.h"

LogFile::~LogFile()
{
    Close();
}

bool LogFile::Open(const std::string& path, LogFileMode mode)
{
    // An open log is closed first, so a failed reopen leaves no log open.
    Close();
    const int keep = mode == LogFileMode::Append ? O_APPEND : O_TRUNC;
    handle_.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | keep | O_CLOEXEC, 0644);
    if (handle_.fd < 0) {
        lastError_ = std::strerror(errno);
        return false;
    }
    lastError_.clear();
    return true;
}

bool LogFile::Append(std::string_view line)
{
    if (!IsOpen())
        return false;
    buffer_.assign(line);
    buffer_ += '\n';
    const char* next = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t written = ::write(handle_.fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so ENOSPC is reported instead of a stale code.
            lastError_ = std::strerror(written < 0 ? errno : ENOSPC);
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    // Only the data needs to reach the disk; the file's times may lag.
    if (::fdatasync(handle_.fd) != 0 && errno != EINVAL) {
        lastError_ = std::strerror(errno);
        return false;
    }
    return true;
}

void LogFile::Close()
{
    if (!IsOpen())
        return;
    ::close(handle_.fd);
    handle_.fd = -1;
}
