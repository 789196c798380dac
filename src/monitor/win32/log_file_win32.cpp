#include <windows.h>

#include "monitor/log_file.h"

namespace {

std::string SystemMessage(DWORD code)
{
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

} // namespace

LogFile::~LogFile()
{
    Close();
}

bool LogFile::Open(const std::string& path, LogFileMode mode)
{
    Close();
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring widePath(static_cast<size_t>(wideLength > 0 ? wideLength : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, widePath.data(), wideLength);
    // No other writer is let in while it is open, so starting at the end once
    // keeps every line after what the file held.
    const bool append = mode == LogFileMode::Append;
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && append && !SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END)) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
    if (file == INVALID_HANDLE_VALUE) {
        lastError_ = SystemMessage(GetLastError());
        return false;
    }
    handle_.file = file;
    lastError_.clear();
    return true;
}

bool LogFile::Append(std::string_view line)
{
    if (!IsOpen())
        return false;
    buffer_.assign(line);
    buffer_ += '\n'; // one line end on every system, so one parser reads every log
    DWORD written = 0;
    if (!WriteFile(handle_.file, buffer_.data(), static_cast<DWORD>(buffer_.size()), &written, nullptr) ||
        written != buffer_.size() || !FlushFileBuffers(handle_.file)) {
        lastError_ = SystemMessage(GetLastError());
        return false;
    }
    return true;
}

void LogFile::Close()
{
    if (!IsOpen())
        return;
    CloseHandle(handle_.file);
    handle_.file = nullptr;
}
